set(deps citybus_ui citybus_input)
