# Menus, asset actions and the menu entries that run recipes and collision files.
list(APPEND TW_EDITOR_SOURCES
	Private/Menus/TWMenus.cpp
	Private/Menus/TWAssetTypeActions.cpp
	Private/Menus/TWMenuRecipeRuns.cpp
	Private/Menus/TWMenuCollisionFiles.cpp
)
