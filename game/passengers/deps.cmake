set(deps citybus_game_state citybus_game_play citybus_game_vehicle citybus_physics citybus_render
    citybus_ui citybus_prefs nlohmann_json::nlohmann_json)
