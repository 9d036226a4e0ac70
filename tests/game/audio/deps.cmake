set(test_deps citybus_audio citybus_ui citybus_prefs)
