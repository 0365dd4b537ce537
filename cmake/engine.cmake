# The portable engine: every subject folder at the top of the tree, none of
# which includes <windows.h>; both front ends and the tools link it.
set(ENGINE_FOLDERS base settings astro mapdata render clouds net cities)
set(ENGINE_GLOBS)
foreach(folder ${ENGINE_FOLDERS})
    list(APPEND ENGINE_GLOBS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
endforeach()
file(GLOB ENGINE_SOURCES CONFIGURE_DEPENDS ${ENGINE_GLOBS})
add_library(lumaterra_engine STATIC ${ENGINE_SOURCES})
target_include_directories(lumaterra_engine PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(lumaterra_engine PUBLIC lumaterra_platform)
# The pixel loops gain a fifth from -O3; the arithmetic stays IEEE (no fast-math), so the bytes do not change.
target_compile_options(lumaterra_engine PRIVATE $<$<CONFIG:Release,RelWithDebInfo>:-O3>)
# The host of the built-in cloud data addresses (the maker's download server).
set(LUMATERRA_DOWNLOAD_HOST "download.lumaterra.net" CACHE STRING "host of the built-in cloud data URLs")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/settings/preferences.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS "LUMATERRA_DOWNLOAD_HOST=\"${LUMATERRA_DOWNLOAD_HOST}\"")

# Image libraries: Debian's on Linux; on Windows the static mingw-w64 builds
# that scripts/build-codecs makes from Debian's sources in build/windows-deps.
if(WIN32)
    set(LUMATERRA_WINDOWS_DEPS "${CMAKE_SOURCE_DIR}/build/windows-deps" CACHE PATH "cross-built image libraries")
    list(APPEND CMAKE_FIND_ROOT_PATH "${LUMATERRA_WINDOWS_DEPS}")
endif()
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(GIF REQUIRED)
target_link_libraries(lumaterra_engine PRIVATE JPEG::JPEG PNG::PNG GIF::GIF)
