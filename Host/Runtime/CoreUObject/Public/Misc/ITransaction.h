// ITransaction: the undo buffer's recording interface. GUndo is the open transaction (null when none), set by the
// editor's transaction buffer; UObject::Modify records into it.
#pragma once

#include "CoreMinimal.h"
#include "Internationalization/Text.h"
#include "Misc/Change.h"
#include "Templates/UniquePtr.h"

class UObject;

// What an undo step is called: the editor or tool that recorded it and the title its Undo menu entry shows.
struct FTransactionContext
{
	FString Context;
	FText Title;
	bool IsValid() const { return !Title.IsEmpty() || !Context.IsEmpty(); }
};

class COREUOBJECT_API ITransaction
{
public:
	virtual ~ITransaction() = default;
	// Snapshots Object (once per transaction) so undo can restore it. Returns whether it was recorded.
	virtual bool SaveObject(UObject* Object) = 0;
	// Records Change (not null) for Object (not null): undo reverts it, redo applies it again, in recording order
	// with the snapshots of the same transaction.
	virtual void StoreUndo(UObject* Object, TUniquePtr<FChange> Change) = 0;
};

extern COREUOBJECT_API ITransaction* GUndo;
