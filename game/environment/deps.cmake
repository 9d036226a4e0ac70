set(deps nlohmann_json::nlohmann_json)
