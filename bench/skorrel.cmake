# bench_skorrel: exact self-intersection search and repair beside CGAL's
# self_intersections and autorefinement (CGAL's side in its own unit).
if(TARGET skorrel_objects)
  vorl_add_bench(bench_skorrel
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/skorrel_bench.cpp
                         ${CMAKE_CURRENT_LIST_DIR}/skorrel_bench_cgal.cpp
                 LIBS skorrel_objects skorrel_deps vorl::vorl)
  # The sphere generators are shared with the tests.
  target_include_directories(bench_skorrel PRIVATE ${PROJECT_SOURCE_DIR}/tests/skorrel)
endif()
