set(deps citybus_game_environment citybus_game_state citybus_physics citybus_input citybus_ui
    citybus_audio citybus_render citybus_prefs nlohmann_json::nlohmann_json)
# The bus's head beam follows its night lamps (environment) after dark. The bus calls the
# in-game audio, and the parking bus freezes the chase rig's turning while it brakes or
# reverses. It reads the driver's controls through BusControls and names nothing
# above it: the level controller, the passengers and the traffic all come to it.
foreach(peer audio camera)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/../${peer})
    list(APPEND deps citybus_game_${peer})
  endif()
endforeach()
