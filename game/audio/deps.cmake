set(deps citybus_game_state citybus_audio citybus_ui citybus_prefs)
