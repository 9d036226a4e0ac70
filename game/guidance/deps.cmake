# Route guidance reads the road network's lane graph, the passenger system's current stop and
# the player's bus, and draws through the interface.
set(deps citybus_game_environment citybus_game_passengers citybus_game_play citybus_game_vehicle
    citybus_game_state citybus_ui citybus_physics citybus_render citybus_prefs)
