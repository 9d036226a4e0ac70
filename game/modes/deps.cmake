# Challenges read and drive the level controller and its panels, the bus, the traffic pool's
# burst size and the in-game audio; their list is a content file.
set(deps citybus_game_state citybus_game_play citybus_game_vehicle citybus_game_traffic
    citybus_game_audio citybus_game_environment citybus_physics citybus_ui citybus_prefs
    nlohmann_json::nlohmann_json)
