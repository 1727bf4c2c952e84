/*
 * Checks the editor-side classes without opening a window. An asset editor is created in the
 * transient package, asked for its objects while it has none, then given one through reflection
 * and asked again, after which it must build a toolkit that names itself and points back to that
 * editor. The draft test runs a real undo through the global transaction buffer, which it
 * therefore clears at both ends. The last test reads class flags and tooltips from the reflection
 * data.
 */
#include "Editor/TWContextAssetEditor.h"
#include "Editor/TWContextSettings.h"
#include "Editor/TWHullDetails.h"
#include "Editor/TWStaticMeshAssetEditor.h"

#include "Editor.h"
#include "Engine/StaticMesh.h"
#include "Recipes/TWCollectionCollisionRecipe.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
// The openers of the editors set the edited object before Initialize; tests set it through reflection.
void SetObjectProperty(UObject* Owner, const TCHAR* Name, UObject* Value)
{
	// Reflection reaches the field by name whatever its C++ access. ASSERT_NE returns from this
	// helper alone, so after an unknown name the calling test still runs on with the failure
	// recorded.
	FObjectPropertyBase* Property = FindFProperty<FObjectPropertyBase>(Owner->GetClass(), FName(Name));
	ASSERT_NE(Property, nullptr) << Name;
	Property->SetObjectPropertyValue_InContainer(Owner, Value);
}
} // namespace

TEST(UTWStaticMeshAssetEditor, EditsItsMeshWithTheTarnwickToolkit)
{
	UTWStaticMeshAssetEditor* AssetEditor = NewObject<UTWStaticMeshAssetEditor>(GetTransientPackage());
	TArray<UObject*> Objects;
	AssetEditor->GetObjectsToEdit(Objects);
	EXPECT_TRUE(Objects.IsEmpty());

	UStaticMesh* Mesh = NewObject<UStaticMesh>(GetTransientPackage());
	SetObjectProperty(AssetEditor, TEXT("Mesh"), Mesh);
	AssetEditor->GetObjectsToEdit(Objects);
	// The array is still empty from the first call, so a single entry is the right result whether
	// the call appends or refills.
	EXPECT_EQ(Objects, TArray<UObject*>({Mesh}));

	const TSharedPtr<FBaseAssetToolkit> Toolkit = AssetEditor->CreateToolkit();
	ASSERT_TRUE(Toolkit.IsValid());
	EXPECT_EQ(Toolkit->GetEditorName(), FName(TEXT("Tarnwick")));
	EXPECT_EQ(Toolkit->GetOwningAssetEditor(), AssetEditor);
}

TEST(UTWContextAssetEditor, EditsItsAssetWithTheContextToolkit)
{
	UTWContextAssetEditor* AssetEditor = NewObject<UTWContextAssetEditor>(GetTransientPackage());
	TArray<UObject*> Objects;
	AssetEditor->GetObjectsToEdit(Objects);
	EXPECT_TRUE(Objects.IsEmpty());

	UObject* Asset = NewObject<UStaticMesh>(GetTransientPackage());
	SetObjectProperty(AssetEditor, TEXT("EditedAsset"), Asset);
	AssetEditor->GetObjectsToEdit(Objects);
	EXPECT_EQ(Objects, TArray<UObject*>({Asset}));

	const TSharedPtr<FBaseAssetToolkit> Toolkit = AssetEditor->CreateToolkit();
	ASSERT_TRUE(Toolkit.IsValid());
	EXPECT_EQ(Toolkit->GetEditorName(), FName(TEXT("TarnwickContext")));
	EXPECT_EQ(Toolkit->GetOwningAssetEditor(), AssetEditor);
}

TEST(UTWContextDraftData, UndoRestoresTheDraftHulls)
{
	// Clearing the buffer first means the undo below can reach only what this test recorded.
	GEditor->ResetTransaction(FText::FromString(TEXT("Test")));
	// Without RF_Transactional, Modify would not record the object and the undo would leave the
	// edits in place.
	UTWContextDraftData* Draft = NewObject<UTWContextDraftData>(GetTransientPackage(), NAME_None, RF_Transactional);
	EXPECT_TRUE(Draft->Hulls.IsEmpty());
	EXPECT_EQ(Draft->Recipe, nullptr);
	// Set outside the transaction, this is the state undo must return to: hull 3 with triangles 1
	// and 2.
	Draft->Hulls.Add(3).Triangles = {1, 2};
	{
		FScopedTransaction Transaction(FText::FromString(TEXT("Paint Collision Triangles")));
		// Modify has to come before the edits, because it stores the state as it is at the call.
		Draft->Modify();
		Draft->Hulls[3].Triangles.Add(5);
		Draft->Hulls.Add(7);
		Draft->Recipe = NewObject<UTWCollectionCollisionRecipe>(GetTransientPackage());
	}
	EXPECT_TRUE(GEditor->UndoTransaction());
	// Hull 7 must be gone. This stops the test on a wrong count before hull 3 is looked up, since
	// operator[] requires the key to exist.
	ASSERT_EQ(Draft->Hulls.Num(), 1);
	EXPECT_EQ(Draft->Hulls[3].Triangles, TArray<int32>({1, 2}));
	EXPECT_EQ(Draft->Recipe, nullptr);
	GEditor->ResetTransaction(FText::FromString(TEXT("Test")));

	// Draft paint is never shown in a details panel.
	for (FProperty* Property : UTWContextDraftData::StaticClass()->GetAllProperties())
		EXPECT_FALSE(Property->HasAnyPropertyFlags(CPF_Edit)) << *Property->GetName();
}

TEST(UTWHullDetails, EveryProxyAndAssetEditorClassIsTransient)
{
	for (UClass* Class : {UTWHullDetails::StaticClass(), UTWCharacterGenerationSettings::StaticClass(),
						  UTWCollectionGenerationSettings::StaticClass(), UTWContextDraftData::StaticClass(),
						  UTWStaticMeshAssetEditor::StaticClass(), UTWContextAssetEditor::StaticClass()})
		EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_Transient)) << *Class->GetName();
	EXPECT_EQ(UTWStaticMeshAssetEditor::StaticClass()->GetMetaData(TEXT("ToolTip")),
			  TEXT("Native UAssetEditor lifecycle wrapper, as used by the engine's newer asset editors."));
	EXPECT_EQ(UTWContextDraftData::StaticClass()->GetMetaData(TEXT("ToolTip")),
			  TEXT("Undoable draft paint is isolated until Bake writes native collision and authoring metadata."));
}
