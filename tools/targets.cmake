# The native tools that make the installed data, and the code they share
# (map containers, cloud data), which the tests link too. scripts/fetch-data
# runs the map packer, the cloud publisher, the city builder and the install
# record writer; the Windows build draws its icons with the icon maker.
file(GLOB TOOLS_COMMON_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/common/*.cpp)
add_library(lumaterra_tools_common STATIC ${TOOLS_COMMON_SOURCES})
target_include_directories(lumaterra_tools_common PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(lumaterra_tools_common PUBLIC lumaterra_engine PRIVATE JPEG::JPEG PNG::PNG GIF::GIF)
if(WIN32)
    return()
endif()

# The city-file builder: makes Cities.txt, Cities.dat and Countries.txt from
# the npm package "city-timezones" and the system's time-zone database.
file(GLOB CITY_BUILDER_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/city_builder/*.cpp)
list(REMOVE_ITEM CITY_BUILDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/city_builder/main.cpp)
add_library(city_builder_lib STATIC ${CITY_BUILDER_SOURCES})
target_link_libraries(city_builder_lib PUBLIC lumaterra_engine)
add_executable(city_builder ${CMAKE_CURRENT_LIST_DIR}/city_builder/main.cpp)
target_link_libraries(city_builder PRIVATE city_builder_lib)
file(GLOB CITY_BUILDER_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tools/city_builder/*_test.cpp)
add_executable(city_builder_tests ${CITY_BUILDER_TEST_SOURCES})
target_link_libraries(city_builder_tests PRIVATE city_builder_lib GTest::gtest_main)
target_compile_definitions(city_builder_tests PRIVATE CITY_DATA_FOLDER="${CMAKE_SOURCE_DIR}/build/data")
gtest_discover_tests(city_builder_tests DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR})

# The map packer (map containers from whole-Earth pictures), the cloud
# publisher (the two cloud data files) and the install record writer.
add_executable(map_packer ${CMAKE_CURRENT_LIST_DIR}/map_packer/main.cpp)
target_link_libraries(map_packer PRIVATE lumaterra_tools_common lumaterra_engine)
add_executable(cloud_publisher ${CMAKE_CURRENT_LIST_DIR}/cloud_publisher/main.cpp)
target_link_libraries(cloud_publisher PRIVATE lumaterra_tools_common lumaterra_engine PNG::PNG)
add_executable(install_record ${CMAKE_CURRENT_LIST_DIR}/install_record/main.cpp)
target_link_libraries(install_record PRIVATE lumaterra_engine)

# The icon maker: the program icon and its progress frames (the Windows build
# compiles it for the build machine itself, windows/core/targets.cmake).
add_executable(icon_maker ${CMAKE_CURRENT_LIST_DIR}/icon_maker/main.cpp ${CMAKE_CURRENT_LIST_DIR}/icon_maker/globe_icon.cpp)
target_include_directories(icon_maker PRIVATE ${CMAKE_SOURCE_DIR})
