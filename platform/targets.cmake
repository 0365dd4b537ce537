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
    # TLS: Schannel through SSPI, with the system's certificate store.
    target_link_libraries(lumaterra_platform PUBLIC secur32)
else()
    find_package(Freetype REQUIRED)
    target_link_libraries(lumaterra_platform PRIVATE Freetype::Freetype)
    # TLS: Debian's OpenSSL with the system's CA store, loaded when the first
    # connection needs it (its headers only at build time).
    find_package(OpenSSL REQUIRED)
    target_include_directories(lumaterra_platform PRIVATE ${OPENSSL_INCLUDE_DIR})
    # Passwords: the desktop's secret store through libsecret, loaded when a
    # password is first needed (its headers only at build time).
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
    target_include_directories(lumaterra_platform PRIVATE ${LIBSECRET_INCLUDE_DIRS})
    target_link_libraries(lumaterra_platform PRIVATE ${CMAKE_DL_LIBS})
endif()
