# The portable test program lumaterra_tests: GoogleTest built from Debian's
# sources for both platforms, one ctest entry per test case; on Windows ctest
# runs it through Wine (the toolchain file names Wine as the cross-compiling
# emulator). The Windows program's windows, dialogs and desktop are tested by
# test programs of their own (windows/*/targets.cmake), the city builder by
# its own (tools/targets.cmake).
enable_testing()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
include(GoogleTest)

file(GLOB_RECURSE TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_test.cpp)
if(WIN32)
    list(FILTER TEST_SOURCES EXCLUDE REGEX "/tests/linux/")
endif()
# The Windows core's portable tests are added with their sources by
# windows/portable.cmake; the settings window's have a program of their own
# (tests/linux/settings-app/targets.cmake).
list(FILTER TEST_SOURCES EXCLUDE REGEX "/tests/windows/(core|desktop|ui)/|/tests/tools/city_builder/|/tests/linux/settings-app/")
add_executable(lumaterra_tests ${TEST_SOURCES})
target_link_libraries(lumaterra_tests PRIVATE lumaterra_engine lumaterra_tools_common PNG::PNG GTest::gtest_main)
target_compile_definitions(lumaterra_tests PRIVATE TEST_SOURCE_DIR="${CMAKE_CURRENT_LIST_DIR}")

# The suites that talk to real servers on 127.0.0.1 (nginx, tinyproxy) need
# the servers that tests/net/loopback_servers.sh starts as a ctest fixture;
# it runs natively for both builds and tells the ports through a file in the
# build folder.
set(LOOPBACK_SERVER_SUITES "RealHttpServer.*:RealProxy.*:RealSecureServer.*:RealCloudServer.*")
gtest_discover_tests(lumaterra_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                     WORKING_DIRECTORY ${CMAKE_BINARY_DIR} TEST_FILTER "-${LOOPBACK_SERVER_SUITES}")
gtest_discover_tests(lumaterra_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                     WORKING_DIRECTORY ${CMAKE_BINARY_DIR} TEST_FILTER "${LOOPBACK_SERVER_SUITES}"
                     PROPERTIES FIXTURES_REQUIRED LoopbackServers)
add_test(NAME LoopbackServers.start
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/net/loopback_servers.sh start ${CMAKE_BINARY_DIR}/loopback-servers)
add_test(NAME LoopbackServers.stop
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/net/loopback_servers.sh stop ${CMAKE_BINARY_DIR}/loopback-servers)
set_tests_properties(LoopbackServers.start PROPERTIES FIXTURES_SETUP LoopbackServers)
set_tests_properties(LoopbackServers.stop PROPERTIES FIXTURES_CLEANUP LoopbackServers)
