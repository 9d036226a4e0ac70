set(deps citybus_game_state citybus_prefs citybus_services citybus_ui citybus_input
    nlohmann_json::nlohmann_json)
