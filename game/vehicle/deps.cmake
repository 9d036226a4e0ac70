set(deps citybus_game_state citybus_physics citybus_input citybus_ui citybus_audio citybus_render
    citybus_prefs nlohmann_json::nlohmann_json)
