# Collision recipes and their factory.
list(APPEND TW_EDITOR_REFLECTED
	Public/Recipes/TWCollisionRecipe.h
	Public/Recipes/TWCollisionRecipeFactory.h
	Public/Recipes/TWCollectionCollisionRecipe.h
	Public/Recipes/TWBatchAssetResult.h
)
list(APPEND TW_EDITOR_SOURCES
	Private/Recipes/TWCollisionRecipe.cpp
	Private/Recipes/TWCollisionRecipeFactory.cpp
)
