set(test_deps citybus_physics citybus_render)
