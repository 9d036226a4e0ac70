# Seeded random damage of every content file and of input scripts (tests/fuzz): a bounded
# number of cases in the everyday suite, many more under `make fuzz` (CITYBUS_FUZZ_CASES).
# The loaders' libraries come through citybus_scenes, which links the game's libraries in an
# order the linker can resolve (the vehicle library calls into the passengers one).
if(TARGET citybus_scenes)
  citybus_test(test_fuzz fuzz citybus_scenes)
endif()

# libFuzzer targets of the same loaders (tests/libfuzzer), for `make fuzz` in a Clang build
# configured with -DCITYBUS_LIBFUZZER=ON; a GCC build has no libFuzzer and skips them.
if(CITYBUS_LIBFUZZER AND CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND TARGET test_fuzz)
  file(GLOB fuzz_targets CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/libfuzzer/fuzz_*.cpp)
  foreach(src ${fuzz_targets})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE citybus_scenes)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  endforeach()
endif()
