/*
 * Moves simple collision between Static Meshes and files: out to FBX, in from FBX or OBJ. The
 * submenu builders bind their entries to a copy of the selection, and the entries lead to
 * ExportSelectedCollision or ImportCollisionForMesh. These resolve the meshes, ask for a path in a
 * native dialog, hand the file work to UTWUCXLibrary and report with a toast. One mesh goes to a
 * file the user names, several go to a folder under names planned beforehand. The overwrite toggle
 * is static state that carries a choice from the submenu to the next export of several meshes.
 */
#include "Batch/TWRecipeReport.h"
#include "DesktopPlatformModule.h"
#include "Engine/StaticMesh.h"
#include "Framework/Application/SlateApplication.h"
#include "IDesktopPlatform.h"
#include "Import/TWExportFileNames.h"
#include "Import/TWUCXLibrary.h"
#include "Menus/TWMenus.h"
#include "Misc/Paths.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"
#include "ToolMenus.h"
#include "UObject/Package.h"

bool FTWMenus::bOverwriteExports = false;

namespace
{
// Without a running Slate application there is no window to ask for, so the dialogs then open with
// a null parent.
const void* GetTWCollisionDialogParent()
{
	return FSlateApplication::IsInitialized() ? FSlateApplication::Get().FindBestParentWindowHandleForDialogs(nullptr) : nullptr;
}
} // namespace

void FTWMenus::BuildExportOptionsSubmenu(UToolMenu* Menu, TArray<FAssetData> Selection)
{
	if (!Menu)
	{
		return;
	}
	FToolMenuSection& Options = Menu->AddSection(TEXT("ExportOptions"), NSLOCTEXT("TarnwickMenus", "ExportOptions", "Options"));
	// The check mark reads the static flag whenever it is drawn, so the choice outlives the menu
	// it was made in.
	Options.AddMenuEntry(
		TEXT("TWOverwriteExports"), NSLOCTEXT("TarnwickMenus", "OverwriteExisting", "Overwrite Existing Files"),
		NSLOCTEXT("TarnwickMenus", "OverwriteExistingTip",
				  "When exporting several meshes, replace files that already exist in the folder. Off writes a numbered "
				  "name instead (SM_Rock_1.fbx). Applies to the next export only."),
		FSlateIcon(),
		FUIAction(FExecuteAction::CreateLambda([] { bOverwriteExports = !bOverwriteExports; }), FCanExecuteAction(),
				  FIsActionChecked::CreateLambda([] { return bOverwriteExports; })),
		EUserInterfaceActionType::ToggleButton);
	FToolMenuSection& Actions = Menu->AddSection(TEXT("ExportActions"));
	Actions.AddMenuEntry(
		TEXT("TWExportChoose"), NSLOCTEXT("TarnwickMenus", "ExportChoose", "Export..."),
		NSLOCTEXT("TarnwickMenus", "ExportChooseTip", "Choose a file, or a folder for several meshes, and write the collision."),
		FSlateIcon(),
		FUIAction(FExecuteAction::CreateLambda(
			[Selection]
			{
				// This submenu stays open after a click so that the toggle can be set first. The
				// export entry therefore closes the menus itself, before the file dialog comes up.
				if (FSlateApplication::IsInitialized())
				{
					FSlateApplication::Get().DismissAllMenus();
				}
				ExportSelectedCollision(Selection);
			})));
}

void FTWMenus::BuildImportModesSubmenu(UToolMenu* Menu, TArray<FAssetData> Selection)
{
	if (!Menu)
	{
		return;
	}
	FToolMenuSection& Section = Menu->AddSection(TEXT("ImportModes"));
	// Both entries run the same import and differ in the last argument alone: false keeps the
	// current hulls, true replaces them.
	Section.AddMenuEntry(TEXT("TWImportMerge"), NSLOCTEXT("Tarnwick", "ImportMerge", "Merge With Existing Hulls..."),
						 NSLOCTEXT("Tarnwick", "ImportMergeTip", "Keep current hulls and add the imported shapes."), FSlateIcon(),
						 FUIAction(FExecuteAction::CreateLambda([Selection] { ImportCollisionForMesh(Selection, false); })));
	Section.AddMenuEntry(TEXT("TWImportReplace"), NSLOCTEXT("Tarnwick", "ImportReplace", "Replace Existing Hulls..."),
						 NSLOCTEXT("Tarnwick", "ImportReplaceTip",
								   "Remove current hull definitions, then add the imported shapes. Can be undone."),
						 FSlateIcon(),
						 FUIAction(FExecuteAction::CreateLambda([Selection] { ImportCollisionForMesh(Selection, true); })));
}

void FTWMenus::ExportSelectedCollision(const TArray<FAssetData>& Selection)
{
	const TArray<UStaticMesh*> Meshes = GetSelectedStaticMeshes(Selection);
	if (Meshes.IsEmpty())
	{
		return;
	}
	// A single mesh takes the path the user typed, so this branch neither reads nor clears
	// bOverwriteExports. A set toggle waits for the next export of several meshes.
	if (Meshes.Num() == 1)
	{
		FString File;
		if (!PickCollisionFile(true, File, Meshes[0]->GetName() + TEXT(".fbx")))
		{
			return;
		}
		FString Error;
		if (UTWUCXLibrary::ExportNativeCollision(Meshes[0], File, Error))
		{
			ShowNotification(NSLOCTEXT("TarnwickMenus", "ExportedOne", "Simple collision exported."), true);
		}
		else
		{
			ShowNotification(FText::FromString(Error), false);
		}
		return;
	}
	// The toggle is taken and cleared before the folder dialog, so cancelling that dialog uses it
	// up as well.
	const bool bOverwrite = bOverwriteExports;
	bOverwriteExports = false;
	FString Folder;
	if (!PickExportFolder(Folder))
	{
		return;
	}
	TArray<FTWExportFileSource> Sources;
	// Sources gets one entry per mesh in the same order as Meshes, so Row.MeshIndex is valid for
	// both arrays. Meshes from different folders can share a name; their package names still
	// differ.
	for (UStaticMesh* Mesh : Meshes)
	{
		FTWExportFileSource Source;
		Source.MeshName = Mesh->GetName();
		Source.PackageName = Mesh->GetOutermost()->GetName();
		Sources.Add(Source);
	}
	// The whole plan is made before the first file is written, so the lambda's checks see the
	// folder as it was before this export.
	const TArray<FTWExportFileName> Plan = TW::MakeExportFileNames(
		Sources, bOverwrite, [&Folder](const FString& FileName) { return ExportFileExists(Folder, FileName); });
	int32 Exported = 0, Failed = 0, Overwrote = 0;
	TArray<FString> Adjusted;
	FString FirstFailure;
	for (const FTWExportFileName& Row : Plan)
	{
		if (!Meshes.IsValidIndex(Row.MeshIndex))
		{
			continue;
		}
		const FString& MeshName = Sources[Row.MeshIndex].MeshName;
		// A row that already failed in planning carries its error here, and the short-circuit
		// below then skips the export. Otherwise ExportNativeCollision fills Error.
		FString Error = Row.Error;
		if (Error.IsEmpty() &&
			UTWUCXLibrary::ExportNativeCollision(Meshes[Row.MeshIndex], FPaths::Combine(Folder, Row.FileName), Error))
		{
			++Exported;
			Overwrote += Row.bOverwritesExistingFile ? 1 : 0;
			if (Row.bAddedFolderSuffix || Row.bRenamedForExistingFile)
			{
				Adjusted.Add(MeshName + TEXT(" > ") + Row.FileName);
			}
			continue;
		}
		// Failures don't stop the loop. If the second and fourth of five rows fail, Exported ends
		// at 3, Failed at 2, and FirstFailure names the second row's mesh.
		++Failed;
		if (FirstFailure.IsEmpty())
		{
			FirstFailure = MeshName + TEXT(": ") + Error;
		}
	}
	ShowNotification(TW::RecipeReport::FormatExportSummary(Exported, Meshes.Num(), Overwrote, Adjusted, FirstFailure),
					 Failed == 0);
}

void FTWMenus::ImportCollisionForMesh(const TArray<FAssetData>& Selection, bool bReplaceHulls)
{
	const TArray<UStaticMesh*> Meshes = GetSelectedStaticMeshes(Selection);
	// The selection can shrink when it is resolved, for instance if its asset doesn't load as a
	// Static Mesh, so the count is tested again here.
	if (Meshes.Num() != 1)
	{
		return;
	}
	FString File;
	if (!PickCollisionFile(false, File, FString()))
	{
		return;
	}
	FString Error;
	if (!UTWUCXLibrary::ImportCollision(Meshes[0], File, bReplaceHulls, Error))
	{
		ShowNotification(FText::FromString(Error), false);
		return;
	}
	// The import yields definitions that still have to be baked, so the mesh's editor is opened
	// for that next step.
	FTWStaticMeshEditorToolkit::OpenOrFocus(Meshes[0]);
	ShowNotification(NSLOCTEXT("Tarnwick", "ImportedCollision", "Collision definitions imported. Review and Bake to apply them."),
					 true);
}

// Returns false when there is no desktop platform, the dialog is cancelled or no file comes back;
// OutFileName is then left as it was. DefaultFileName matters for saving alone.
bool FTWMenus::PickCollisionFile(bool bSave, FString& OutFileName, const FString& DefaultFileName)
{
	IDesktopPlatform* DesktopPlatform = FDesktopPlatformModule::Get();
	if (!DesktopPlatform)
	{
		return false;
	}
	TArray<FString> Files;
	const bool bChosen = bSave ? DesktopPlatform->SaveFileDialog(
									 GetTWCollisionDialogParent(),
									 NSLOCTEXT("TarnwickMenus", "ExportDialogTitle", "Export Simple Collision").ToString(),
									 FString(), DefaultFileName, TEXT("FBX Files (*.fbx)|*.fbx"), 0, Files)
							   : DesktopPlatform->OpenFileDialog(
									 GetTWCollisionDialogParent(),
									 NSLOCTEXT("TarnwickMenus", "ImportDialogTitle", "Import Simple Collision").ToString(),
									 FString(), FString(), TEXT("Collision Meshes (*.fbx;*.obj)|*.fbx;*.obj"), 0, Files);
	if (!bChosen || Files.IsEmpty())
	{
		return false;
	}
	OutFileName = Files[0];
	return true;
}

bool FTWMenus::PickExportFolder(FString& OutFolder)
{
	IDesktopPlatform* DesktopPlatform = FDesktopPlatformModule::Get();
	if (!DesktopPlatform)
	{
		return false;
	}
	FString Folder;
	// An accepted dialog with an empty path counts as cancelled, since the file names would
	// otherwise be combined with no folder. OutFolder is written on success only.
	if (!DesktopPlatform->OpenDirectoryDialog(
			GetTWCollisionDialogParent(),
			NSLOCTEXT("TarnwickMenus", "ExportFolderDialogTitle", "Export Simple Collision To Folder").ToString(), FString(),
			Folder) ||
		Folder.IsEmpty())
	{
		return false;
	}
	OutFolder = Folder;
	return true;
}

bool FTWMenus::ExportFileExists(const FString& Folder, const FString& FileName)
{
	return FPaths::FileExists(FPaths::Combine(Folder, FileName));
}
