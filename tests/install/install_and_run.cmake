# Run by ctest: cmake -DBUILD_DIR=... -P install_and_run.cmake
string(RANDOM LENGTH 8 tag)
set(root "/tmp/citybus-install-${tag}")
set(prefix "${root}/prefix")
file(MAKE_DIRECTORY "${root}/elsewhere")

execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  file(REMOVE_RECURSE "${root}")
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
foreach(f bin/citybus share/citybus/assets/Settings.json share/citybus/assets/routes.json
          share/citybus/assets/world/city.json share/applications/citybus.desktop
          share/icons/hicolor/scalable/apps/citybus.svg)
  if(NOT EXISTS "${prefix}/${f}")
    file(REMOVE_RECURSE "${root}")
    message(FATAL_ERROR "the install has no ${f}")
  endif()
endforeach()

# No variable may point it at the source tree's content.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=CITYBUS_ASSETS_DIR
                        --unset=CITYBUS_SOURCE_DIR "XDG_DATA_HOME=${root}/data"
                        "${prefix}/bin/citybus" --headless --route 1 --autopilot --frames 900
                        --report "${root}/report.json"
                WORKING_DIRECTORY "${root}/elsewhere"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS "${root}/report.json")
  file(REMOVE_RECURSE "${root}")
  message(FATAL_ERROR "the installed program failed (${rc}):\n${out}\n${err}")
endif()
file(READ "${root}/report.json" report)
string(JSON route GET "${report}" route)
string(JSON scene GET "${report}" scene)
if(NOT EXISTS "${root}/data/citybus")
  file(REMOVE_RECURSE "${root}")
  message(FATAL_ERROR "the save did not go to \$XDG_DATA_HOME/citybus")
endif()
file(REMOVE_RECURSE "${root}")
if(NOT route EQUAL 1 OR NOT scene STREQUAL "off")
  message(FATAL_ERROR "the installed program drove route ${route} in scene ${scene}")
endif()
message(STATUS "installed program drove route 1 headless")
