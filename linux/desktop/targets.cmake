# The Linux desktop integration: detection, the desktops' wallpaper
# interfaces and the X11 root window. Linux only; the command-line program
# links it.
find_package(X11 REQUIRED)
file(GLOB LINUX_DESKTOP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/linux/desktop/*.cpp)
add_library(lumaterra_linuxdesktop STATIC ${LINUX_DESKTOP_SOURCES})
target_include_directories(lumaterra_linuxdesktop PUBLIC ${CMAKE_SOURCE_DIR})
# Xlib and RandR are loaded when an X server is first needed (headers only here).
target_include_directories(lumaterra_linuxdesktop PRIVATE ${X11_INCLUDE_DIR} ${X11_Xrandr_INCLUDE_PATH})
target_link_libraries(lumaterra_linuxdesktop PUBLIC lumaterra_engine PRIVATE ${CMAKE_DL_LIBS})

# The desktop tests that need a private session bus (gsettings with dconf,
# xfconfd) run under dbus-run-session as one ctest entry.
add_test(NAME SessionBusDesktop.UnderDbusRunSession
         COMMAND dbus-run-session -- $<TARGET_FILE:lumaterra_tests> --gtest_filter=SessionBusDesktop.*:SessionBusDaemon.*:SessionBusLockScreen.*)
# The bus's services (dconf-service, xfconfd) keep their files in a
# configuration folder of the build, set before the bus starts.
set_tests_properties(SessionBusDesktop.UnderDbusRunSession PROPERTIES ENVIRONMENT
    "LUMATERRA_PRIVATE_SESSION_BUS=1;GSETTINGS_BACKEND=dconf;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/session-bus-config")
