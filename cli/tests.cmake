# What the tests of the command-line program need from its build: the
# program itself, which the daemon and install tests start as a process.
add_dependencies(lumaterra_tests lumaterra)
target_compile_definitions(lumaterra_tests PRIVATE LUMATERRA_PROGRAM="$<TARGET_FILE:lumaterra>")
