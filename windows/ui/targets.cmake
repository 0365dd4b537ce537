# The dialog helpers and custom controls of the Windows program (Win32 only),
# and their test program, which runs real windows under Wine.
file(GLOB UI_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/windows/ui/*.cpp)
add_library(lumaterra_ui STATIC ${UI_SOURCES})
target_include_directories(lumaterra_ui PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(lumaterra_ui PUBLIC lumaterra_engine user32 gdi32 comctl32 comdlg32 shell32)

enable_language(RC)
file(GLOB UI_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/windows/ui/*_test.cpp)
set(UI_TEST_SUPPORT ${CMAKE_SOURCE_DIR}/tests/windows/ui/test_dialog.cpp ${CMAKE_SOURCE_DIR}/tests/windows/ui/test_dialogs.rc)
# The tests of the program's own dialogs take their templates from the program's script.
add_executable(lumaterra_ui_tests ${UI_TEST_SOURCES} ${UI_TEST_SUPPORT} ${CMAKE_SOURCE_DIR}/windows/resources/path_dialogs.rc
               ${CMAKE_SOURCE_DIR}/windows/resources/view_dialogs.rc)
target_link_libraries(lumaterra_ui_tests PRIVATE lumaterra_ui GTest::gtest_main)
gtest_discover_tests(lumaterra_ui_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                     WORKING_DIRECTORY ${CMAKE_BINARY_DIR})

# The same dialog with realistic pictures, left open for a given number of
# seconds so that a person (or a screenshot) can look at it; not a test.
add_executable(lumaterra_ui_showcase ${CMAKE_SOURCE_DIR}/windows/showcase/ui_controls_showcase.cpp ${UI_TEST_SUPPORT})
target_link_libraries(lumaterra_ui_showcase PRIVATE lumaterra_ui)

# The Camera path, Preset, Additional Maps and Cities dialogs with real data,
# stage by stage for screenshots; not a test.
add_executable(lumaterra_path_dialogs_showcase ${CMAKE_SOURCE_DIR}/windows/showcase/path_dialogs_showcase.cpp
               ${CMAKE_SOURCE_DIR}/windows/resources/path_dialogs.rc)
target_link_libraries(lumaterra_path_dialogs_showcase PRIVATE lumaterra_app GTest::gtest)

# The view option dialogs one at a time, before and after a scripted change,
# for screenshots; not a test.
add_executable(lumaterra_view_dialogs_showcase ${CMAKE_SOURCE_DIR}/windows/showcase/view_dialogs_showcase.cpp
               ${CMAKE_SOURCE_DIR}/windows/resources/view_dialogs.rc)
target_link_libraries(lumaterra_view_dialogs_showcase PRIVATE lumaterra_ui)
