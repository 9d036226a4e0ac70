set(deps citybus_game_state citybus_game_services citybus_game_audio citybus_game_play citybus_game_modes
    citybus_game_vehicle citybus_ui citybus_input citybus_audio citybus_render citybus_prefs
    nlohmann_json::nlohmann_json PkgConfig::SDL2)
# The start-up and route-screen components live with the game state (they write its keys) but
# drive widgets, the renderer's warm-up and analytics; the state library gets those links here
# so its own list stays as it is.
if(TARGET citybus_game_state)
  target_link_libraries(citybus_game_state PUBLIC citybus_ui citybus_render citybus_game_services)
endif()
