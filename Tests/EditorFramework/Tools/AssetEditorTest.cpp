/*
 * Takes test asset editors from opening to closing and checks that the subsystem's lookups, the
 * close bookkeeping and the Slate windows stay in step. OpenEditorFor builds an editor and its
 * toolkit for one asset, and the tests then act through the subsystem or on the toolkit itself.
 * The first test runs inside a Slate application and counts real windows; the second has none and
 * follows ownership until the toolkit is destroyed. The toolkits' own records of requests and
 * closes show what happened.
 */
#include "AssetEditorTestTypes.h"
#include "Framework/Application/SlateApplication.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
// Toolkit is a shared reference, so a closed toolkit stays readable after its asset editor has let
// go of it.
struct FOpenEditor
{
	UTestAssetEditor* Editor;
	TSharedPtr<FTestAssetToolkit> Toolkit;
};

FOpenEditor OpenEditorFor(UTestEditedAsset* Asset)
{
	UTestAssetEditor* Editor = NewObject<UTestAssetEditor>(GetTransientPackage());
	// GetObjectsToEdit hands out this pointer, so it is set before Initialize rather than left
	// null.
	Editor->Asset = Asset;
	Editor->Initialize();
	// The static cast does no check; it holds because UTestAssetEditor::CreateToolkit makes an
	// FTestAssetToolkit.
	return {Editor, StaticCastSharedPtr<FTestAssetToolkit>(Editor->GetToolkit())};
}

// The Slate application for one test, so toolkits open real windows.
struct FSlateScope
{
	FSlateScope() { FSlateApplication::Create(); }
	~FSlateScope() { FSlateApplication::Shutdown(); }
};
} // namespace

TEST(UAssetEditorSubsystem, FindsTheEditorsOfAnAssetAndClosesThemAll)
{
	// Declared first so that it is destroyed last: the toolkit references below are released
	// before the application shuts down.
	FSlateScope Slate;
	UAssetEditorSubsystem* Subsystem = UAssetEditorSubsystem::Get();
	UTestEditedAsset* Rock = NewObject<UTestEditedAsset>(GetTransientPackage(), TEXT("SM_Rock"));
	UTestEditedAsset* Tree = NewObject<UTestEditedAsset>(GetTransientPackage(), TEXT("SM_Tree"));
	// Rooting keeps garbage collection from taking the assets while the test holds them only by
	// raw pointer.
	Rock->AddToRoot();
	Tree->AddToRoot();

	FOpenEditor First = OpenEditorFor(Rock);
	FOpenEditor Second = OpenEditorFor(Rock);
	FOpenEditor Other = OpenEditorFor(Tree);
	ASSERT_TRUE(First.Toolkit.IsValid());
	EXPECT_EQ(First.Toolkit->GetEditingObject(), Rock);
	EXPECT_EQ(First.Toolkit->GetToolkitName().ToString(), FString(TEXT("Asset Editor - SM_Rock")));
	ASSERT_TRUE(First.Toolkit->GetWindow().IsValid());
	EXPECT_EQ(FSlateApplication::Get().GetTopLevelWindows().Num(), 3);

	EXPECT_EQ(Subsystem->FindEditorsForAsset(Rock), (TArray<IAssetEditorInstance*>{First.Toolkit.Get(), Second.Toolkit.Get()}));
	// With two editors on Rock the later one is returned, and passing true also focuses it.
	EXPECT_EQ(Subsystem->FindEditorForAsset(Rock, true), Second.Toolkit.Get());
	EXPECT_EQ(Second.Toolkit->GetFocusCount(), 1);
	EXPECT_TRUE(Subsystem->OpenEditorForAsset(Tree));
	EXPECT_EQ(Other.Toolkit->GetFocusCount(), 1);

	// One of Rock's two toolkits refuses, so the call reports 1 and the refusing toolkit stays
	// registered.
	Second.Toolkit->bRefuseClose = true;
	EXPECT_EQ(Subsystem->CloseAllEditorsForAsset(Rock), 1);
	EXPECT_EQ(First.Toolkit->CloseRequests, (TArray<EAssetEditorCloseReason>{EAssetEditorCloseReason::CloseAllEditorsForAsset}));
	EXPECT_TRUE(First.Toolkit->IsClosed());
	EXPECT_FALSE(Second.Toolkit->IsClosed());
	EXPECT_EQ(Subsystem->FindEditorsForAsset(Rock), (TArray<IAssetEditorInstance*>{Second.Toolkit.Get()}));

	Second.Toolkit->bRefuseClose = false;
	Subsystem->CloseAllAssetEditors();
	EXPECT_TRUE(Subsystem->GetAllEditedAssets().IsEmpty());
	EXPECT_EQ(Subsystem->FindEditorForAsset(Tree, false), nullptr);
	EXPECT_FALSE(Subsystem->OpenEditorForAsset(Tree));

	// Closing queued the windows; they go when the application destroys them.
	EXPECT_EQ(FSlateApplication::Get().GetTopLevelWindows().Num(), 3);
	FSlateApplication::Get().DestroyWindowsImmediately();
	EXPECT_EQ(FSlateApplication::Get().GetTopLevelWindows().Num(), 0);
	Rock->RemoveFromRoot();
	Tree->RemoveFromRoot();
}

TEST(FAssetEditorToolkit, CloseWindowWithAReasonClosesOnceAndReleasesTheAssetEditor)
{
	UTestEditedAsset* Asset = NewObject<UTestEditedAsset>(GetTransientPackage());
	Asset->AddToRoot();
	FOpenEditor Open = OpenEditorFor(Asset);
	EXPECT_FALSE(Open.Toolkit->GetWindow().IsValid()); // no Slate application: no window
	// Watches the toolkit's lifetime without extending it.
	TWeakPtr<FTestAssetToolkit> Weak = Open.Toolkit;
	EXPECT_EQ(Open.Toolkit->GetOwningAssetEditor(), Open.Editor);

	// The raw value 3 must be recorded as AssetUnloadingOrInvalid, so renumbering the enumerators
	// breaks this test.
	EXPECT_TRUE(Open.Toolkit->CloseWindow(static_cast<EAssetEditorCloseReason>(3)));
	EXPECT_EQ(Open.Toolkit->CloseRequests, (TArray<EAssetEditorCloseReason>{EAssetEditorCloseReason::AssetUnloadingOrInvalid}));
	EXPECT_TRUE(Open.Toolkit->CloseWindow(EAssetEditorCloseReason::System)); // already closed: no second close
	EXPECT_EQ(Open.Toolkit->Closes, 1);
	EXPECT_EQ(Open.Toolkit->CloseRequests.Num(), 1);
	EXPECT_EQ(Open.Toolkit->GetOwningAssetEditor(), nullptr);
	EXPECT_FALSE(Open.Editor->GetToolkit().IsValid());
	EXPECT_TRUE(UAssetEditorSubsystem::Get()->FindEditorsForAsset(Asset).IsEmpty());

	// The asset editor no longer holds the toolkit; the test's reference is the last one.
	Open.Toolkit.Reset();
	EXPECT_FALSE(Weak.IsValid());
	Asset->RemoveFromRoot();
}
