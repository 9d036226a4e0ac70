# End-to-end tests of the gameplay scene: the whole scene built headless and driven through the
# widgets and keys a player uses.
if(TARGET citybus_scenes)
  citybus_test(test_scenes_gameplay scenes/gameplay citybus_scenes)
endif()
