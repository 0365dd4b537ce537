# The Linux settings window, lumaterra-settings (GTK 4 with libadwaita): its
# window code as a library that the program and its tests link.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ADWAITA REQUIRED IMPORTED_TARGET libadwaita-1 gtk4)
file(GLOB SETTINGS_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/linux/settings-app/*.cpp)
list(REMOVE_ITEM SETTINGS_APP_SOURCES ${CMAKE_SOURCE_DIR}/linux/settings-app/main.cpp)
add_library(lumaterra_settings_app STATIC ${SETTINGS_APP_SOURCES})
target_link_libraries(lumaterra_settings_app PUBLIC lumaterra_cli PkgConfig::ADWAITA)
add_executable(lumaterra-settings ${CMAKE_SOURCE_DIR}/linux/settings-app/main.cpp)
target_link_libraries(lumaterra-settings PRIVATE lumaterra_settings_app)
install(TARGETS lumaterra-settings RUNTIME DESTINATION bin)
include(${CMAKE_SOURCE_DIR}/tests/linux/settings-app/targets.cmake)
