if(TARGET citybus_scenes)
  citybus_bench(bench_city_physics city_physics_bench.cpp citybus_scenes citybus_physics)
  target_include_directories(bench_city_physics PRIVATE ${PROJECT_SOURCE_DIR})
endif()
