# The desktop integration of the Windows program (wallpaper and screen saver
# with backups, desktop coverage, Startup shortcut) and its test program,
# which runs under Wine. Included from the top CMakeLists.txt on Windows only.
file(GLOB DESKTOP_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_library(lumaterra_desktop STATIC ${DESKTOP_SOURCES})
target_include_directories(lumaterra_desktop PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(lumaterra_desktop PUBLIC lumaterra_engine user32 gdi32 advapi32 shell32 ole32 uuid)

# Its tests: a Windows program of their own, run by ctest through Wine. The
# suites that change the prefix's desktop settings (screen saver, wallpaper,
# Startup folder) hold one lock, so that they never run beside each other;
# the coverage tests run on a desktop of their own and need none.
file(GLOB DESKTOP_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/windows/desktop/*_test.cpp)
add_executable(lumaterra_desktop_tests ${DESKTOP_TEST_SOURCES})
target_link_libraries(lumaterra_desktop_tests PRIVATE lumaterra_desktop GTest::gtest_main)
set(DESKTOP_SETTINGS_SUITES "ScreenSaverInstall.*:WallpaperInstall.*:StartupShortcut.*")
gtest_discover_tests(lumaterra_desktop_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                     WORKING_DIRECTORY ${CMAKE_BINARY_DIR} TEST_FILTER "${DESKTOP_SETTINGS_SUITES}"
                     PROPERTIES RESOURCE_LOCK WineDesktopSettings)
gtest_discover_tests(lumaterra_desktop_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                     WORKING_DIRECTORY ${CMAKE_BINARY_DIR} TEST_FILTER "-${DESKTOP_SETTINGS_SUITES}")
