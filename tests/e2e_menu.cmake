# Start-up to menu to a career route and back, on the game's real build list, driven only by
# widget presses; and the same start through the citybus program.
if(TARGET citybus_scenes AND TARGET citybus)
  citybus_test(test_e2e_menu e2e_menu citybus_scenes nlohmann_json::nlohmann_json)
  if(TARGET test_e2e_menu)
    target_compile_definitions(test_e2e_menu PRIVATE CITYBUS_BINARY="$<TARGET_FILE:citybus>")
    add_dependencies(test_e2e_menu citybus)
  endif()
endif()
