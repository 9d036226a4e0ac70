if(TARGET citybus_scenes)
  citybus_bench(bench_endless endless_bench.cpp citybus_scenes)
endif()
