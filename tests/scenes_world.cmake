# The world builders on their own, so their tests build while other scene folders are mid-way;
# citybus_scenes compiles the same sources for the game.
file(GLOB_RECURSE scenes_world_srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/scenes/world/*.cpp)
if(scenes_world_srcs AND TARGET citybus_game_environment AND TARGET citybus_render
   AND TARGET citybus_physics)
  add_library(citybus_scenes_world STATIC ${scenes_world_srcs})
  target_include_directories(citybus_scenes_world PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(citybus_scenes_world PUBLIC citybus_core citybus_game_environment
                        citybus_render citybus_physics)
  # The animated street props, the works van (a path vehicle) and the tunnel's zones are game
  # components.
  foreach(sub camera vehicle traffic)
    if(TARGET citybus_game_${sub})
      target_link_libraries(citybus_scenes_world PUBLIC citybus_game_${sub})
    endif()
  endforeach()
  citybus_test(test_scenes_world scenes/world citybus_scenes_world)
endif()
