# Cold start of the citybus program to the menu's first interactive frame, run as a process.
if(TARGET citybus)
  citybus_bench(bench_startup startup_bench.cpp nlohmann_json::nlohmann_json)
  target_compile_definitions(bench_startup PRIVATE CITYBUS_BINARY="$<TARGET_FILE:citybus>")
  add_dependencies(bench_startup citybus)
endif()
