set(test_deps citybus_game_environment citybus_game_play citybus_game_vehicle
    citybus_game_services citybus_game_audio citybus_physics citybus_ui citybus_prefs
    nlohmann_json::nlohmann_json)
