# The parking scene's tutorials, built by the real parking builder and driven headless. The
# folder's binary is test_scenes_parking; when the parking scene's own test file registers it
# first (it sorts before this one), this file adds nothing and these sources join that binary.
if(TARGET citybus_scenes AND NOT TARGET test_scenes_parking)
  citybus_test(test_scenes_parking scenes/parking citybus_scenes)
endif()
