if(TARGET citybus_ui)
  citybus_bench(bench_ui ui_bench.cpp citybus_ui citybus_input)
endif()
