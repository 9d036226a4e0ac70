set(deps citybus_game_state citybus_game_audio citybus_game_services citybus_game_vehicle
    citybus_ui citybus_input citybus_physics citybus_render citybus_audio citybus_prefs)
if(TARGET citybus_game_camera)
  list(APPEND deps citybus_game_camera)
endif()
