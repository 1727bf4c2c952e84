/*
 * Makes the editor open Static Meshes, Skeletal Meshes and Geometry Collections in this plugin's
 * own toolkits. RegisterAll creates one action object per class and keeps it in a shared list;
 * UnregisterAll hands the same objects back and empties the list, so the two calls belong in
 * pairs.
 */
#include "Menus/TWAssetTypeActions.h"

#include "ContextEditor/TWContextEditorToolkit.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/StaticMesh.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "IAssetTools.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"
#include "Templates/Casts.h"

#define LOCTEXT_NAMESPACE "Tarnwick"

namespace
{
TArray<TSharedRef<FTWAssetTypeActions>>& GetRegisteredActions()
{
	// Asset tools find an action by its pointer when unregistering, so the registered objects
	// themselves must be kept.
	static TArray<TSharedRef<FTWAssetTypeActions>> Registered;
	return Registered;
}
} // namespace

FText FTWAssetTypeActions::GetName() const
{
	return FText::Format(LOCTEXT("AssetTypeActionsName", "Tarnwick {0}"), SupportedClass->GetDisplayNameText());
}

void FTWAssetTypeActions::OpenAssetEditor(const TArray<UObject*>& InObjects, TSharedPtr<IToolkitHost>)
{
	for (UObject* Object : InObjects)
	{
		// Objects of another class, and null entries, fail all three casts and are skipped.
		if (UStaticMesh* Mesh = Cast<UStaticMesh>(Object))
		{
			FTWStaticMeshEditorToolkit::OpenOrFocus(Mesh);
		}
		else if (USkeletalMesh* Skeletal = Cast<USkeletalMesh>(Object))
		{
			FTWContextEditorToolkit::OpenForSkeletalMesh(Skeletal);
		}
		else if (UGeometryCollection* Collection = Cast<UGeometryCollection>(Object))
		{
			FTWContextEditorToolkit::OpenForGeometryCollection(Collection);
		}
	}
}

void FTWAssetTypeActions::RegisterAll()
{
	for (UClass* Class : {UStaticMesh::StaticClass(), USkeletalMesh::StaticClass(), UGeometryCollection::StaticClass()})
	{
		const TSharedRef<FTWAssetTypeActions> Actions = MakeShared<FTWAssetTypeActions>(Class);
		IAssetTools::Get().RegisterAssetTypeActions(Actions);
		GetRegisteredActions().Add(Actions);
	}
}

void FTWAssetTypeActions::UnregisterAll()
{
	for (const TSharedRef<FTWAssetTypeActions>& Actions : GetRegisteredActions())
	{
		IAssetTools::Get().UnregisterAssetTypeActions(Actions);
	}
	// Emptied so that a repeated call has nothing to unregister and a later RegisterAll starts
	// afresh.
	GetRegisteredActions().Empty();
}

#undef LOCTEXT_NAMESPACE
