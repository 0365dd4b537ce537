# The desktop integration of the Windows program (wallpaper and screen saver
# with backups, desktop coverage, Startup shortcut) and its test program,
# which runs under Wine. Included from the top CMakeLists.txt on Windows only.
file(GLOB DESKTOP_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_library(lumaterra_desktop STATIC ${DESKTOP_SOURCES})
target_include_directories(lumaterra_desktop PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(lumaterra_desktop PUBLIC lumaterra_engine user32 gdi32 advapi32 shell32 ole32 uuid)
