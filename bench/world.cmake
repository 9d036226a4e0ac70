if(TARGET citybus_game_environment)
  citybus_bench(bench_world world_bench.cpp citybus_game_environment)
  target_compile_definitions(bench_world PRIVATE CITYBUS_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
