if(TARGET citybus_app)
  citybus_bench(bench_render_game render_game_bench.cpp citybus_app)
  target_compile_definitions(bench_render_game PRIVATE CITYBUS_BINARY="$<TARGET_FILE:citybus>")
endif()
