set(test_deps citybus_game_vehicle citybus_game_play citybus_game_audio citybus_physics
    citybus_input citybus_audio citybus_ui citybus_render citybus_prefs citybus_game_rules)
foreach(lib citybus_game_services citybus_services)
  if(TARGET ${lib})
    list(APPEND test_deps ${lib})
  endif()
endforeach()
