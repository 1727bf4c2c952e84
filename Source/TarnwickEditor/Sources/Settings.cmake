# The plug-in's project settings.
list(APPEND TW_EDITOR_REFLECTED
	Public/Settings/TWSettings.h
)
list(APPEND TW_EDITOR_SOURCES
	Private/Settings/TWSettingsAuthoringMesh.cpp
	Private/Settings/TWSettings.cpp
)
