set(deps citybus_physics citybus_render citybus_prefs)
