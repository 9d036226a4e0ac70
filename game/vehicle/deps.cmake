set(deps citybus_game_state citybus_physics citybus_input citybus_ui citybus_audio citybus_render
    citybus_prefs nlohmann_json::nlohmann_json)
# The level controller and the in-game audio are folders of their own; the bus reads and calls
# both, and its contacts read the ticket system (play and passengers come after vehicle in the
# order of game/CMakeLists.txt: scripts/include-edges.allow lists those two edges); the
# parking bus freezes the chase rig's turning while it brakes or reverses.
foreach(peer play audio passengers camera)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/../${peer})
    list(APPEND deps citybus_game_${peer})
  endif()
endforeach()
