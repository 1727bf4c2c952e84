/*
 * Checks what a collision recipe holds at birth on each way of making it: an object made in code
 * starts without steps, while the factory, called directly or through the asset tools, adds one
 * default step. Reflection is used to check how the editor shows the recipe's properties. The
 * factory tests create packages under /Game and mark them as garbage at the end, so that they do
 * not linger for later tests.
 */
#include "Recipes/TWBatchAssetResult.h"
#include "Recipes/TWCollectionCollisionRecipe.h"
#include "Recipes/TWCollisionRecipe.h"
#include "Recipes/TWCollisionRecipeFactory.h"

#include "IAssetTools.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
// Exports a whole step as text, so two steps can be compared in one check that also includes their
// nested settings.
FString ExportStep(const FTWRecipeStep& Step)
{
	FString Text;
	FTWRecipeStep::StaticStruct()->ExportText(Text, &Step, nullptr, nullptr, PPF_None, nullptr);
	return Text;
}
} // namespace

TEST(UTWCollisionRecipe, ARecipeMadeInCodeHasNoStepsAndADefaultStepDecomposes)
{
	const UTWCollisionRecipe* Recipe = NewObject<UTWCollisionRecipe>(GetTransientPackage());
	EXPECT_TRUE(Recipe->Steps.IsEmpty());

	const FTWRecipeStep Step;
	EXPECT_EQ(Step.Operation, ETWRecipeOperation::AutoDecompose);
	EXPECT_EQ(Step.PrimitiveType, ETWHullType::Box);
	EXPECT_EQ(Step.CollisionEnabled, ECollisionEnabled::QueryAndPhysics);
	EXPECT_TRUE(Step.bContributeToMass);
	EXPECT_EQ(Step.Amount, 0.0);

	const FProperty* Steps = FindFProperty<FProperty>(UTWCollisionRecipe::StaticClass(), TEXT("Steps"));
	ASSERT_NE(Steps, nullptr);
	// TitleProperty makes the details panel label each array element with the value of its
	// Operation instead of a bare index.
	EXPECT_EQ(Steps->GetMetaData(TEXT("TitleProperty")), TEXT("Operation"));
	EXPECT_EQ(Steps->GetMetaData(TEXT("Category")), TEXT("Recipe"));
	EXPECT_TRUE(Steps->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible));
	// The Units metadata makes the details panel show and accept Amount as a length in
	// centimetres.
	EXPECT_EQ(FindFProperty<FProperty>(FTWRecipeStep::StaticStruct(), TEXT("Amount"))->GetMetaData(TEXT("Units")), TEXT("cm"));
}

TEST(UTWCollisionRecipeFactory, ANewRecipeAssetStartsWithOneDefaultStep)
{
	UTWCollisionRecipeFactory* Factory = NewObject<UTWCollisionRecipeFactory>(GetTransientPackage());
	EXPECT_EQ(Factory->GetSupportedClass(), UTWCollisionRecipe::StaticClass());
	EXPECT_TRUE(Factory->CanCreateNew());

	UPackage* Package = CreatePackage(TEXT("/Game/TWRecipeFactoryTest/R_Props"));
	UObject* Created = Factory->FactoryCreateNew(UTWCollisionRecipe::StaticClass(), Package, TEXT("R_Props"),
												 RF_Public | RF_Standalone, nullptr, nullptr);
	UTWCollisionRecipe* Recipe = Cast<UTWCollisionRecipe>(Created);
	ASSERT_NE(Recipe, nullptr);
	EXPECT_EQ(Recipe->GetOuter(), Package);
	EXPECT_EQ(Recipe->GetFName(), FName(TEXT("R_Props")));
	// Only RF_Public and RF_Standalone were passed in, so the factory must add RF_Transactional
	// itself. Without that flag, edits to the recipe would not be recorded for undo.
	EXPECT_TRUE(Recipe->HasAllFlags(RF_Public | RF_Standalone | RF_Transactional));
	ASSERT_EQ(Recipe->Steps.Num(), 1);
	// The factory's step must equal a default-constructed one, so a new asset and a step added by
	// hand start from the same settings.
	EXPECT_EQ(ExportStep(Recipe->Steps[0]), ExportStep(FTWRecipeStep()));
	// RF_Standalone keeps an object alive in the editor even when nothing refers to it, so it is
	// cleared before the package is given up to garbage collection.
	Recipe->ClearFlags(RF_Standalone);
	Package->MarkAsGarbage();
}

TEST(UTWCollisionRecipeFactory, TheAssetToolsCreateRecipesThroughIt)
{
	UTWCollisionRecipeFactory* Factory = NewObject<UTWCollisionRecipeFactory>(GetTransientPackage());
	// The class argument is null, so the asset tools take the class from the factory's
	// GetSupportedClass.
	UObject* Created = IAssetTools::Get().CreateAsset(TEXT("R_Vehicle"), TEXT("/Game/TWRecipeFactoryTest"), nullptr, Factory);
	UTWCollisionRecipe* Recipe = Cast<UTWCollisionRecipe>(Created);
	ASSERT_NE(Recipe, nullptr);
	EXPECT_EQ(Recipe->Steps.Num(), 1);
	EXPECT_TRUE(Recipe->HasAnyFlags(RF_Transactional));
	Recipe->ClearFlags(RF_Standalone);
	Recipe->GetPackage()->MarkAsGarbage();
}

TEST(UTWCollectionCollisionRecipe, StartsWithWholeCollectionDecompositionAndNoOverrides)
{
	const UTWCollectionCollisionRecipe* Recipe = NewObject<UTWCollectionCollisionRecipe>(GetTransientPackage());
	// Unlike a recipe made in code, which does nothing until it is given steps, the collection
	// recipe already has usable settings.
	EXPECT_EQ(Recipe->Settings.Type, ETWHullType::AutoDecompose);
	EXPECT_TRUE(Recipe->PieceOverrides.IsEmpty());
	// Both properties need the same flags: CPF_Edit for the details panel and CPF_BlueprintVisible
	// for scripts.
	for (const TCHAR* Name : {TEXT("Settings"), TEXT("PieceOverrides")})
	{
		const FProperty* Property = FindFProperty<FProperty>(UTWCollectionCollisionRecipe::StaticClass(), Name);
		ASSERT_NE(Property, nullptr) << Name;
		EXPECT_TRUE(Property->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible)) << Name;
		EXPECT_EQ(Property->GetMetaData(TEXT("Category")), TEXT("Collision")) << Name;
	}
}
