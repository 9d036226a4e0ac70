set(deps citybus_game_state citybus_prefs nlohmann_json::nlohmann_json)
