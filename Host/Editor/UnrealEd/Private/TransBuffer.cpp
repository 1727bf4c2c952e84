#include "Editor/TransBuffer.h"

#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "UObject/Object.h"
#include "Logging/LogMacros.h"

DEFINE_LOG_CATEGORY_STATIC(LogEditorTransaction, Log, All);

namespace
{
// Undo snapshots hold every reflected property (not only those that differ from the defaults).
class FTransactionWriter : public FMemoryWriter
{
public:
	explicit FTransactionWriter(TArray<uint8>& Bytes) : FMemoryWriter(Bytes) { bIsTransacting = true; }
};
class FTransactionReader : public FMemoryReader
{
public:
	explicit FTransactionReader(const TArray<uint8>& Bytes) : FMemoryReader(Bytes) { bIsTransacting = true; }
};

TArray<uint8> Snapshot(UObject* Object)
{
	TArray<uint8> Bytes;
	FTransactionWriter Writer(Bytes);
	Object->Serialize(Writer);
	return Bytes;
}
} // namespace

bool FTransaction::ContainsObject(const UObject* Object) const
{
	for (const FRecord& Record : Records)
		if (Record.Object == Object && !Record.Change)
			return true;
	return false;
}

bool FTransaction::Save(UObject* Object)
{
	if (ContainsObject(Object))
		return true;
	FRecord Record;
	Record.Object = Object;
	Record.Before = Snapshot(Object);
	Records.Add(MoveTemp(Record));
	return true;
}

void FTransaction::StoreChange(UObject* Object, TUniquePtr<FChange> Change)
{
	FRecord Record;
	Record.Object = Object;
	Record.Change = MoveTemp(Change);
	Records.Add(MoveTemp(Record));
}

void FTransaction::Finish()
{
	for (FRecord& Record : Records)
		if (!Record.Change)
			Record.After = Snapshot(Record.Object);
}

void FTransaction::Apply(bool bUndo)
{
	// Undo restores in reverse order of recording, redo in order.
	for (int32 I = 0; I < Records.Num(); ++I)
	{
		FRecord& Record = Records[bUndo ? Records.Num() - 1 - I : I];
		if (Record.Change)
		{
			// A change whose owner is gone (a tool that ended) has nothing left to act on.
			if (!Record.Change->HasExpired(Record.Object))
			{
				if (bUndo)
					Record.Change->Revert(Record.Object);
				else
					Record.Change->Apply(Record.Object);
			}
			continue;
		}
		FTransactionReader Reader(bUndo ? Record.Before : Record.After);
		Record.Object->Serialize(Reader);
	}
	for (FRecord& Record : Records)
		if (!Record.Change)
			Record.Object->PostEditUndo();
}

UTransBuffer::UTransBuffer() = default;

UTransBuffer::~UTransBuffer()
{
	if (GUndo == this)
		GUndo = nullptr;
	for (FTransaction* T : UndoBuffer)
		delete T;
	delete Pending;
}

int32 UTransBuffer::Begin(const TCHAR* SessionContext, const FText& Description)
{
	if (ActiveCount++ == 0)
	{
		Pending = new FTransaction(SessionContext, Description);
		GUndo = this;
	}
	return UndoBuffer.Num() - UndoCount;
}

int32 UTransBuffer::End()
{
	if (ActiveCount == 0)
		return INDEX_NONE;
	if (--ActiveCount > 0)
		return UndoBuffer.Num() - UndoCount;
	GUndo = nullptr;
	FTransaction* Done = Pending;
	Pending = nullptr;
	if (Done->GetRecordCount() == 0)
	{
		delete Done;
		return INDEX_NONE;
	}
	Done->Finish();
	// A new transaction discards everything that was undone.
	while (UndoCount > 0)
	{
		delete UndoBuffer.Pop();
		--UndoCount;
	}
	UndoBuffer.Add(Done);
	return UndoBuffer.Num() - 1;
}

void UTransBuffer::Cancel(int32 StartIndex)
{
	(void)StartIndex;
	if (ActiveCount == 0)
		return;
	ActiveCount = 0;
	GUndo = nullptr;
	FTransaction* Cancelled = Pending;
	Pending = nullptr;
	Cancelled->Apply(true);
	delete Cancelled;
}

bool UTransBuffer::CanUndo(FText* Text) const
{
	if (ActiveCount > 0)
	{
		if (Text)
			*Text = FText::FromString(TEXT("(Cannot undo while a transaction is pending)"));
		return false;
	}
	return UndoBuffer.Num() - UndoCount > 0;
}

bool UTransBuffer::CanRedo(FText* Text) const
{
	if (ActiveCount > 0)
	{
		if (Text)
			*Text = FText::FromString(TEXT("(Cannot redo while a transaction is pending)"));
		return false;
	}
	return UndoCount > 0;
}

bool UTransBuffer::Undo(bool bCanRedo)
{
	if (!CanUndo())
		return false;
	FTransaction* T = UndoBuffer[UndoBuffer.Num() - UndoCount - 1];
	T->Apply(true);
	++UndoCount;
	const FTransactionContext Context{T->GetContext(), T->GetTitle()};
	if (!bCanRedo)
	{
		delete UndoBuffer[UndoBuffer.Num() - UndoCount];
		UndoBuffer.RemoveAt(UndoBuffer.Num() - UndoCount);
		--UndoCount;
	}
	OnUndo.Broadcast(Context, true);
	return true;
}

bool UTransBuffer::Redo()
{
	if (!CanRedo())
		return false;
	FTransaction* T = UndoBuffer[UndoBuffer.Num() - UndoCount];
	T->Apply(false);
	--UndoCount;
	OnRedo.Broadcast(FTransactionContext{T->GetContext(), T->GetTitle()}, true);
	return true;
}

void UTransBuffer::Reset(const FText& Reason)
{
	UE_LOG(LogEditorTransaction, Log, TEXT("Transaction buffer reset: %s"), *Reason.ToString());
	for (FTransaction* T : UndoBuffer)
		delete T;
	UndoBuffer.Empty();
	UndoCount = 0;
}

FTransactionContext UTransBuffer::GetUndoContext(bool bCheckWhetherUndoPossible) const
{
	if ((bCheckWhetherUndoPossible && !CanUndo()) || UndoBuffer.Num() - UndoCount <= 0)
		return {};
	const FTransaction* T = UndoBuffer[UndoBuffer.Num() - UndoCount - 1];
	return {T->GetContext(), T->GetTitle()};
}

FTransactionContext UTransBuffer::GetRedoContext() const
{
	if (!CanRedo())
		return {};
	const FTransaction* T = UndoBuffer[UndoBuffer.Num() - UndoCount];
	return {T->GetContext(), T->GetTitle()};
}

const FTransaction* UTransBuffer::GetTransaction(int32 QueueIndex) const
{
	return UndoBuffer.IsValidIndex(QueueIndex) ? UndoBuffer[QueueIndex] : nullptr;
}

bool UTransBuffer::SaveObject(UObject* Object)
{
	return Pending && Object && Pending->Save(Object);
}

void UTransBuffer::StoreUndo(UObject* Object, TUniquePtr<FChange> Change)
{
	check(Object && Change);
	if (!Pending)
	{
		UE_LOG(LogEditorTransaction, Warning, TEXT("A change for %s was dropped: no transaction is open."),
			   *Object->GetName());
		return;
	}
	Pending->StoreChange(Object, MoveTemp(Change));
}

void UTransBuffer::AddReferencedObjects(FReferenceCollector& Collector)
{
	auto Report = [&](FTransaction* T)
	{
		for (FTransaction::FRecord& Record : T->Records)
			Collector.AddReferencedObject(Record.Object);
	};
	for (FTransaction* T : UndoBuffer)
		Report(T);
	if (Pending)
		Report(Pending);
}
