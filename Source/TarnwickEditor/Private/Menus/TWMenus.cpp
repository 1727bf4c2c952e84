/*
 * Adds the plug-in's entries to the asset context menus and to the Static Mesh editor's toolbar,
 * and opens the matching editor when one is clicked. Register defers the work to RegisterMenus,
 * which installs dynamic entries; their builders run when a menu is generated, read the selection
 * from its context and bind a copy to the actions. Unregister undoes this through the shared owner
 * name. GetSelectedStaticMeshes and ShowNotification also serve the recipe, export and import
 * actions.
 */
#include "Menus/TWMenus.h"

#include "Batch/TWRecipeReportWindow.h"
#include "ContentBrowserMenuContexts.h"
#include "ContextEditor/TWContextEditorToolkit.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/StaticMesh.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "Menus/TWAssetTypeActions.h"
#include "Modules/ModuleManager.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"
#include "TWStyle.h"
#include "ToolMenus.h"
#include "Toolkits/AssetEditorToolkitMenuContext.h"

#define LOCTEXT_NAMESPACE "Tarnwick"

FDelegateHandle FTWMenus::StartupCallbackHandle;

namespace
{
// RegisterMenus pushes this name and Unregister removes by it. The two must match, or the entries
// would stay in the menus after the module is gone.
const FName TWMenusOwnerName(TEXT("Tarnwick"));

// The brush name is looked up in the plug-in's own style set, not in the editor's.
FSlateIcon MakeTWMenuIcon(const TCHAR* BrushName)
{
	return FSlateIcon(FTWStyle::GetStyleSetName(), FName(BrushName));
}

// The selected assets of a Content Browser menu section, when they may be changed.
bool CopyTWModifiableSelection(const FToolMenuSection& Section, TArray<FAssetData>& OutSelection)
{
	// On false the builders add nothing, so the entries are absent, not greyed out, where the
	// context is missing or the assets can't be modified.
	const UContentBrowserAssetContextMenuContext* Context = Section.FindContext<UContentBrowserAssetContextMenuContext>();
	if (!Context || !Context->bCanBeModified)
	{
		return false;
	}
	OutSelection = Context->SelectedAssets;
	return true;
}
} // namespace

void FTWMenus::Register()
{
	// The menus are extended from a callback because the tool menus may not be ready when Register
	// runs. The handle is kept for Unregister.
	StartupCallbackHandle =
		UToolMenus::RegisterStartupCallback(FSimpleMulticastDelegate::FDelegate::CreateStatic(&FTWMenus::RegisterMenus));
	// A double click on a Static Mesh, Skeletal Mesh or Geometry Collection in the Content Browser opens its editor.
	FTWAssetTypeActions::RegisterAll();
}

void FTWMenus::Unregister()
{
	FTWAssetTypeActions::UnregisterAll();
	UToolMenus::UnRegisterStartupCallback(StartupCallbackHandle);
	StartupCallbackHandle.Reset();
	// At shut-down the ToolMenus module may already be gone, so it is checked before its object is
	// asked for.
	if (FModuleManager::Get().IsModuleLoaded(TEXT("ToolMenus")))
	{
		if (UToolMenus* ToolMenus = UToolMenus::Get())
		{
			ToolMenus->UnregisterOwnerByName(TWMenusOwnerName);
		}
	}
}

void FTWMenus::RegisterMenus()
{
	UToolMenus* ToolMenus = UToolMenus::Get();
	if (!ToolMenus)
	{
		return;
	}
	const FToolMenuOwner Owner(TWMenusOwnerName);
	// What is added up to PopOwner is recorded under this owner, which is what lets Unregister
	// find it. The early return above comes before the push, so push and pop stay paired.
	ToolMenus->PushOwner(Owner);
	for (const TCHAR* MenuName :
		 {TEXT("ContentBrowser.AssetContextMenu.SkeletalMesh"), TEXT("ContentBrowser.AssetContextMenu.GeometryCollection")})
	{
		// Both asset types share one builder, because OpenContextEditorsForAssets tells them apart
		// by class when the entry is clicked. A dynamic entry is rebuilt with its menu, so it sees
		// the current selection.
		ToolMenus->ExtendMenu(MenuName)
			->FindOrAddSection(TEXT("GetAssetActions"))
			.AddDynamicEntry(TEXT("TWContextAsset"),
							 FNewToolMenuSectionDelegate::CreateStatic(&FTWMenus::BuildContextAssetEntry));
	}
	ToolMenus->ExtendMenu(TEXT("ContentBrowser.AssetContextMenu.StaticMesh"))
		->FindOrAddSection(TEXT("GetAssetActions"))
		.AddDynamicEntry(TEXT("TarnwickActions"), FNewToolMenuSectionDelegate::CreateStatic(&FTWMenus::BuildStaticMeshEntries));
	ToolMenus->ExtendMenu(TEXT("AssetEditor.StaticMeshEditor.ToolBar"))
		->FindOrAddSection(TEXT("Mesh"))
		.AddDynamicEntry(TEXT("TarnwickToolbar"),
						 FNewToolMenuSectionDelegate::CreateStatic(&FTWMenus::ExtendStaticMeshEditorToolbar));
	ToolMenus->PopOwner(Owner);
}

void FTWMenus::BuildContextAssetEntry(FToolMenuSection& Section)
{
	TArray<FAssetData> Selection;
	if (!CopyTWModifiableSelection(Section, Selection))
	{
		return;
	}
	// Selection is bound as a payload and so copied into the action; the local array ends with
	// this function.
	Section.AddMenuEntry(TEXT("TWOpenContext"), LOCTEXT("OpenContext", "Edit Collision in Tarnwick"),
						 LOCTEXT("OpenContextTip", "Generate and bake collision per bone or piece."),
						 MakeTWMenuIcon(TEXT("Tarnwick.ModeIcon")),
						 FUIAction(FExecuteAction::CreateStatic(&FTWMenus::OpenContextEditorsForAssets, Selection)));
}

void FTWMenus::BuildStaticMeshEntries(FToolMenuSection& Section)
{
	TArray<FAssetData> Selection;
	if (!CopyTWModifiableSelection(Section, Selection))
	{
		return;
	}
	Section.AddMenuEntry(TEXT("TWOpen"), LOCTEXT("Open", "Edit Collision in Tarnwick"),
						 LOCTEXT("OpenTip", "Edit non-destructive simple collision definitions."),
						 MakeTWMenuIcon(TEXT("Tarnwick.ModeIcon")),
						 FUIAction(FExecuteAction::CreateStatic(&FTWMenus::OpenEditorsForSelectedStaticMeshes, Selection)));
	// The final false keeps the menus open after a click, so an option can be toggled before a
	// recipe is picked. The entries that start a run or a picker dismiss the menus themselves. The
	// export submenu works the same way, while import has no toggles and passes true.
	Section.AddSubMenu(TEXT("TWRecipes"), LOCTEXT("ApplyRecipe", "Apply Collision Recipe"),
					   LOCTEXT("ApplyRecipeTip", "Run a recipe on the selected meshes. Set options first."),
					   FNewToolMenuDelegate::CreateStatic(&FTWMenus::BuildRecipeSubmenu, Selection), false,
					   MakeTWMenuIcon(TEXT("Tarnwick.ApplyRecipe")), false);
	Section.AddSubMenu(TEXT("TWExport"), LOCTEXT("Export", "Export Collision FBX"),
					   LOCTEXT("ExportTip", "Write baked simple collision to FBX. Bake first; unbaked hulls are not exported. "
											"Several meshes export one FBX each into a folder."),
					   FNewToolMenuDelegate::CreateStatic(&FTWMenus::BuildExportOptionsSubmenu, Selection), false,
					   MakeTWMenuIcon(TEXT("Tarnwick.ExportCollision")), false);
	// Import reads one file into one mesh, and ImportCollisionForMesh does nothing for any other
	// number, so the submenu is offered for a single asset only.
	if (Selection.Num() == 1)
	{
		Section.AddSubMenu(TEXT("TWImport"), LOCTEXT("Import", "Import Collision FBX / OBJ"),
						   LOCTEXT("ImportTip", "Import UCX, UBX, USP and UCP shapes as editable hulls."),
						   FNewToolMenuDelegate::CreateStatic(&FTWMenus::BuildImportModesSubmenu, Selection), false,
						   MakeTWMenuIcon(TEXT("Tarnwick.ImportCollision")), true);
	}
}

void FTWMenus::ExtendStaticMeshEditorToolbar(FToolMenuSection& Section)
{
	UAssetEditorToolkitMenuContext* Context = Section.FindContext<UAssetEditorToolkitMenuContext>();
	if (!Context)
	{
		return;
	}
	// The button holds its context weakly, so it doesn't keep the context alive once the Static
	// Mesh editor has closed.
	const TWeakObjectPtr<UAssetEditorToolkitMenuContext> WeakContext(Context);
	Section.AddEntry(FToolMenuEntry::InitToolBarButton(
		TEXT("TWOpenEditor"), FUIAction(FExecuteAction::CreateStatic(&FTWMenus::OpenEditorFromStaticMeshEditor, WeakContext)),
		LOCTEXT("ToolbarOpen", "Tarnwick"), LOCTEXT("ToolbarTip", "Edit simple collision in Tarnwick."),
		MakeTWMenuIcon(TEXT("Tarnwick.ModeIcon"))));
}

void FTWMenus::OpenEditorsForSelectedStaticMeshes(TArray<FAssetData> Selection)
{
	for (UStaticMesh* Mesh : GetSelectedStaticMeshes(Selection))
	{
		FTWStaticMeshEditorToolkit::OpenOrFocus(Mesh);
	}
}

void FTWMenus::OpenContextEditorsForAssets(TArray<FAssetData> Selection)
{
	for (const FAssetData& Asset : Selection)
	{
		// Getting the asset may load it. A failed load gives null, which fails both casts and is
		// skipped like an asset of another class.
		UObject* Object = Asset.GetAsset();
		if (USkeletalMesh* Skeletal = Cast<USkeletalMesh>(Object))
		{
			FTWContextEditorToolkit::OpenForSkeletalMesh(Skeletal);
		}
		else if (UGeometryCollection* Collection = Cast<UGeometryCollection>(Object))
		{
			FTWContextEditorToolkit::OpenForGeometryCollection(Collection);
		}
	}
}

void FTWMenus::OpenEditorFromStaticMeshEditor(TWeakObjectPtr<UAssetEditorToolkitMenuContext> Context)
{
	const UAssetEditorToolkitMenuContext* Pinned = Context.Get();
	if (!Pinned)
	{
		return;
	}
	// The edited objects are read at the click and not when the toolbar was built, so the button
	// follows what the editor holds at that moment.
	for (UObject* Object : Pinned->GetEditingObjects())
	{
		if (UStaticMesh* Mesh = Cast<UStaticMesh>(Object))
		{
			FTWStaticMeshEditorToolkit::OpenOrFocus(Mesh);
		}
	}
}

// Positions in the result needn't match the selection: a mesh, a material and a second mesh give
// two entries, the second mesh at index 1. The result may be empty, so callers check it. The raw
// pointers don't protect the meshes from garbage collection and are meant for immediate use.
TArray<UStaticMesh*> FTWMenus::GetSelectedStaticMeshes(const TArray<FAssetData>& Selection)
{
	TArray<UStaticMesh*> Meshes;
	for (const FAssetData& Asset : Selection)
	{
		if (UStaticMesh* Mesh = Cast<UStaticMesh>(Asset.GetAsset()))
		{
			Meshes.Add(Mesh);
		}
	}
	return Meshes;
}

void FTWMenus::ShowNotification(const FText& Text, bool bSuccess)
{
	// The same toast as the results window's.
	TW::RecipeReport::ShowNotification(Text, bSuccess);
}

#undef LOCTEXT_NAMESPACE
