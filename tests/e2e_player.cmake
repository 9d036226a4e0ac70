# A driver that plays career route 1 from what the driving display shows, through the arrow
# keys only, in the city's traffic. About ten seconds in a normal build, over two minutes under
# the sanitizers: a whole-route drive, so it carries the "routes" label the sanitizer pass
# leaves out (the guidance scene tests cover the same code there).
if(TARGET citybus_scenes)
  file(GLOB e2e_player_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/e2e_player/*.cpp)
  add_executable(test_e2e_player ${e2e_player_srcs})
  target_link_libraries(test_e2e_player PRIVATE citybus_scenes citybus_prefs GTest::gtest
                        GTest::gtest_main)
  target_compile_definitions(test_e2e_player PRIVATE CITYBUS_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(test_e2e_player DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 900 LABELS routes
                       ENVIRONMENT "CITYBUS_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endif()
