set(test_deps citybus_ui citybus_input)
