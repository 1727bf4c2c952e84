# The editors' command sets.
list(APPEND TW_EDITOR_SOURCES
	Private/Commands/TWCommands.cpp
)
