// The FBX export and import submenus with scripted file dialogs: they write and read the same files as the UCX
// library's export and import, plan several-mesh names and leave the overwrite toggle off after one export.
#include "Menus/TWMenus.h"

#include "Authoring/TWAuthoringData.h"
#include "DesktopPlatformModule.h"
#include "Editor.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Notifications/NotificationManager.h"
#include "Import/TWUCXLibrary.h"
#include "Materials/MaterialInterface.h"
#include "Misc/FileHelper.h"
#include "Templates/Casts.h"
#include "Misc/Paths.h"
#include "PhysicsEngine/BodySetup.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"
#include "TWTestTempFolder.h"

#include "../Batch/TWRecipeTestMeshes.h"

#include <gtest/gtest.h>

namespace
{
// A box mesh in its own package with one baked box element, and its asset data.
FAssetData MakeCollisionFilesMesh(const TCHAR* Name, const TCHAR* Folder, bool bWithCollision = true)
{
	// The package path is built from folder and name, so each mesh needs a pair of its own; the
	// cases below use the folders MenuFiles and MenuFilesA with different mesh names.
	UPackage* Package = CreatePackage(*FString::Printf(TEXT("/Game/%s/%s"), Folder, Name));
	UStaticMesh* Mesh = NewObject<UStaticMesh>(Package, Name, RF_Transactional | RF_Public);
	Mesh->SetStaticMaterials({FStaticMaterial(FName("Box"), FName("Box"))});
	TWRecipeTestMeshes::SetBox(Mesh, FVector3f(0.0f), FVector3f(20.0f, 10.0f, 8.0f));
	// The returned asset data holds names and no reference, so the root set keeps the mesh alive
	// until GetAsset looks it up.
	Mesh->AddToRoot();
	if (bWithCollision)
	{
		Mesh->CreateBodySetup();
		FKBoxElem Box(20.0, 10.0, 8.0);
		// The element takes full edge lengths and is placed by its centre, so half of 20, 10 and 8
		// makes it run from the origin to the same corner as the mesh's box.
		Box.Center = FVector(10.0, 5.0, 4.0);
		Mesh->GetBodySetup()->AggGeom.BoxElems.Add(Box);
	}
	FAssetData Asset;
	Asset.PackageName = Package->GetFName();
	Asset.AssetName = Mesh->GetFName();
	Asset.AssetClassPath = FTopLevelAssetPath(UStaticMesh::StaticClass());
	return Asset;
}

// Reduces a file to its byte count and CRC, so two exports can be compared in full while a
// mismatch still prints as two short strings.
FString LoadCollisionFilesText(const FString& File)
{
	TArray<uint8> Bytes;
	FFileHelper::LoadFileToArray(Bytes, *File);
	return FString::Printf(TEXT("%d:%u"), Bytes.Num(), FCrc::MemCrc32(Bytes.GetData(), Bytes.Num()));
}

class FTWMenuCollisionFilesTest : public testing::Test
{
protected:
	void SetUp() override
	{
		FSlateApplication::Create();
		UMaterialInterface::InitDefaultMaterials();
		// Emptying the undo buffer makes sure that the one undo in a case takes back a step of
		// that case. The overwrite toggle is static, so it is reset here as well, in case an
		// earlier case stopped with it on.
		GEditor->ResetTransaction(FText::FromString(TEXT("Test")));
		FTWMenus::bOverwriteExports = false;
	}
	void TearDown() override
	{
		for (const TSharedRef<FTWStaticMeshEditorToolkit>& Editor : FTWStaticMeshEditorToolkit::GetOpenEditors())
			Editor->CloseWindow();
		FSlateApplication::Get().Tick(0.0f);
		FSlateApplication::Shutdown();
		// The desktop platform object outlives the case; an answer that no dialog took would
		// otherwise be given to the first dialog of the next case.
		Dialogs().ClearScriptedAnswers();
		GEditor->ResetTransaction(FText::FromString(TEXT("Test")));
	}
	static IDesktopPlatform& Dialogs() { return *FDesktopPlatformModule::Get(); }
	// Reads the newest active notification. With none active the text is empty and bOutSuccess is
	// left untouched, so callers set it beforehand to the opposite of what they expect.
	static FText LastToast(bool* bOutSuccess = nullptr)
	{
		TArray<TSharedRef<SNotificationItem>> Items;
		FSlateNotificationManager::Get().GetActiveNotifications(Items);
		if (Items.IsEmpty())
			return FText();
		if (bOutSuccess)
			*bOutSuccess = Items.Last()->GetCompletionState() == SNotificationItem::CS_Success;
		return Items.Last()->GetText();
	}
	const FTWTestTempFolder Folder{"TWMenuCollisionFiles"};
	// Members are initialised in the order of their declaration, so Folder has to stay above Dir,
	// which reads its path.
	const FString Dir{Folder.Path.string().c_str()};
};
} // namespace

TEST_F(FTWMenuCollisionFilesTest, ExportAndImportFromTheMenusMatchTheLibrary)
{
	const FAssetData Rock = MakeCollisionFilesMesh(TEXT("SM_MenuRock"), TEXT("MenuFiles"));
	UStaticMesh* Mesh = Cast<UStaticMesh>(Rock.GetAsset());
	const FString FromMenu = Dir / TEXT("FromMenu.fbx"), FromLibrary = Dir / TEXT("FromLibrary.fbx");
	// The answer has to be queued before the menu call, because the dialog opens and is answered
	// inside that call.
	Dialogs().PushScriptedAnswer({true, {FromMenu}});
	FTWMenus::ExportSelectedCollision({Rock});
	EXPECT_EQ(Dialogs().GetDialogRequests().Last().DefaultFile, TEXT("SM_MenuRock.fbx"));
	bool bSuccess = false;
	EXPECT_EQ(LastToast(&bSuccess).ToString(), TEXT("Simple collision exported."));
	EXPECT_TRUE(bSuccess);
	FString Error;
	ASSERT_TRUE(UTWUCXLibrary::ExportNativeCollision(Mesh, FromLibrary, Error)) << *Error;
	// The comparison covers every byte, so a path or a time of writing inside the file would make
	// it fail.
	EXPECT_EQ(LoadCollisionFilesText(FromMenu), LoadCollisionFilesText(FromLibrary));

	// Replace imports the file's box as the mesh's only hull, in one undoable step, and opens the editor.
	UTWAuthoringData* Data = TW::FindOrAddAuthoringData(Mesh);
	// The old hull gives Replace something to remove and the undo something to bring back; without
	// it neither could be told from an import that only adds.
	Data->Hulls.AddDefaulted_GetRef().Name = FName("Old");
	Dialogs().PushScriptedAnswer({true, {FromMenu}});
	FTWMenus::ImportCollisionForMesh({Rock}, true);
	EXPECT_EQ(LastToast().ToString(), TEXT("Collision definitions imported. Review and Bake to apply them."));
	ASSERT_EQ(Data->Hulls.Num(), 1);
	EXPECT_EQ(Data->Hulls[0].Type, ETWHullType::Box);
	EXPECT_EQ(FTWStaticMeshEditorToolkit::GetOpenEditors().Num(), 1);
	GEditor->UndoTransaction();
	ASSERT_EQ(Data->Hulls.Num(), 1);
	EXPECT_EQ(Data->Hulls[0].Name, FName("Old"));

	// A file without collision nodes fails with the library's text and opens nothing more.
	const FString Empty = Dir / TEXT("Empty.obj");
	// One triangle makes this a readable mesh file, so what the import lacks is the collision
	// nodes and not the geometry. bSuccess is still true from the export above, so the failed
	// toast has to change it.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(TEXT("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n")), *Empty));
	Dialogs().PushScriptedAnswer({true, {Empty}});
	FTWMenus::ImportCollisionForMesh({Rock}, false);
	EXPECT_FALSE(LastToast(&bSuccess).IsEmpty());
	EXPECT_FALSE(bSuccess);
	EXPECT_EQ(Data->Hulls.Num(), 1);
}

TEST_F(FTWMenuCollisionFilesTest, SeveralMeshesGetPlannedNamesAndTheToggleAppliesToOneExport)
{
	const FAssetData First = MakeCollisionFilesMesh(TEXT("SM_Rock"), TEXT("MenuFilesA"));
	const FAssetData Second = MakeCollisionFilesMesh(TEXT("SM_Crate"), TEXT("MenuFilesA"));
	const FAssetData Bare = MakeCollisionFilesMesh(TEXT("SM_Bare"), TEXT("MenuFilesA"), false);
	// This file occupies the first planned name. SM_Rock therefore has to move on to
	// SM_Rock_1.fbx, and the text "old" shows later whether the file was touched.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(TEXT("old")), *(Dir / TEXT("SM_Rock.fbx"))));

	// For several meshes the dialog asks for a folder, so the scripted answer is the directory and
	// the file names come from the plan.
	Dialogs().PushScriptedAnswer({true, {Dir}});
	FTWMenus::ExportSelectedCollision({First, Second, Bare});
	bool bSuccess = true;
	const FString Summary = LastToast(&bSuccess).ToString();
	// One mesh that fails turns the whole toast to failed, although the other two files are
	// written.
	EXPECT_FALSE(bSuccess) << "one mesh has no simple collision";
	EXPECT_TRUE(Summary.Contains(TEXT("SM_Rock > SM_Rock_1.fbx"))) << *Summary;
	EXPECT_TRUE(Summary.Contains(TEXT("SM_Bare: "))) << *Summary;
	EXPECT_TRUE(FPaths::FileExists(Dir / TEXT("SM_Rock_1.fbx")));
	EXPECT_TRUE(FPaths::FileExists(Dir / TEXT("SM_Crate.fbx")));
	FString Old;
	FFileHelper::LoadFileToString(Old, *(Dir / TEXT("SM_Rock.fbx")));
	EXPECT_EQ(Old, TEXT("old"));

	FTWMenus::bOverwriteExports = true;
	Dialogs().PushScriptedAnswer({true, {Dir}});
	FTWMenus::ExportSelectedCollision({First, Second});
	EXPECT_FALSE(FTWMenus::bOverwriteExports);
	FFileHelper::LoadFileToString(Old, *(Dir / TEXT("SM_Rock.fbx")));
	EXPECT_NE(Old, TEXT("old")) << "the toggle replaces the existing file";

	// A cancelled folder dialog writes nothing and still clears the toggle.
	FTWMenus::bOverwriteExports = true;
	// Requests pile up over the case, so the count is compared with its value before the call. One
	// more request proves that the dialog was really shown and then cancelled.
	const int32 Requests = Dialogs().GetDialogRequests().Num();
	Dialogs().PushScriptedAnswer({false, {}});
	FTWMenus::ExportSelectedCollision({First, Second});
	EXPECT_EQ(Dialogs().GetDialogRequests().Num(), Requests + 1);
	EXPECT_FALSE(FTWMenus::bOverwriteExports);
}
