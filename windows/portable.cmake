# The Windows program's portable rules, which the tests of both builds compile:
# the main program's command line, the Windows version code, the tray icon's
# frames and tooltip, the render schedule and the main dialog's window-free
# rules (windows/core/), and the screen-saver module's command line, picture
# check and layout over the monitors (windows/screensaver/). Each says in its
# opening that it is portable; this is the one list of them.
set(CORE_PORTABLE_NAMES command_line os_version_code tray_icon_state render_schedule main_dialog_rules)
set(CORE_PORTABLE_SOURCES)
set(CORE_PORTABLE_TESTS)
foreach(name ${CORE_PORTABLE_NAMES})
    list(APPEND CORE_PORTABLE_SOURCES ${CMAKE_SOURCE_DIR}/windows/core/${name}.cpp)
    list(APPEND CORE_PORTABLE_TESTS ${CMAKE_SOURCE_DIR}/tests/windows/core/${name}_test.cpp)
endforeach()
target_sources(lumaterra_tests PRIVATE ${CORE_PORTABLE_SOURCES} ${CORE_PORTABLE_TESTS}
               ${CMAKE_SOURCE_DIR}/tools/icon_maker/globe_icon.cpp)

add_library(lumaterra_saver_core STATIC
    ${CMAKE_SOURCE_DIR}/windows/screensaver/saver_command_line.cpp
    ${CMAKE_SOURCE_DIR}/windows/screensaver/saver_image.cpp
    ${CMAKE_SOURCE_DIR}/windows/screensaver/saver_layout.cpp)
target_include_directories(lumaterra_saver_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(lumaterra_tests PRIVATE lumaterra_saver_core)
