#include "Editor/TransBuffer.h"

#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/UnrealType.h"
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

// The text of every reflected property of the object, in declaration order.
TArray<FString> PropertyTexts(UObject* Object)
{
	TArray<FString> Texts;
	for (FProperty* Property : Object->GetClass()->GetAllProperties())
	{
		FString& Text = Texts.AddDefaulted_GetRef();
		for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
		{
			Property->ExportText_InContainer(Index, Text, Object, nullptr, Object, 0);
			Text += TEXT(";");
		}
	}
	return Texts;
}

// What the object serializes after its reflected properties: the snapshot with the tagged-property prefix removed.
// A class that writes its own data first has no such prefix; its whole snapshot counts.
TArray<uint8> ExtraSnapshot(UObject* Object, const TArray<uint8>& Full)
{
	TArray<uint8> Tagged;
	{
		FTransactionWriter Writer(Tagged);
		Object->SerializeScriptProperties(Writer);
	}
	if (Tagged.Num() <= Full.Num() && FMemory::Memcmp(Tagged.GetData(), Full.GetData(), Tagged.Num()) == 0)
	{
		return TArray<uint8>(Full.GetData() + Tagged.Num(), Full.Num() - Tagged.Num());
	}
	return Full;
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
	Record.BeforeProperties = PropertyTexts(Object);
	Record.BeforeExtra = ExtraSnapshot(Object, Record.Before);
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
	{
		if (Record.Change)
		{
			ObjectEvents.Emplace(Record.Object,
								 FTransactionObjectEvent(ETransactionObjectEventType::UndoRedo, true, TArray<FName>()));
			continue;
		}
		Record.After = Snapshot(Record.Object);
		const TArray<FProperty*> Properties = Record.Object->GetClass()->GetAllProperties();
		const TArray<FString> AfterProperties = PropertyTexts(Record.Object);
		TArray<FName> Changed;
		for (int32 Index = 0; Index < Properties.Num(); ++Index)
			if (!Record.BeforeProperties.IsValidIndex(Index) || Record.BeforeProperties[Index] != AfterProperties[Index])
				Changed.Add(Properties[Index]->GetFName());
		const bool bExtraChanged = ExtraSnapshot(Record.Object, Record.After) != Record.BeforeExtra;
		Record.BeforeProperties.Empty();
		Record.BeforeExtra.Empty();
		ObjectEvents.Emplace(Record.Object,
							 FTransactionObjectEvent(ETransactionObjectEventType::UndoRedo, bExtraChanged, MoveTemp(Changed)));
	}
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
	// A listener may commit an edit it still holds open into a transaction of its own; the undo then reverts that one.
	BeforeRedoUndoDelegate.Broadcast(GetUndoContext());
	if (!CanUndo())
		return false;
	FTransaction* T = UndoBuffer[UndoBuffer.Num() - UndoCount - 1];
	const FTransactionContext Context{T->GetContext(), T->GetTitle()};
	T->Apply(true);
	++UndoCount;
	LastAppliedObjectEvents = T->GetObjectEvents();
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
	// A transaction that a listener commits here discards what was undone, so there may be nothing left to redo.
	BeforeRedoUndoDelegate.Broadcast(GetRedoContext());
	if (!CanRedo())
		return false;
	FTransaction* T = UndoBuffer[UndoBuffer.Num() - UndoCount];
	const FTransactionContext Context{T->GetContext(), T->GetTitle()};
	T->Apply(false);
	--UndoCount;
	LastAppliedObjectEvents = T->GetObjectEvents();
	OnRedo.Broadcast(Context, true);
	return true;
}

void UTransBuffer::Reset(const FText& Reason)
{
	UE_LOG(LogEditorTransaction, Log, TEXT("Transaction buffer reset: %s"), *Reason.ToString());
	for (FTransaction* T : UndoBuffer)
		delete T;
	UndoBuffer.Empty();
	UndoCount = 0;
	LastAppliedObjectEvents.Empty();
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
		UE_LOG(LogEditorTransaction, Warning, TEXT("A change for %s was dropped: no transaction is open."), *Object->GetName());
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
