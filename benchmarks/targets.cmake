# Benchmarks: speed is measured here, never asserted by a test. Google
# Benchmark's programs are native only.
find_package(benchmark QUIET)
file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_bench.cpp)
if(benchmark_FOUND AND BENCH_SOURCES)
    add_executable(lumaterra_bench ${BENCH_SOURCES})
    target_link_libraries(lumaterra_bench PRIVATE lumaterra_engine benchmark::benchmark_main)
endif()

# The same renders timed in one process on both builds: the Windows build's
# times under Wine beside the native ones (benchmarks/wine_table.sh).
add_executable(lumaterra_render_timing ${CMAKE_CURRENT_LIST_DIR}/render_timing.cpp)
target_link_libraries(lumaterra_render_timing PRIVATE lumaterra_engine)
