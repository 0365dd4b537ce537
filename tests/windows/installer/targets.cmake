# The setup test's helper: presses F1 in the installed program's main dialog
# (tests/windows/installer/setup_test.sh runs it; scripts/test runs the setup test).
add_executable(lumaterra_press_f1 ${CMAKE_SOURCE_DIR}/windows/showcase/press_f1.cpp)
target_link_libraries(lumaterra_press_f1 PRIVATE user32)
# The setup test's other helper: goes through the setup's pages as a user
# does, and tells whether the program shows its main dialog.
add_executable(lumaterra_setup_pages ${CMAKE_SOURCE_DIR}/tests/windows/installer/setup_pages.cpp)
target_link_libraries(lumaterra_setup_pages PRIVATE user32)
