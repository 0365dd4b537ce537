# Benchmarks (native only): speed is measured here, never asserted by a test.
find_package(benchmark QUIET)
file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_bench.cpp)
if(benchmark_FOUND AND BENCH_SOURCES)
    add_executable(lumaterra_bench ${BENCH_SOURCES})
    target_link_libraries(lumaterra_bench PRIVATE lumaterra_engine benchmark::benchmark_main)
endif()
