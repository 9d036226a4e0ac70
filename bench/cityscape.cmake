if(TARGET citybus_scenes_world)
  citybus_bench(bench_cityscape cityscape_bench.cpp citybus_scenes_world)
  target_compile_definitions(bench_cityscape PRIVATE CITYBUS_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
