# End-to-end tests of the endless highway scene: built headless through the build list, driven
# by the highway pilot and through the widgets a player presses.
if(TARGET citybus_scenes)
  citybus_test(test_scenes_endless scenes/endless citybus_scenes)
endif()
