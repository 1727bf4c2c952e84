# Details-panel customizations of the settings and records.
list(APPEND TW_EDITOR_SOURCES
	Private/Customizations/TWBackendPickerMenu.cpp
	Private/Customizations/TWDecompositionCustomization.cpp
	Private/Customizations/TWDetailCustomizations.cpp
	Private/Customizations/TWSettingsCustomization.cpp
)
