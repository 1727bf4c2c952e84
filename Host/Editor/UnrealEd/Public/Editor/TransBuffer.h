// UTransBuffer: the editor's undo buffer. A transaction records a snapshot of every object Modify()ed while it is
// open (the object's binary serialization, taken before the first change; object references are kept as indices into
// the record's own object list, which the buffer reports to garbage collection); ending it also snapshots the result,
// so undo restores the "before" states and redo the "after" states, calling PostEditUndo on each object. Which
// properties changed comes from comparing the bytes each property wrote before and after.
// A transaction may also hold command changes (StoreUndo), which undo reverts and redo applies again.
// Nested Begin/End pairs merge into the outermost transaction. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Editor/Transactor.h"
#include "Internationalization/Text.h"
#include "Misc/TransactionObjectEvent.h"
#include "TransBuffer.generated.h"

UCLASS(Transient, MinimalAPI)
class UTransBuffer : public UTransactor
{
	GENERATED_BODY()

public:
	UTransBuffer();
	~UTransBuffer() override;

	int32 Begin(const TCHAR* SessionContext, const FText& Description) override;
	int32 End() override;
	void Cancel(int32 StartIndex = 0) override;
	void Reset(const FText& Reason) override;
	bool Undo(bool bCanRedo = true) override;
	bool Redo() override;
	bool CanUndo(FText* Text = nullptr) const override;
	bool CanRedo(FText* Text = nullptr) const override;
	bool IsActive() const override { return ActiveCount > 0; }

	FTransactionContext GetUndoContext(bool bCheckWhetherUndoPossible = true) const override;
	FTransactionContext GetRedoContext() const override;
	int32 GetQueueLength() const override { return UndoBuffer.Num(); }
	int32 GetUndoCount() const override { return UndoCount; }
	const FTransaction* GetTransaction(int32 QueueIndex) const override;

	// Reports the objects every transaction recorded, and those its snapshots refer to.
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	// Raised with the transaction's context right before an undo or redo restores anything.
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnTransactorBeforeRedoUndo, const FTransactionContext&);
	FOnTransactorBeforeRedoUndo& OnBeforeRedoUndo() { return BeforeRedoUndoDelegate; }

	// The object events of the transaction the last successful Undo or Redo applied (empty before the first).
	const TArray<TPair<UObject*, FTransactionObjectEvent>>& GetLastAppliedObjectEvents() const { return LastAppliedObjectEvents; }

private:
	TArray<FTransaction*> UndoBuffer;
	FTransaction* Pending = nullptr;
	int32 ActiveCount = 0;
	int32 UndoCount = 0; // transactions at the end of the queue that have been undone
	FOnTransactorBeforeRedoUndo BeforeRedoUndoDelegate;
	TArray<TPair<UObject*, FTransactionObjectEvent>> LastAppliedObjectEvents;
};
