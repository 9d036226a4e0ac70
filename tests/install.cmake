# `cmake --install` into a fresh prefix outside the source tree, then the installed program
# plays a headless route from a folder outside it too: it must find the content it installed.
add_test(NAME InstalledProgramPlaysAHeadlessRoute
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/install/install_and_run.cmake)
set_tests_properties(InstalledProgramPlaysAHeadlessRoute PROPERTIES TIMEOUT 300)
