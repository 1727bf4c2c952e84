#include "Editor.h"
#include "Misc/Change.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
// Adds Step to a counter; expires when told to.
class FCounterChange : public FCommandChange
{
public:
	FCounterChange(int32& InCounter, int32 InStep, const bool& bInExpired)
		: Counter(InCounter), Step(InStep), bExpired(bInExpired)
	{
	}
	void Apply(UObject* /*Object*/) override { Counter += Step; }
	void Revert(UObject* /*Object*/) override { Counter -= Step; }
	bool HasExpired(UObject* /*Object*/) const override { return bExpired; }
	FString ToString() const override { return TEXT("Counter"); }

private:
	int32& Counter;
	int32 Step;
	const bool& bExpired;
};
} // namespace

TEST(UTransBuffer, CommandChangesRevertOnUndoApplyOnRedoAndExpiredOnesAreSkipped)
{
	GEditor->ResetTransaction(FText::FromString(TEXT("test")));
	UObject* Target = GetTransientPackage();
	int32 Counter = 0;
	bool bExpired = false;

	// The caller has applied the edits; the records only have to undo and redo them.
	Counter = 3;
	GEditor->BeginTransaction(FText::FromString(TEXT("Two steps")));
	ASSERT_NE(GUndo, nullptr);
	GUndo->StoreUndo(Target, MakeUnique<FCounterChange>(Counter, 1, bExpired));
	GUndo->StoreUndo(Target, MakeUnique<FCounterChange>(Counter, 2, bExpired));
	GEditor->EndTransaction();
	EXPECT_EQ(GEditor->Trans->GetUndoContext().Title.ToString(), TEXT("Two steps"));

	EXPECT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Counter, 0);
	EXPECT_TRUE(GEditor->RedoTransaction());
	EXPECT_EQ(Counter, 3);

	bExpired = true;
	EXPECT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Counter, 3);

	// Outside a transaction there is nothing to record into.
	EXPECT_EQ(GUndo, nullptr);
}
