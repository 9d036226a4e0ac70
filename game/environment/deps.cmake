set(deps nlohmann_json::nlohmann_json citybus_render citybus_physics)
