// UTransactor: the editor's undo buffer as the editor engine holds it (GEditor->Trans), and FTransaction, one undo step
// in it. The buffer itself is UTransBuffer; what only it offers (its undo and redo events) is reached by casting.
#pragma once

#include "CoreMinimal.h"
#include "Misc/ITransaction.h"
#include "Misc/TransactionObjectEvent.h"
#include "UObject/Object.h"
#include "Transactor.generated.h"

// GUndo while it is open: Modify and StoreUndo record into it.
class UNREALED_API FTransaction : public ITransaction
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

	bool SaveObject(UObject* Object) override;
	void StoreUndo(UObject* Object, TUniquePtr<FChange> Change) override;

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
	void Finish();
	// Restores Before (undo) or After (redo) in every recorded object, then runs PostEditUndo on each.
	void Apply(bool bUndo);
	FString Context;
	FText Title;
	TArray<FRecord> Records;
	TArray<TPair<UObject*, FTransactionObjectEvent>> ObjectEvents;
};

UCLASS(Abstract, Transient, MinimalAPI)
class UTransactor : public UObject
{
	GENERATED_BODY()

public:
	// Opens a transaction (or joins the open one); returns the index the transaction will have in the queue.
	virtual int32 Begin(const TCHAR* /*SessionContext*/, const FText& /*Description*/)
		PURE_VIRTUAL(UTransactor::Begin, return 0;);
	// Closes one level; the outermost End commits the transaction (one with no recorded object is dropped).
	virtual int32 End() PURE_VIRTUAL(UTransactor::End, return 0;);
	// Restores every object recorded since Begin and drops the open transaction, whatever its nesting depth.
	virtual void Cancel(int32 /*StartIndex*/ = 0) PURE_VIRTUAL(UTransactor::Cancel, );
	// Empties the queue (the reason is logged).
	virtual void Reset(const FText& /*Reason*/) PURE_VIRTUAL(UTransactor::Reset, );
	virtual bool Undo(bool /*bCanRedo*/ = true) PURE_VIRTUAL(UTransactor::Undo, return false;);
	virtual bool Redo() PURE_VIRTUAL(UTransactor::Redo, return false;);
	virtual bool CanUndo(FText* /*Text*/ = nullptr) const PURE_VIRTUAL(UTransactor::CanUndo, return false;);
	virtual bool CanRedo(FText* /*Text*/ = nullptr) const PURE_VIRTUAL(UTransactor::CanRedo, return false;);
	virtual bool IsActive() const PURE_VIRTUAL(UTransactor::IsActive, return false;);

	// The transaction the next Undo (Redo) would apply; invalid when there is none.
	virtual FTransactionContext GetUndoContext(bool /*bCheckWhetherUndoPossible*/ = true) const
		PURE_VIRTUAL(UTransactor::GetUndoContext, return FTransactionContext(););
	virtual FTransactionContext GetRedoContext() const PURE_VIRTUAL(UTransactor::GetRedoContext, return FTransactionContext(););
	virtual int32 GetQueueLength() const PURE_VIRTUAL(UTransactor::GetQueueLength, return 0;);
	// Transactions at the end of the queue that have been undone.
	virtual int32 GetUndoCount() const PURE_VIRTUAL(UTransactor::GetUndoCount, return 0;);
	virtual const FTransaction* GetTransaction(int32 /*QueueIndex*/) const
		PURE_VIRTUAL(UTransactor::GetTransaction, return nullptr;);
};
