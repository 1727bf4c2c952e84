// Save Recipe As: the collection-wide generation settings and each piece's fitting choice saved as a new collection
// collision recipe beside the collection, which becomes the editor's chosen recipe.
#include "ContextEditor/TWContextEditorToolkit.h"

#include "AssetToolsModule.h"
#include "Editor/TWContextAssetEditor.h"
#include "Editor/TWContextSettings.h"
#include "Factories/DataAssetFactory.h"
#include "GeometryCollection/GeometryCollection.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "GeometryCollection/TWCollectionCollisionWrite.h"
#include "Misc/PackageName.h"
#include "Recipes/TWCollectionCollisionRecipe.h"
#include "Editing/TWContextEditorLogic.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

// The draft's fitting choices are turned into a reusable asset. The asset is created first, then
// filled with the shared settings and one override per piece that has a region, and finally set as
// the draft's recipe. It is marked dirty but not saved here.
#define LOCTEXT_NAMESPACE "TarnwickContextEditor"

void FTWContextEditorToolkit::CreateRecipe()
{
	check(IsInGameThread());
	const UGeometryCollection* Collection = Cast<UGeometryCollection>(EditedAsset);
	if (!Collection || bJobRunning)
	{
		return;
	}
	UDataAssetFactory* Factory = NewObject<UDataAssetFactory>(GetTransientPackage());
	Factory->DataAssetClass = UTWCollectionCollisionRecipe::StaticClass();
	UTWCollectionCollisionRecipe* Recipe = Cast<UTWCollectionCollisionRecipe>(FAssetToolsModule::GetModule().Get().CreateAsset(
		Collection->GetName() + TEXT("_CollisionRecipe"), FPackageName::GetLongPackagePath(Collection->GetOutermost()->GetName()),
		UTWCollectionCollisionRecipe::StaticClass(), Factory));
	// Without an asset the method stops before the draft is touched, so the previously chosen
	// recipe stays.
	if (!Recipe)
	{
		return;
	}
	if (CollectionSettings)
	{
		// When there are no collection settings, the recipe keeps its class defaults.
		Recipe->Settings = FTWContextEditorLogic::ToCollectionSettings(*CollectionSettings);
	}
	const TSharedPtr<FGeometryCollection> Data = Collection->GetGeometryCollection();
	const TManagedArray<FGuid>* PieceIds =
		Data ? Data->FindAttribute<FGuid>(TW::PieceIdAttribute, FGeometryCollection::TransformGroup) : nullptr;
	TArray<int32> Keys;
	DraftData->Hulls.GetKeys(Keys);
	// Map order is not a stable order, so sorting writes the overrides by ascending transform
	// index.
	Keys.Sort();
	for (const int32 Key : Keys)
	{
		// Draft hulls whose id has no current region are left out of the recipe.
		if (!Regions.Contains(Key))
		{
			continue;
		}
		const FTWHullDef& Hull = DraftData->Hulls[Key];
		FTWCollectionPieceOverride& Override = Recipe->PieceOverrides.AddDefaulted_GetRef();
		Override.TransformIndex = Key;
		// A piece is identified by index and, where the collection carries ids, also by its Guid.
		// Without the attribute, or with a key outside its range, the Guid stays invalid and only
		// the index identifies the piece.
		Override.PieceId = PieceIds && Key >= 0 && Key < PieceIds->Num() ? (*PieceIds)[Key] : FGuid();
		Override.Type = Hull.Type;
		Override.Fit = Hull.Fit;
		Override.Decomposition = Hull.Decomposition;
	}
	Recipe->MarkPackageDirty();
	DraftData->Recipe = Recipe;
	StatusText =
		LOCTEXT("RecipeCreated", "Created recipe from the per-piece fitting settings. Save the recipe asset to reuse it.");
}

#undef LOCTEXT_NAMESPACE
