set(deps citybus_prefs nlohmann_json::nlohmann_json)
