# The parking lessons and the menu pointers read the game state (the parking-level asset, the
# tutorial gates, the preference store) and drive widgets, a physics body and the time scale.
# What they read from the parking bus and its controls arrives through hooks the scene wires.
set(deps citybus_game_state citybus_ui citybus_physics citybus_prefs)
