if(TARGET citybus_scenes)
  citybus_bench(bench_menus menus_bench.cpp citybus_scenes)
endif()
