# The Linux command-line program: its commands as a library that the program
# and the tests link, and the program itself (main.cpp alone).
file(GLOB CLI_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/linux/cli/*.cpp)
list(REMOVE_ITEM CLI_SOURCES ${CMAKE_SOURCE_DIR}/linux/cli/main.cpp)
add_library(lumaterra_cli STATIC ${CLI_SOURCES})
target_link_libraries(lumaterra_cli PUBLIC lumaterra_engine lumaterra_linuxdesktop)
add_executable(lumaterra ${CMAKE_SOURCE_DIR}/linux/cli/main.cpp)
target_link_libraries(lumaterra PRIVATE lumaterra_cli)
include(${CMAKE_SOURCE_DIR}/linux/cli/install.cmake)
