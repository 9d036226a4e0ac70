# Every component class the game compiles is placed in some scene a run can open.
if(TARGET citybus_scenes)
  citybus_test(test_scenes_placement scenes/placement citybus_scenes)
endif()
