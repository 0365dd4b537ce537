# The Linux desktop integration: detection, the desktops' wallpaper
# interfaces and the X11 root window. Linux only; the command-line program
# links it.
find_package(X11 REQUIRED)
file(GLOB LINUX_DESKTOP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/linuxdesktop/*.cpp)
add_library(lumaterra_linuxdesktop STATIC ${LINUX_DESKTOP_SOURCES})
target_include_directories(lumaterra_linuxdesktop PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(lumaterra_linuxdesktop PRIVATE X11::X11 X11::Xrandr)
