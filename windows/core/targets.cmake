# The application core: the program Lumaterra.exe with its resources, and the
# tests that drive its windows under Wine (its portable rules are in
# windows/portable.cmake).
enable_language(RC)

# The icons are drawn at build time by our own tool, compiled for the build
# machine with its own compiler (the cross compiler's programs would need Wine).
find_program(HOST_CXX NAMES g++ c++ REQUIRED)
set(ICON_FOLDER ${CMAKE_BINARY_DIR}/icons)
set(ICON_MAKER ${CMAKE_BINARY_DIR}/host/icon_maker)
set(ICON_MAKER_SOURCES ${CMAKE_SOURCE_DIR}/tools/icon_maker/main.cpp ${CMAKE_SOURCE_DIR}/tools/icon_maker/globe_icon.cpp)
add_custom_command(OUTPUT ${ICON_MAKER}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
    COMMAND ${HOST_CXX} -std=c++20 -O2 -I${CMAKE_SOURCE_DIR} ${ICON_MAKER_SOURCES} -o ${ICON_MAKER}
    DEPENDS ${ICON_MAKER_SOURCES} ${CMAKE_SOURCE_DIR}/tools/icon_maker/globe_icon.h
    COMMENT "Building the icon maker for the build machine")
set(ICON_FILES)
foreach(id RANGE 201 213)
    list(APPEND ICON_FILES ${ICON_FOLDER}/icon-${id}.ico)
endforeach()
add_custom_command(OUTPUT ${ICON_FILES}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ICON_FOLDER}
    COMMAND ${ICON_MAKER} ${ICON_FOLDER}
    DEPENDS ${ICON_MAKER}
    COMMENT "Drawing the program icon and the progress frames")
add_custom_target(lumaterra_icons DEPENDS ${ICON_FILES})
set(MAIN_RESOURCES ${CMAKE_SOURCE_DIR}/windows/resources/lumaterra.rc)
set_source_files_properties(${MAIN_RESOURCES} PROPERTIES
    OBJECT_DEPENDS "${ICON_FILES};${CMAKE_SOURCE_DIR}/windows/resources/resource_ids.h;${CMAKE_SOURCE_DIR}/windows/resources/lumaterra.manifest;${CMAKE_SOURCE_DIR}/windows/resources/version.rc;${CMAKE_SOURCE_DIR}/base/version.h")
set_property(SOURCE ${MAIN_RESOURCES} APPEND PROPERTY OBJECT_DEPENDS
    ${CMAKE_SOURCE_DIR}/windows/resources/path_dialogs.rc ${CMAKE_SOURCE_DIR}/windows/resources/path_dialog_ids.h
    ${CMAKE_SOURCE_DIR}/windows/resources/view_dialogs.rc ${CMAKE_SOURCE_DIR}/windows/resources/view_dialog_ids.h
    ${CMAKE_SOURCE_DIR}/windows/resources/options_dialog.rc ${CMAKE_SOURCE_DIR}/windows/resources/options_dialog_ids.h)

# The application core, on the desktop integration (windows/desktop/targets.cmake).
file(GLOB CORE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/windows/core/*.cpp)
list(REMOVE_ITEM CORE_SOURCES ${CMAKE_SOURCE_DIR}/windows/core/winmain.cpp)
add_library(lumaterra_app STATIC ${CORE_SOURCES})
target_include_directories(lumaterra_app PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(lumaterra_app PUBLIC lumaterra_ui lumaterra_desktop lumaterra_engine comctl32 uxtheme user32 gdi32 shell32 ole32 uuid psapi)

add_executable(Lumaterra WIN32 windows/core/winmain.cpp ${MAIN_RESOURCES})
target_include_directories(Lumaterra PRIVATE ${CMAKE_SOURCE_DIR} ${ICON_FOLDER})
target_link_libraries(Lumaterra PRIVATE lumaterra_app)
add_dependencies(Lumaterra lumaterra_icons)

# Tests of the running program's pieces (scheduler, tray icon, messages),
# in-process under Wine, with the program's string table and icons.
file(GLOB APP_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/windows/core/*_test.cpp)
list(REMOVE_ITEM APP_TEST_SOURCES ${CORE_PORTABLE_TESTS} ${CMAKE_SOURCE_DIR}/tests/windows/core/program_test.cpp)
add_executable(lumaterra_app_tests ${APP_TEST_SOURCES} ${MAIN_RESOURCES})
target_include_directories(lumaterra_app_tests PRIVATE ${CMAKE_SOURCE_DIR} ${ICON_FOLDER})
target_link_libraries(lumaterra_app_tests PRIVATE lumaterra_app lumaterra_tools_common GTest::gtest_main)
add_dependencies(lumaterra_app_tests lumaterra_icons)
# A help viewer that records how it was started, for the tests of the help.
add_executable(lumaterra_help_viewer_stub ${CMAKE_SOURCE_DIR}/tests/windows/core/help_viewer_stub.cpp)
add_dependencies(lumaterra_app_tests lumaterra_help_viewer_stub)
target_compile_definitions(lumaterra_app_tests PRIVATE HELP_SOURCE_FOLDER="${CMAKE_SOURCE_DIR}/windows/help"
                           HELP_VIEWER_STUB="$<TARGET_FILE:lumaterra_help_viewer_stub>")
# They run in the program tests' own Wine prefix, whose virtual desktop has a
# taskbar with a notification area, one at a time (they share its desktop).
set(PROGRAM_PREFIX ${CMAKE_SOURCE_DIR}/build/wineprefix-program)
# The Options dialog's suites that talk to nginx and tinyproxy need the
# loopback servers instead (a test takes one fixture list here); the prefix's
# lock keeps them apart from the others and from the prefix's stop.
set(APP_LOOPBACK_SUITES "RealServerOptions.*:Servers/ConnectionTest.*")
gtest_discover_tests(lumaterra_app_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                     WORKING_DIRECTORY ${CMAKE_BINARY_DIR} TEST_FILTER "-${APP_LOOPBACK_SUITES}"
                     PROPERTIES RESOURCE_LOCK program_prefix ENVIRONMENT "WINEPREFIX=${PROGRAM_PREFIX}"
                                FIXTURES_REQUIRED program_prefix)
gtest_discover_tests(lumaterra_app_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                     WORKING_DIRECTORY ${CMAKE_BINARY_DIR} TEST_FILTER "${APP_LOOPBACK_SUITES}"
                     PROPERTIES RESOURCE_LOCK program_prefix ENVIRONMENT "WINEPREFIX=${PROGRAM_PREFIX}"
                                FIXTURES_REQUIRED LoopbackServers)
add_test(NAME ProgramPrefix.stop COMMAND sh -c "wineserver -k || true")
set_tests_properties(ProgramPrefix.stop PROPERTIES FIXTURES_CLEANUP program_prefix RESOURCE_LOCK program_prefix
                     ENVIRONMENT "WINEPREFIX=${PROGRAM_PREFIX}")

# The whole program under Wine, started as a user would, one test at a time
# in the program tests' prefix.
add_executable(lumaterra_program_tests ${CMAKE_SOURCE_DIR}/tests/windows/core/program_test.cpp)
target_include_directories(lumaterra_program_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(lumaterra_program_tests PRIVATE lumaterra_tools_common lumaterra_engine GTest::gtest_main
                      advapi32 shell32 user32)
target_compile_definitions(lumaterra_program_tests PRIVATE
    LUMATERRA_EXE="$<TARGET_FILE:Lumaterra>" PROGRAM_TEST_FOLDER="${CMAKE_BINARY_DIR}/program-test")
add_dependencies(lumaterra_program_tests Lumaterra)
gtest_discover_tests(lumaterra_program_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                     WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                     PROPERTIES RESOURCE_LOCK program_prefix ENVIRONMENT "WINEPREFIX=${PROGRAM_PREFIX}"
                                FIXTURES_REQUIRED program_prefix TIMEOUT 600)
