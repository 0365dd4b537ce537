# The setup test's helper: presses F1 in the installed program's main dialog
# (tests/windows/installer/setup_test.sh runs it; scripts/test runs the setup test).
add_executable(lumaterra_press_f1 ${CMAKE_SOURCE_DIR}/windows/showcase/press_f1.cpp)
target_link_libraries(lumaterra_press_f1 PRIVATE user32)
