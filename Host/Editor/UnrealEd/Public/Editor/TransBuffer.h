// UTransBuffer: the editor's undo buffer. A transaction records a snapshot of every object Modify()ed while it is
// open (the object's binary serialization, taken before the first change; object references are kept as indices into
// the record's own object list, which the buffer reports to garbage collection); ending it also snapshots the result,
// so undo restores the "before" states and redo the "after" states, calling PostEditUndo on each object. Which
// properties changed comes from comparing the bytes each property wrote before and after.
// A transaction may also hold command changes (StoreUndo), which undo reverts and redo applies again.
// Nested Begin/End pairs merge into the outermost transaction. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Misc/ITransaction.h"
#include "Misc/TransactionObjectEvent.h"
#include "UObject/GCObject.h"
#include "Delegates/Delegate.h"
#include "Internationalization/Text.h"

struct FTransactionContext
{
	FString Context;
	FText Title;
	bool IsValid() const { return !Title.IsEmpty() || !Context.IsEmpty(); }
};

class UNREALED_API FTransaction
{
public:
	FTransaction(const TCHAR* InContext, const FText& InTitle) : Context(InContext ? InContext : TEXT("")), Title(InTitle) {}
	const FText& GetTitle() const { return Title; }
	const FString& GetContext() const { return Context; }
	int32 GetRecordCount() const { return Records.Num(); }
	// Bytes the transaction holds: its snapshots, their object lists and what its command changes report.
	SIZE_T DataSize() const;
	bool ContainsObject(const UObject* Object) const;
	// Each recorded object with what the transaction changed in it (see FTransactionObjectEvent); empty until the
	// transaction is committed. Command changes are listed as non-property changes.
	const TArray<TPair<UObject*, FTransactionObjectEvent>>& GetObjectEvents() const { return ObjectEvents; }

private:
	friend class UTransBuffer;
public:
	// The bytes [Start, End) of a snapshot that one of the object's own reflected properties wrote.
	struct FPropertyRange
	{
		FProperty* Property = nullptr;
		int64 Start = 0;
		int64 End = 0;
	};

private:
	struct FRecord
	{
		UObject* Object = nullptr;
		TArray<uint8> Before;
		TArray<uint8> After;
		// The objects the snapshots refer to, by index; shared by Before and After.
		TArray<UObject*> ReferencedObjects;
		// Set for a command change; such a record has no snapshots.
		TUniquePtr<FChange> Change;
		// Where each reflected property of the object lies in Before, in declaration order.
		TArray<FPropertyRange> BeforeRanges;
	};
	bool Save(UObject* Object);
	void StoreChange(UObject* Object, TUniquePtr<FChange> Change);
	void Finish();
	// Restores Before (undo) or After (redo) in every recorded object, then runs PostEditUndo on each.
	void Apply(bool bUndo);
	FString Context;
	FText Title;
	TArray<FRecord> Records;
	TArray<TPair<UObject*, FTransactionObjectEvent>> ObjectEvents;
};

class UNREALED_API UTransBuffer : public ITransaction, public FGCObject
{
public:
	UTransBuffer();
	~UTransBuffer() override;

	// Opens a transaction (or joins the open one); returns the index the transaction will have in the queue.
	int32 Begin(const TCHAR* SessionContext, const FText& Description);
	// Closes one level; the outermost End commits the transaction (one with no recorded object is dropped).
	int32 End();
	// Restores every object recorded since Begin and drops the open transaction, whatever its nesting depth.
	void Cancel(int32 StartIndex = 0);
	bool Undo(bool bCanRedo = true);
	bool Redo();
	bool CanUndo(FText* Text = nullptr) const;
	bool CanRedo(FText* Text = nullptr) const;
	bool IsActive() const { return ActiveCount > 0; }
	// Empties the queue (the reason is logged).
	void Reset(const FText& Reason);

	// The transaction the next Undo (Redo) would apply; invalid when there is none.
	FTransactionContext GetUndoContext(bool bCheckWhetherUndoPossible = true) const;
	FTransactionContext GetRedoContext() const;
	int32 GetQueueLength() const { return UndoBuffer.Num(); }
	int32 GetUndoCount() const { return UndoCount; }
	const FTransaction* GetTransaction(int32 QueueIndex) const;

	bool SaveObject(UObject* Object) override;
	// Outside an open transaction the change is dropped with a warning, as a Modify outside one records nothing.
	void StoreUndo(UObject* Object, TUniquePtr<FChange> Change) override;

	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetReferencerName() const override { return TEXT("UTransBuffer"); }

	// (Title, bUndo) after every undo or redo.
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnUndo, const FTransactionContext&, bool);
	FOnUndo OnUndo;
	FOnUndo OnRedo;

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
