# The dialog helpers and custom controls of the Windows program (Win32 only),
# and their test program, which runs real windows under Wine.
file(GLOB UI_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/windows/ui/*.cpp)
add_library(lumaterra_ui STATIC ${UI_SOURCES})
target_include_directories(lumaterra_ui PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(lumaterra_ui PUBLIC lumaterra_engine user32 gdi32 comctl32 comdlg32 shell32 psapi)

enable_language(RC)
file(GLOB UI_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/windows/ui/*_test.cpp)
set(UI_TEST_SUPPORT ${CMAKE_SOURCE_DIR}/tests/windows/ui/test_dialog.cpp ${CMAKE_SOURCE_DIR}/tests/windows/ui/test_dialogs.rc)
# The tests of the program's own dialogs take their templates from the program's script.
add_executable(lumaterra_ui_tests ${UI_TEST_SOURCES} ${UI_TEST_SUPPORT} ${CMAKE_SOURCE_DIR}/windows/resources/path_dialogs.rc
               ${CMAKE_SOURCE_DIR}/windows/resources/view_dialogs.rc)
target_link_libraries(lumaterra_ui_tests PRIVATE lumaterra_ui GTest::gtest_main)
gtest_discover_tests(lumaterra_ui_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                     WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
