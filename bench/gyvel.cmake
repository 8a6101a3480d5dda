# bench_gyvel: hierarchy against brute force on closed and open spheres.
vorl_add_bench(bench_gyvel SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gyvel_bench.cpp
               LIBS vorl::winding OpenMP::OpenMP_CXX)
target_include_directories(bench_gyvel PRIVATE ${PROJECT_SOURCE_DIR}/tests/winding)
target_compile_definitions(bench_gyvel PRIVATE GYVEL_EXE="$<TARGET_FILE:gyvel>")
add_dependencies(bench_gyvel gyvel)
