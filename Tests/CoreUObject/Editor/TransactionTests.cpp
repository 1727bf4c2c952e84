/*
 * Tests editor undo and redo by changing assets inside transactions and comparing them with copies
 * taken before and after. Modify has to come before the change, because it takes the snapshot that
 * undo returns to. The tests share the global GEditor and its transaction queue, so the fixture
 * resets the history before and after each test.
 */
#include "ReflectionTestTypes.h"
#include "Editor.h"
#include "EditorUndoClient.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
struct FTransactionTest : testing::Test
{
	void SetUp() override { GEditor->ResetTransaction(FText::FromString(TEXT("Test"))); }
	void TearDown() override { GEditor->ResetTransaction(FText::FromString(TEXT("Test"))); }

	static UTestAsset* MakeAsset()
	{
		// RF_Transactional lets Modify record the asset; an asset created without the flag is
		// refused in the nesting test.
		UTestAsset* Asset = NewObject<UTestAsset>(GetTransientPackage(), NAME_None, RF_Transactional);
		Asset->Hulls.AddDefaulted();
		Asset->Hulls[0].Name = TEXT("First");
		Asset->Hulls[0].Weights.Add(1, 0.5f);
		return Asset;
	}
	static bool SameHulls(const TArray<FTestHull>& A, const TArray<FTestHull>& B)
	{
		if (A.Num() != B.Num())
			return false;
		// Elements are compared by position through the struct's reflection data, so the same
		// hulls in another order count as different.
		for (int32 I = 0; I < A.Num(); ++I)
			if (!FTestHull::StaticStruct()->CompareScriptStruct(&A[I], &B[I]))
				return false;
		return true;
	}
};

class FCountingClient : public FSelfRegisteringEditorUndoClient
{
public:
	int32 Undos = 0;
	int32 Redos = 0;
	// bSuccess adds 1 or 0, so a failed undo is not counted.
	void PostUndo(bool bSuccess) override { Undos += bSuccess; }
	void PostRedo(bool bSuccess) override { Redos += bSuccess; }
};
} // namespace

TEST_F(FTransactionTest, UndoAndRedoRestoreExactStates)
{
	UTestAsset* Asset = MakeAsset();
	const TArray<FTestHull> Before = Asset->Hulls;
	// The client registers itself on construction, so it must exist before the first undo to be
	// told about it.
	FCountingClient Client;
	{
		FScopedTransaction Transaction(FText::FromString(TEXT("Add Collision Hull")));
		Asset->Modify();
		Asset->Hulls.AddDefaulted();
		Asset->Hulls[1].Triangles = {3, 4};
		Asset->Hulls[0].Weights.Add(2, 1.0f);
		Asset->SchemaVersion = 11;
	}
	// Copied once the transaction has closed, this is the state that redo must bring back.
	const TArray<FTestHull> After = Asset->Hulls;
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), 1);
	EXPECT_EQ(GEditor->Trans->GetUndoContext().Title.ToString(), TEXT("Add Collision Hull"));

	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_TRUE(SameHulls(Asset->Hulls, Before));
	// MakeAsset does not set SchemaVersion, so 3 is the value the asset was constructed with.
	EXPECT_EQ(Asset->SchemaVersion, 3);
	EXPECT_EQ(Asset->PostEditUndoCount, 1);
	EXPECT_EQ(Client.Undos, 1);
	EXPECT_FALSE(GEditor->Trans->GetUndoContext().IsValid());
	EXPECT_EQ(GEditor->Trans->GetRedoContext().Title.ToString(), TEXT("Add Collision Hull"));
	EXPECT_FALSE(GEditor->UndoTransaction());

	ASSERT_TRUE(GEditor->RedoTransaction());
	EXPECT_TRUE(SameHulls(Asset->Hulls, After));
	EXPECT_EQ(Asset->SchemaVersion, 11);
	// The asset's counter rises on redo as well as on undo, while the client counts the two
	// separately.
	EXPECT_EQ(Asset->PostEditUndoCount, 2);
	EXPECT_EQ(Client.Redos, 1);
	EXPECT_FALSE(GEditor->RedoTransaction());

	// A new transaction after an undo drops the redo history.
	ASSERT_TRUE(GEditor->UndoTransaction());
	{
		FScopedTransaction Transaction(FText::FromString(TEXT("Rename Hull")));
		Asset->Modify();
		Asset->Hulls[0].Name = TEXT("Renamed");
	}
	// The undone entry was replaced, not kept beside the new one, so the length stays at 1.
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), 1);
	EXPECT_FALSE(GEditor->Trans->CanRedo());
}

TEST_F(FTransactionTest, CancelRollsBackAndNestedTransactionsMerge)
{
	UTestAsset* Asset = MakeAsset();
	const TArray<FTestHull> Before = Asset->Hulls;
	{
		FScopedTransaction Transaction(FText::FromString(TEXT("Paint Collision Triangles")));
		Asset->Modify();
		Asset->Hulls[0].Triangles = {1, 2, 3};
		// Cancel restores the snapshot at once, and the end of the scope then adds nothing to the
		// queue.
		Transaction.Cancel();
		EXPECT_FALSE(Transaction.IsOutstanding());
	}
	EXPECT_TRUE(SameHulls(Asset->Hulls, Before));
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), 0);

	UTestAsset* Second = MakeAsset();
	UTestAsset* NotTransactional = NewObject<UTestAsset>();
	// Opened by hand, so it needs the matching EndTransaction below. Inner joins this transaction,
	// and closing Inner leaves it active.
	GEditor->BeginTransaction(FText::FromString(TEXT("Merge Collision Hulls")));
	Asset->Modify();
	Asset->Hulls[0].Name = TEXT("Outer");
	{
		FScopedTransaction Inner(FText::FromString(TEXT("Inner")));
		EXPECT_TRUE(GEditor->IsTransactionActive());
		Second->Modify();
		Second->Hulls.Empty();
		Asset->Modify(); // recorded once: the first snapshot is what undo restores
		Asset->Hulls[0].Name = TEXT("Inner");
		EXPECT_FALSE(NotTransactional->Modify());
	}
	EXPECT_TRUE(GEditor->IsTransactionActive());
	GEditor->EndTransaction();
	EXPECT_FALSE(GEditor->IsTransactionActive());
	ASSERT_EQ(GEditor->Trans->GetQueueLength(), 1);
	EXPECT_EQ(GEditor->Trans->GetTransaction(0)->GetTitle().ToString(), TEXT("Merge Collision Hulls"));
	// Asset and Second have one record each, although Modify was called on them three times in
	// total.
	EXPECT_EQ(GEditor->Trans->GetTransaction(0)->GetRecordCount(), 2);
	EXPECT_FALSE(GEditor->Trans->GetTransaction(0)->ContainsObject(NotTransactional));
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_TRUE(SameHulls(Asset->Hulls, Before));
	// Before was copied from Asset, but MakeAsset fills each asset the same way, so it serves for
	// Second too.
	EXPECT_TRUE(SameHulls(Second->Hulls, Before));

	// A transaction that records nothing leaves no entry.
	{
		FScopedTransaction Empty(FText::FromString(TEXT("Nothing")));
	}
	// The one entry is the merged transaction, which has been undone but still sits in the queue.
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), 1);
}
