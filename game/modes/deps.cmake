# The modes read and drive the level controller, the bus and the traffic pool.
set(deps citybus_game_state citybus_game_play citybus_game_vehicle citybus_game_traffic
    citybus_ui citybus_render citybus_physics citybus_audio citybus_prefs)
