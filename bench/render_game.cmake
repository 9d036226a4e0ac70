if(TARGET citybus_app)
  citybus_bench(bench_render_game render_game_bench.cpp citybus_app)
endif()
