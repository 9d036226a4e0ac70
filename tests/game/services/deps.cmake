set(test_deps citybus_input citybus_ui nlohmann_json::nlohmann_json)
