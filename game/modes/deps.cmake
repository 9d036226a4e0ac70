# The game modes: the parking courses and their controllers read the parking bus and its inputs,
# the parking camera, the parking scene controls (play), the adverts and analytics, and the
# shared state; the endless highway reads and drives the level controller, the bus and the
# traffic pool; challenges read and drive the level controller and its panels, the bus, the
# traffic pool's burst size and the in-game audio, and their list is a content file.
set(deps citybus_game_state citybus_game_services citybus_game_play citybus_game_vehicle
    citybus_game_camera citybus_game_traffic citybus_game_audio citybus_game_environment
    citybus_physics citybus_ui citybus_audio citybus_render citybus_prefs
    nlohmann_json::nlohmann_json)
