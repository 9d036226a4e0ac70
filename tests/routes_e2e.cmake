# Career routes driven end to end by the autopilot: every route in the gameplay scene, and the
# program itself run as a player would run it. Slow; run alone with `ctest -L routes`.
if(TARGET citybus_scenes AND TARGET citybus)
  file(GLOB routes_e2e_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/routes_e2e/*.cpp)
  add_executable(test_routes_e2e ${routes_e2e_srcs})
  target_link_libraries(test_routes_e2e PRIVATE citybus_scenes citybus_prefs
                        nlohmann_json::nlohmann_json GTest::gtest GTest::gtest_main)
  target_compile_definitions(test_routes_e2e PRIVATE CITYBUS_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                             CITYBUS_BINARY="$<TARGET_FILE:citybus>")
  add_dependencies(test_routes_e2e citybus)
  gtest_discover_tests(test_routes_e2e DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS routes TIMEOUT 900
                       ENVIRONMENT "CITYBUS_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endif()
