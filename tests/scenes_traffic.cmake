# Traffic in the gameplay scene, end to end: career routes driven by the autopilot among the
# pool's cars, every car checked every frame. The ten-minute soaks (one per seed, about ten
# seconds of CPU each) carry the "routes" label with the other long drives, so the sanitizer
# pass leaves them out; ctest -R RouteTrafficSoak runs them alone.
if(TARGET citybus_scenes)
  file(GLOB traffic_e2e_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scenes/traffic/*.cpp)
  if(traffic_e2e_srcs)
    add_executable(test_scenes_traffic ${traffic_e2e_srcs})
    target_link_libraries(test_scenes_traffic PRIVATE citybus_scenes GTest::gtest GTest::gmock
                                                      GTest::gtest_main)
    target_compile_definitions(test_scenes_traffic PRIVATE CITYBUS_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    gtest_discover_tests(test_scenes_traffic DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         TEST_FILTER "-*Soak*"
                         PROPERTIES ENVIRONMENT "CITYBUS_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    gtest_discover_tests(test_scenes_traffic DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         TEST_FILTER "*Soak*"
                         PROPERTIES ENVIRONMENT "CITYBUS_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                                    LABELS routes TIMEOUT 600)
  endif()
endif()
