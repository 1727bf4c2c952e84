/*
 * Keeps the undo history as a list of transactions, whose records hold either an object's
 * snapshots or a custom change. The outermost Begin opens a pending transaction and points GUndo
 * at it so that edits can be recorded; the matching End takes the after snapshots and appends it
 * to UndoBuffer. UndoCount says how many entries at the end of the list are undone, so undo and
 * redo normally move that count and leave the entries in place. Snapshots store object references
 * as indices into a list that AddReferencedObjects reports to the garbage collector.
 */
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
// Writes an object's snapshot: object references as indices into the record's object list, and the byte range of
// each of the object's own reflected properties (those inside its script serialization, at the outermost level).
class FTransactionWriter : public FMemoryWriter
{
public:
	FTransactionWriter(TArray<uint8>& Bytes, const UObject* InOwner, TArray<UObject*>& InReferences,
					   TArray<FTransaction::FPropertyRange>& OutRanges)
		: FMemoryWriter(Bytes), Owner(InOwner), References(InReferences), Ranges(OutRanges)
	{
		bIsTransacting = true;
		// Starts from the references already listed, so the after snapshot reuses the numbers of
		// the before snapshot and both can be read with one list.
		for (int32 Index = 0; Index < References.Num(); ++Index)
			ReferenceIndices.Add(References[Index], Index);
	}
	using FMemoryWriter::operator<<;
	FArchive& operator<<(UObject*& Object) override
	{
		// A null reference is written as INDEX_NONE, which the reader turns back into null.
		int32 Index = INDEX_NONE;
		if (Object)
		{
			if (const int32* Known = ReferenceIndices.Find(Object))
				Index = *Known;
			else
			{
				Index = References.Add(Object);
				ReferenceIndices.Add(Object, Index);
			}
		}
		*this << Index;
		return *this;
	}
	void MarkScriptSerializationStart(const UObject* Object) override
	{
		// Another object serialized along the way marks its own start and end, which must not
		// count for the owner.
		if (Object == Owner)
			++OwnerScriptDepth;
	}
	void MarkScriptSerializationEnd(const UObject* Object) override
	{
		if (Object == Owner)
			--OwnerScriptDepth;
	}
	void PushSerializedProperty(FProperty* Property, const bool) override
	{
		// Members of a struct arrive at depth 1 or more and so fall inside the outer property's
		// range. The range starts out empty; the matching pop sets its end.
		if (OwnerScriptDepth == 1 && PropertyDepth == 0)
			Ranges.Add({Property, Tell(), Tell()});
		// Counted even when no range was opened, so that pushes and pops stay balanced.
		++PropertyDepth;
	}
	void PopSerializedProperty(FProperty*, const bool) override
	{
		--PropertyDepth;
		if (OwnerScriptDepth == 1 && PropertyDepth == 0 && !Ranges.IsEmpty())
			Ranges.Last().End = Tell();
	}

private:
	const UObject* Owner;
	TArray<UObject*>& References;
	TMap<UObject*, int32> ReferenceIndices;
	TArray<FTransaction::FPropertyRange>& Ranges;
	int32 OwnerScriptDepth = 0;
	int32 PropertyDepth = 0;
};

class FTransactionReader : public FMemoryReader
{
public:
	FTransactionReader(const TArray<uint8>& Bytes, const TArray<UObject*>& InReferences)
		: FMemoryReader(Bytes), References(InReferences)
	{
		bIsTransacting = true;
	}
	using FMemoryReader::operator<<;
	FArchive& operator<<(UObject*& Object) override
	{
		int32 Index = INDEX_NONE;
		*this << Index;
		Object = References.IsValidIndex(Index) ? References[Index] : nullptr;
		// INDEX_NONE is a valid null; any other index outside the list means the data does not
		// match it.
		if (Index != INDEX_NONE && !References.IsValidIndex(Index))
			SetError();
		return *this;
	}

private:
	const TArray<UObject*>& References;
};

TArray<uint8> Snapshot(UObject* Object, TArray<UObject*>& References, TArray<FTransaction::FPropertyRange>& OutRanges)
{
	TArray<uint8> Bytes;
	FTransactionWriter Writer(Bytes, Object, References, OutRanges);
	Object->Serialize(Writer);
	return Bytes;
}

bool SameBytes(const TArray<uint8>& A, int64 AStart, int64 AEnd, const TArray<uint8>& B, int64 BStart, int64 BEnd)
{
	// Lengths are compared first, and two empty ranges are equal without any bytes being read.
	return AEnd - AStart == BEnd - BStart &&
		   (AEnd == AStart || FMemory::Memcmp(A.GetData() + AStart, B.GetData() + BStart, size_t(AEnd - AStart)) == 0);
}

// Whether the bytes outside the reflected properties' ranges (what the object serializes besides them) differ.
bool ExtraBytesDiffer(const TArray<uint8>& Before, const TArray<FTransaction::FPropertyRange>& BeforeRanges,
					  const TArray<uint8>& After, const TArray<FTransaction::FPropertyRange>& AfterRanges)
{
	// Ranges 4-8 and 8-20 in 24 bytes give the gaps 0-4, 8-8 and 20-24. Empty gaps are kept, so n
	// ranges yield n + 1 gaps that can be compared by position.
	const auto Gaps = [](const TArray<uint8>& Bytes, const TArray<FTransaction::FPropertyRange>& Ranges)
	{
		TArray<TPair<int64, int64>> Out;
		int64 Cursor = 0;
		for (const FTransaction::FPropertyRange& Range : Ranges)
		{
			Out.Emplace(Cursor, Range.Start);
			Cursor = Range.End;
		}
		Out.Emplace(Cursor, int64(Bytes.Num()));
		return Out;
	};
	const TArray<TPair<int64, int64>> BeforeGaps = Gaps(Before, BeforeRanges);
	const TArray<TPair<int64, int64>> AfterGaps = Gaps(After, AfterRanges);
	// A different number of serialized properties leaves no gaps to pair up, so it counts as a
	// difference.
	if (BeforeGaps.Num() != AfterGaps.Num())
		return true;
	for (int32 Index = 0; Index < BeforeGaps.Num(); ++Index)
		if (!SameBytes(Before, BeforeGaps[Index].Key, BeforeGaps[Index].Value, After, AfterGaps[Index].Key,
					   AfterGaps[Index].Value))
			return true;
	return false;
}
} // namespace

SIZE_T FTransaction::DataSize() const
{
	SIZE_T Size = 0;
	for (const FRecord& Record : Records)
	{
		// Finish empties BeforeRanges, so that term adds nothing for a finished transaction.
		Size += SIZE_T(Record.Before.Num()) + SIZE_T(Record.After.Num()) + Record.ReferencedObjects.Num() * sizeof(UObject*) +
				Record.BeforeRanges.Num() * sizeof(FPropertyRange);
		if (Record.Change)
			Size += Record.Change->GetSize();
	}
	return Size;
}

bool FTransaction::ContainsObject(const UObject* Object) const
{
	// A record with a custom change holds no snapshot, so it must not stop SaveObject from taking
	// one.
	for (const FRecord& Record : Records)
		if (Record.Object == Object && !Record.Change)
			return true;
	return false;
}

bool FTransaction::SaveObject(UObject* Object)
{
	if (!Object)
		return false;
	// The first snapshot shows the object before the transaction's edits; a second would capture
	// it half edited.
	if (ContainsObject(Object))
		return true;
	FRecord Record;
	Record.Object = Object;
	Record.Before = Snapshot(Object, Record.ReferencedObjects, Record.BeforeRanges);
	Records.Add(MoveTemp(Record));
	return true;
}

void FTransaction::StoreUndo(UObject* Object, TUniquePtr<FChange> Change)
{
	check(Object && Change);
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
			// A custom change cannot be compared by property, so the event names none and flags a
			// change outside them.
			ObjectEvents.Emplace(Record.Object,
								 FTransactionObjectEvent(ETransactionObjectEventType::UndoRedo, true, TArray<FName>()));
			continue;
		}
		TArray<FPropertyRange> AfterRanges;
		// Sharing the before snapshot's reference list makes equal references produce equal bytes.
		Record.After = Snapshot(Record.Object, Record.ReferencedObjects, AfterRanges);
		TMap<FProperty*, int32> BeforeIndex;
		for (int32 Index = 0; Index < Record.BeforeRanges.Num(); ++Index)
			BeforeIndex.Add(Record.BeforeRanges[Index].Property, Index);
		TArray<FName> Changed;
		for (const FPropertyRange& After : AfterRanges)
		{
			const int32* Index = BeforeIndex.Find(After.Property);
			// A property that was absent before counts as changed. Each side uses its own offsets,
			// since a property that grew shifts those after it.
			if (!Index || !SameBytes(Record.Before, Record.BeforeRanges[*Index].Start, Record.BeforeRanges[*Index].End,
									 Record.After, After.Start, After.End))
				Changed.Add(After.Property->GetFName());
		}
		const bool bExtraChanged = ExtraBytesDiffer(Record.Before, Record.BeforeRanges, Record.After, AfterRanges);
		// The ranges served only this comparison; undo and redo read the whole snapshots.
		Record.BeforeRanges.Empty();
		ObjectEvents.Emplace(Record.Object,
							 FTransactionObjectEvent(ETransactionObjectEventType::UndoRedo, bExtraChanged, MoveTemp(Changed)));
	}
}

void FTransaction::Apply(bool bUndo)
{
	// Undo restores in reverse order of recording, redo in order.
	for (int32 I = 0; I < Records.Num(); ++I)
	{
		// With 3 records, undo visits 2, 1, 0 and redo 0, 1, 2.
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
		FTransactionReader Reader(bUndo ? Record.Before : Record.After, Record.ReferencedObjects);
		Record.Object->Serialize(Reader);
	}
	// A second pass, so that PostEditUndo runs once every record has been restored and no object
	// sees another's stale state.
	for (FRecord& Record : Records)
		if (!Record.Change)
			Record.Object->PostEditUndo();
}

UTransBuffer::UTransBuffer() = default;

UTransBuffer::~UTransBuffer()
{
	// GUndo is cleared only if it points to this buffer's transaction.
	if (Pending && GUndo == Pending)
		GUndo = nullptr;
	for (FTransaction* T : UndoBuffer)
		delete T;
	delete Pending;
}

int32 UTransBuffer::Begin(const TCHAR* SessionContext, const FText& Description)
{
	// Nested calls only raise the count, so the outermost context and description name the whole
	// step.
	if (ActiveCount++ == 0)
	{
		Pending = new FTransaction(SessionContext, Description);
		GUndo = Pending;
	}
	// The index the pending transaction will get: with 5 entries and 2 undone it is 3, because End
	// first drops those 2.
	return UndoBuffer.Num() - UndoCount;
}

int32 UTransBuffer::End()
{
	if (ActiveCount == 0)
		return INDEX_NONE;
	if (--ActiveCount > 0)
		return UndoBuffer.Num() - UndoCount;
	// Cleared before Finish, so nothing that runs there can add records to the list being walked.
	GUndo = nullptr;
	FTransaction* Done = Pending;
	Pending = nullptr;
	// An empty transaction leaves the history alone, and what was undone can still be redone.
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
	// Cancels all nesting levels at once; the End calls of outer callers then find nothing open
	// and return INDEX_NONE.
	ActiveCount = 0;
	GUndo = nullptr;
	FTransaction* Cancelled = Pending;
	Pending = nullptr;
	// Undoing needs only the before snapshots, so this works although Finish has not run.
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
	// With 5 entries and 2 undone, the next to undo is at index 2, the last one still applied.
	FTransaction* T = UndoBuffer[UndoBuffer.Num() - UndoCount - 1];
	T->Apply(true);
	++UndoCount;
	// Taken before the transaction may be deleted below.
	LastAppliedObjectEvents = T->GetObjectEvents();
	if (!bCanRedo)
	{
		// UndoCount has already gone up, so this index is the entry just undone: 5 - 3 = 2 in the
		// same example.
		delete UndoBuffer[UndoBuffer.Num() - UndoCount];
		UndoBuffer.RemoveAt(UndoBuffer.Num() - UndoCount);
		--UndoCount;
	}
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
	// The oldest undone entry is redone first: with 5 entries and 2 undone, that is index 3.
	FTransaction* T = UndoBuffer[UndoBuffer.Num() - UndoCount];
	T->Apply(false);
	--UndoCount;
	LastAppliedObjectEvents = T->GetObjectEvents();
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
	// Passing false allows a look at the next undo step while a transaction is pending; an empty
	// history still gives an empty context.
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
	// The index runs over the whole list, undone entries included.
	return UndoBuffer.IsValidIndex(QueueIndex) ? UndoBuffer[QueueIndex] : nullptr;
}

void UTransBuffer::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UTransBuffer* This = static_cast<UTransBuffer*>(InThis);
	auto Report = [&](FTransaction* T)
	{
		for (FTransaction::FRecord& Record : T->Records)
		{
			// Transactions are plain C++ objects that the collector cannot see into, so without
			// this their objects could be destroyed while a record still points to them.
			Collector.AddReferencedObject(Record.Object);
			for (UObject*& Referenced : Record.ReferencedObjects)
				Collector.AddReferencedObject(Referenced);
		}
	};
	for (FTransaction* T : This->UndoBuffer)
		Report(T);
	// The pending transaction is not in UndoBuffer until End, so it is reported separately.
	if (This->Pending)
		Report(This->Pending);
	Super::AddReferencedObjects(InThis, Collector);
}
