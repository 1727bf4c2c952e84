/*
 * Checks what undo clients learn when a transaction on a material is undone or redone. A recording
 * client registers itself with GEditor, is asked through MatchesContext whether a transaction
 * concerns it, and gets PostUndo or PostRedo if it says yes. The tests then compare the recorded
 * titles, events and calls. The undo buffer belongs to the shared GEditor, so each test resets it
 * first.
 */
#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "EditorUndoClient.h"
#include "Materials/Material.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
// Records what it was told; concerned with one object only.
class FRecordingUndoClient : public FEditorUndoClient
{
public:
	explicit FRecordingUndoClient(const UObject* InWatched) : Watched(InWatched) { GEditor->RegisterForUndo(this); }
	// The editor is given a plain this pointer, so the client has to unregister before its memory
	// goes.
	~FRecordingUndoClient() override { GEditor->UnregisterForUndo(this); }

	bool MatchesContext(const FTransactionContext& InContext,
						const TArray<TPair<UObject*, FTransactionObjectEvent>>& Objects) const override
	{
		// The title is noted before the match is decided, so a client that declines still shows
		// that it was asked.
		Titles.Add(InContext.Title.ToString());
		for (const TPair<UObject*, FTransactionObjectEvent>& Entry : Objects)
			if (Entry.Key == Watched)
			{
				Events.Add(Entry.Value);
				return true;
			}
		return false;
	}
	void PostUndo(bool bSuccess) override { Calls.Add(bSuccess ? TEXT("Undo") : TEXT("Undo failed")); }
	void PostRedo(bool bSuccess) override { Calls.Add(bSuccess ? TEXT("Redo") : TEXT("Redo failed")); }

	const UObject* Watched;
	// Mutable because the const MatchesContext fills both this and Events.
	mutable TArray<FString> Titles;
	mutable TArray<FTransactionObjectEvent> Events;
	TArray<FString> Calls;
};

UMaterial* NewTransactionalMaterial()
{
	return NewObject<UMaterial>(GetTransientPackage(), NAME_None, RF_Transactional);
}
} // namespace

TEST(UTransBuffer, ObjectEventsNameTheChangedPropertiesAndOnlyConcernedClientsAreTold)
{
	GEditor->ResetTransaction(FText::FromString(TEXT("test")));
	UMaterial* Edited = NewTransactionalMaterial();
	UMaterial* Other = NewTransactionalMaterial();
	FRecordingUndoClient EditedClient(Edited);
	FRecordingUndoClient OtherClient(Other);

	GEditor->BeginTransaction(FText::FromString(TEXT("Tint")));
	Edited->Modify();
	Edited->BaseColor = FLinearColor::Red;
	Edited->TwoSided = true;
	GEditor->EndTransaction();

	// Before the undo restores anything, the listener still sees the edited state.
	FLinearColor SeenBefore;
	UTransBuffer* Buffer = CastChecked<UTransBuffer>(GEditor->Trans);
	const FDelegateHandle Handle = Buffer->OnBeforeRedoUndo().AddLambda(
		[&](const FTransactionContext& Context)
		{
			EXPECT_EQ(Context.Title.ToString(), TEXT("Tint"));
			SeenBefore = Edited->BaseColor;
		});
	// The handler and the client checks below all run inside this call.
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(SeenBefore, FLinearColor::Red);
	EXPECT_NE(Edited->BaseColor, FLinearColor::Red);
	EXPECT_EQ(EditedClient.Calls, TArray<FString>({TEXT("Undo")}));
	EXPECT_TRUE(OtherClient.Calls.IsEmpty());
	EXPECT_EQ(OtherClient.Titles, TArray<FString>({TEXT("Tint")}));
	ASSERT_EQ(EditedClient.Events.Num(), 1);
	// The array comparison is order-sensitive, and the names do not follow the order of the edits:
	// BaseColor was assigned first but comes second.
	EXPECT_EQ(EditedClient.Events[0].GetChangedProperties(), TArray<FName>({TEXT("TwoSided"), TEXT("BaseColor")}));
	EXPECT_TRUE(EditedClient.Events[0].HasPropertyChanges());
	EXPECT_FALSE(EditedClient.Events[0].HasNonPropertyChanges());

	ASSERT_TRUE(GEditor->RedoTransaction());
	EXPECT_EQ(Edited->BaseColor, FLinearColor::Red);
	EXPECT_EQ(EditedClient.Calls, TArray<FString>({TEXT("Undo"), TEXT("Redo")}));
	// The handler refers to locals of this test, so it must not outlive them.
	Buffer->OnBeforeRedoUndo().Remove(Handle);

	// A failed undo reaches every client, without asking.
	GEditor->ResetTransaction(FText::FromString(TEXT("test")));
	// The reset emptied the buffer, so there is nothing to undo and the call returns false.
	// OtherClient had no calls until now, which leaves exactly one entry.
	EXPECT_FALSE(GEditor->UndoTransaction());
	EXPECT_EQ(OtherClient.Calls, TArray<FString>({TEXT("Undo failed")}));
}

TEST(UTransBuffer, AModifyWithoutAChangeReportsNoChangedProperty)
{
	GEditor->ResetTransaction(FText::FromString(TEXT("test")));
	UMaterial* Touched = NewTransactionalMaterial();
	FRecordingUndoClient Client(Touched);
	GEditor->BeginTransaction(FText::FromString(TEXT("Touch")));
	Touched->Modify();
	GEditor->EndTransaction();
	ASSERT_TRUE(GEditor->UndoTransaction());
	// Modify alone is enough to create a record and an event; only the event's change flags stay
	// false.
	ASSERT_EQ(Client.Events.Num(), 1);
	EXPECT_FALSE(Client.Events[0].HasPropertyChanges());
	EXPECT_FALSE(Client.Events[0].HasNonPropertyChanges());
	GEditor->ResetTransaction(FText::FromString(TEXT("test")));
}
