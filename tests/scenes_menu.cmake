# The start-up and menu scenes, built by their real builders and driven by presses.
if(TARGET citybus_scenes)
  citybus_test(test_scenes_menu scenes/menu citybus_scenes)
endif()
