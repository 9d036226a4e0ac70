set(deps citybus_physics citybus_render)
