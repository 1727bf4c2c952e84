# The editors' reflected records: hull details, selection interaction, context settings and the asset-editor classes.
list(APPEND TW_EDITOR_REFLECTED
	Public/Editor/TWSelectionInteraction.h
	Public/Editor/TWHullDetails.h
	Public/Editor/TWContextSettings.h
	Public/Editor/TWContextAssetEditor.h
	Public/Editor/TWStaticMeshAssetEditor.h
)
list(APPEND TW_EDITOR_SOURCES
	Private/Editor/TWHullDetails.cpp
	Private/Editor/TWContextSettings.cpp
)
