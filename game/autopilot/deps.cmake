set(deps citybus_game_play citybus_game_vehicle citybus_game_environment citybus_game_passengers
    citybus_game_state citybus_game_rules citybus_physics citybus_ui)
# The parking autopilot reads the course and the bay.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/../modes)
  list(APPEND deps citybus_game_modes)
endif()
