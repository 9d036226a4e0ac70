set(deps citybus_game_state citybus_game_services citybus_game_audio citybus_game_play citybus_game_modes
    citybus_game_vehicle citybus_ui citybus_input citybus_audio citybus_render citybus_prefs
    nlohmann_json::nlohmann_json)
