# What the tests of the command-line program need from its build: the
# program itself, which the daemon test starts as a process, and the build
# folder, which the install test installs from.
add_dependencies(lumaterra_tests lumaterra)
target_compile_definitions(lumaterra_tests PRIVATE LUMATERRA_PROGRAM="$<TARGET_FILE:lumaterra>")
target_compile_definitions(lumaterra_tests PRIVATE LUMATERRA_BUILD_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(lumaterra_tests install_record)
