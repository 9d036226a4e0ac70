set(test_deps citybus_game_play citybus_game_audio citybus_physics citybus_input citybus_audio
    citybus_ui citybus_render citybus_prefs)
# The level controller reaches the advert and analytics services at level end.
foreach(lib citybus_game_services citybus_services)
  if(TARGET ${lib})
    list(APPEND test_deps ${lib})
  endif()
endforeach()
