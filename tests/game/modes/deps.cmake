set(test_deps citybus_game_vehicle citybus_game_camera citybus_game_services citybus_game_play
    citybus_game_audio citybus_physics citybus_input citybus_audio citybus_ui citybus_render
    citybus_prefs)
