# Traffic reads the level controller (the player's bus) and publishes its burst size to it; the
# lane graph is derived from the road network; drivers read the junctions' signals.
set(deps citybus_game_state citybus_game_play citybus_game_vehicle citybus_game_environment
    citybus_game_rules
    citybus_physics citybus_render citybus_audio citybus_prefs)
