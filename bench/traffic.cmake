if(TARGET citybus_game_traffic)
  citybus_bench(bench_traffic traffic_bench.cpp citybus_game_traffic citybus_game_environment)
endif()
