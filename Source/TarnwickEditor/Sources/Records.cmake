# Settings, recipe, skeletal and batch records, editor and scripting records, details proxies, asset-editor classes
# and the mode tool's property sets.
list(APPEND TW_EDITOR_REFLECTED
	Public/Settings/TWAuthoringMeshSource.h
	Public/Settings/TWSettings.h
	Public/Recipes/TWCollisionRecipe.h
	Public/Recipes/TWCollisionRecipeFactory.h
	Public/Recipes/TWCollectionCollisionRecipe.h
	Public/Recipes/TWBatchAssetResult.h
	Public/Skeletal/TWSkeletalTypes.h
	Public/Skeletal/TWBoneRule.h
	Public/Skeletal/TWSkeletonProfile.h
	Public/Skeletal/TWCharacterCollisionSettings.h
	Public/Skeletal/TWJointInfo.h
	Public/Scripting/Records/TWEditorActions.h
	Public/Scripting/Records/TWEditorStates.h
	Public/Scripting/Records/TWPaintStrokeStats.h
	Public/Editor/TWSelectionInteraction.h
	Public/Editor/TWHullDetails.h
	Public/Editor/TWContextSettings.h
	Public/Editor/TWContextAssetEditor.h
	Public/Editor/TWStaticMeshAssetEditor.h
	Public/Mode/TWModeOperation.h
	Public/Mode/TWModeToolProperties.h
	Public/Mode/TWMeshAuthoringToolBuilder.h
)
list(APPEND TW_EDITOR_SOURCES
	Private/Settings/TWSettings.cpp
	Private/Recipes/TWCollisionRecipeFactory.cpp
	Private/Editor/TWHullDetails.cpp
	Private/Editor/TWContextSettings.cpp
	Private/Editor/TWContextAssetEditor.cpp
	Private/Editor/TWStaticMeshAssetEditor.cpp
	Private/Skeletal/TWContextEditorLogic.cpp
	Private/Mode/TWModeToolProperties.cpp
)
