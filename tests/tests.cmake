# Every tests/<part>.cmake beside this file, so a module adds its test binary without editing
# a shared list.
file(GLOB test_parts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
foreach(part ${test_parts})
  if(NOT part STREQUAL CMAKE_CURRENT_LIST_FILE)
    include(${part})
  endif()
endforeach()
