set(test_deps nlohmann_json::nlohmann_json)
