# The Linux command-line program: its commands as a library that the program
# and the tests link, and the program itself (main.cpp alone).
file(GLOB CLI_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/linux/cli/*.cpp)
list(REMOVE_ITEM CLI_SOURCES ${CMAKE_SOURCE_DIR}/linux/cli/main.cpp)
add_library(lumaterra_cli STATIC ${CLI_SOURCES})
target_link_libraries(lumaterra_cli PUBLIC lumaterra_engine lumaterra_linuxdesktop)
add_executable(lumaterra ${CMAKE_SOURCE_DIR}/linux/cli/main.cpp)
target_link_libraries(lumaterra PRIVATE lumaterra_cli)
include(${CMAKE_SOURCE_DIR}/linux/cli/install.cmake)

# The tests link the commands, and need from this build the program itself
# (the daemon test starts it as a process), the install record writer and the
# build folder (the install test installs from it).
target_link_libraries(lumaterra_tests PRIVATE lumaterra_cli)
add_dependencies(lumaterra_tests lumaterra install_record)
target_compile_definitions(lumaterra_tests PRIVATE LUMATERRA_PROGRAM="$<TARGET_FILE:lumaterra>"
                           LUMATERRA_BUILD_DIR="${CMAKE_BINARY_DIR}")
