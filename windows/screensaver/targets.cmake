# The screen-saver module Lumaterra.scr (its portable part is in
# windows/portable.cmake) and its test under Wine on two monitors.
enable_language(RC)

# The screen-saver library: program entry, command line, window and
# closing on input, behind mingw-w64's <scrnsave.h>.
add_library(lumaterra_scrnsave STATIC ${CMAKE_CURRENT_LIST_DIR}/saver_library.cpp)
target_link_libraries(lumaterra_scrnsave PUBLIC lumaterra_saver_core user32 gdi32)

add_executable(lumaterra_screensaver WIN32
    ${CMAKE_CURRENT_LIST_DIR}/screensaver_module.cpp
    ${CMAKE_SOURCE_DIR}/windows/ui/usage_counters.cpp
    ${CMAKE_SOURCE_DIR}/windows/resources/screensaver.rc)
set_target_properties(lumaterra_screensaver PROPERTIES OUTPUT_NAME Lumaterra SUFFIX .scr)
set_source_files_properties(${CMAKE_SOURCE_DIR}/windows/resources/screensaver.rc PROPERTIES OBJECT_DEPENDS
    "${CMAKE_SOURCE_DIR}/windows/resources/screensaver.manifest;${CMAKE_SOURCE_DIR}/windows/resources/version.rc;${CMAKE_SOURCE_DIR}/base/version.h")
target_include_directories(lumaterra_screensaver PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/windows/resources)
target_link_libraries(lumaterra_screensaver PRIVATE lumaterra_scrnsave lumaterra_saver_core lumaterra_engine
                      user32 gdi32 psapi)

# The module under Wine on a two-monitor X server: a Windows test program
# that starts Lumaterra.scr and reads the screen, run by a script that
# brings up Xorg with two dummy heads and a Wine prefix of its own.
file(GLOB SAVER_WINE_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/windows/screensaver/wine/*.cpp)
add_executable(lumaterra_saver_wine_tests ${SAVER_WINE_TEST_SOURCES})
target_link_libraries(lumaterra_saver_wine_tests PRIVATE lumaterra_engine GTest::gtest user32 gdi32)
add_dependencies(lumaterra_saver_wine_tests lumaterra_screensaver)
add_test(NAME ScreenSaverModule.UnderWineOnTwoMonitors
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/screensaver/run_on_two_monitors.sh
                 $<TARGET_FILE:lumaterra_saver_wine_tests> ${CMAKE_BINARY_DIR}/screensaver-test
                 ${CMAKE_SOURCE_DIR}/build/wineprefix-screensaver)
set_tests_properties(ScreenSaverModule.UnderWineOnTwoMonitors PROPERTIES TIMEOUT 240)
