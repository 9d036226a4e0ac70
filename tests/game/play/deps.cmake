# The bus's contacts are tried with the passenger system that scores their stops.
set(test_deps citybus_game_vehicle citybus_game_services citybus_game_passengers
    nlohmann_json::nlohmann_json)
