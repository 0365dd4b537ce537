# The settings window's tests: a program of their own (GTK is started once
# per process, on a display), run by one ctest entry on a private X server
# inside a private session bus. The screenshots they keep for a person to
# look at go to the build's settings-window-shots folder. In the sanitizer
# build the toolkit's once-per-process allocations are not reported as leaks
# (lsan_suppressions.txt); the full unwinder on each allocation lets a leak
# made inside a module that GIO unloads again show the library that called it.
add_executable(lumaterra_settings_app_tests ${CMAKE_SOURCE_DIR}/tests/linux/settings-app/settings_window_test.cpp)
target_link_libraries(lumaterra_settings_app_tests PRIVATE lumaterra_settings_app lumaterra_tools_common GTest::gtest_main)
add_dependencies(lumaterra_settings_app_tests lumaterra)
target_compile_definitions(lumaterra_settings_app_tests PRIVATE LUMATERRA_PROGRAM="$<TARGET_FILE:lumaterra>"
                           LUMATERRA_SHOTS="${CMAKE_BINARY_DIR}/settings-window-shots")
add_test(NAME SettingsWindow.UnderXvfbAndSessionBus
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/linux/settings-app/run_window_tests.sh
                 $<TARGET_FILE:lumaterra_settings_app_tests>)
# The cloud download runs against the loopback servers, whose ports it reads
# from the build folder.
set_tests_properties(SettingsWindow.UnderXvfbAndSessionBus PROPERTIES TIMEOUT 300
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR} FIXTURES_REQUIRED LoopbackServers ENVIRONMENT
    "HOME=${CMAKE_BINARY_DIR}/settings-window-home;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/settings-window-home/config;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/linux/settings-app/lsan_suppressions.txt:print_suppressions=0;ASAN_OPTIONS=fast_unwind_on_malloc=0")
