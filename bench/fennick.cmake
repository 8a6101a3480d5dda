# Small-triangle collapse on sliver-filled meshes of ~100k and ~1M faces.
if(TARGET vorl::fennick)
  vorl_add_bench(bench_fennick SOURCES ${CMAKE_CURRENT_LIST_DIR}/fennick_bench.cpp
                 LIBS vorl::fennick vorl::vorl)
  # The sliver-grid generator is shared with the collapse tests.
  target_include_directories(bench_fennick PRIVATE ${PROJECT_SOURCE_DIR}/tests/fennick)
endif()
