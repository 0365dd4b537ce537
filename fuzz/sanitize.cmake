# The sanitizer build (clang): every target of the tree built with
# AddressSanitizer and UndefinedBehaviorSanitizer, any finding ending the
# program, and instrumented for coverage so that the fuzz harnesses of
# fuzz/targets.cmake can steer by it. Configured by scripts/build sanitize.
option(LUMATERRA_SANITIZE "build with AddressSanitizer, UndefinedBehaviorSanitizer and the fuzz harnesses (clang)" OFF)
if(LUMATERRA_SANITIZE)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "the sanitizer build needs clang (scripts/build sanitize)")
    endif()
    set(LUMATERRA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_options(${LUMATERRA_SANITIZER_FLAGS} -fsanitize=fuzzer-no-link)
    add_link_options(${LUMATERRA_SANITIZER_FLAGS})
endif()
