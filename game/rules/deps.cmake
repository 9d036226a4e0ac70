# Rule breaks read the road network (streets, limits, junctions), the player's bus and raise the
# level controller's break counter; the signals switch lamp materials.
set(deps citybus_game_environment citybus_game_play citybus_game_vehicle citybus_render citybus_ui)
