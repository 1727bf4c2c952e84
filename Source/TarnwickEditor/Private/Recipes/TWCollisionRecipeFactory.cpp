#include "Recipes/TWCollisionRecipeFactory.h"

#include "Recipes/TWCollisionRecipe.h"
#include "UObject/UObjectGlobals.h"

UTWCollisionRecipeFactory::UTWCollisionRecipeFactory()
{
	SupportedClass = UTWCollisionRecipe::StaticClass();
	bCreateNew = true;
	bEditAfterNew = true;
}

UObject* UTWCollisionRecipeFactory::FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags,
													 UObject* /*Context*/, FFeedbackContext* /*Warn*/)
{
	if (!ensure(InClass && InClass->IsChildOf(UTWCollisionRecipe::StaticClass())))
	{
		return nullptr;
	}
	UTWCollisionRecipe* Recipe = NewObject<UTWCollisionRecipe>(InParent, InClass, InName, Flags | RF_Transactional);
	// A recipe without steps does nothing when run, so a new asset starts with one useful default step.
	Recipe->Steps.Add(FTWRecipeStep());
	return Recipe;
}
