# The platform layer: one set of headers in platform/, one implementation per
# operating system (platform/win32/, platform/posix/).
if(WIN32)
    set(PLATFORM_DIR win32)
else()
    set(PLATFORM_DIR posix)
endif()
file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${PLATFORM_DIR}/*.cpp)
add_library(lumaterra_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(lumaterra_platform PUBLIC ${CMAKE_SOURCE_DIR})

# The text rasteriser: GDI on Windows, FreeType with the Liberation fonts elsewhere.
if(WIN32)
    # Sockets, GDI, registry, special folders, the user name and per-user data protection.
    target_link_libraries(lumaterra_platform PUBLIC gdi32 ws2_32 advapi32 shell32 ole32 crypt32)
else()
    find_package(Freetype REQUIRED)
    target_link_libraries(lumaterra_platform PRIVATE Freetype::Freetype)
endif()
