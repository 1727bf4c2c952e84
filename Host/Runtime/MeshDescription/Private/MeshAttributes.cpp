/*
 * Keeps the named attribute arrays of a mesh's elements. A set owns a list of typed arrays behind
 * a common base class, with one slot per element in each array, and passes resizing, resetting,
 * copying and saving on to all of them. Lookup goes by name and type id; the same id is written to
 * the archive so that CreateOfType can build the right array before its data is read.
 */
#include "MeshAttributes.h"

// These names are the lookup keys and are also written to saved data, so a renamed attribute no
// longer finds its stored values.
const FName MeshAttribute::Vertex::Position("Position");
const FName MeshAttribute::Triangle::Normal("Normal");

void FMeshAttributes::Register()
{
	MeshDescription.VertexAttributes().RegisterAttribute<FVector3f>(MeshAttribute::Vertex::Position, 1, FVector3f::ZeroVector,
																	EMeshAttributeFlags::Lerpable);
}

// Loading depends on this switch: a type without a case here can be saved but makes the load fail.
// The caller owns the new array; null means an unknown id.
TUniquePtr<FMeshAttributeArrayBase> FMeshAttributeArrayBase::CreateOfType(uint8 TypeId)
{
	switch (TypeId)
	{
		case TMeshAttributeType<FVector3f>::Id:
			return MakeUnique<TMeshAttributeArray<FVector3f>>();
		case TMeshAttributeType<FVector2f>::Id:
			return MakeUnique<TMeshAttributeArray<FVector2f>>();
		case TMeshAttributeType<FVector4f>::Id:
			return MakeUnique<TMeshAttributeArray<FVector4f>>();
		case TMeshAttributeType<float>::Id:
			return MakeUnique<TMeshAttributeArray<float>>();
		case TMeshAttributeType<int32>::Id:
			return MakeUnique<TMeshAttributeArray<int32>>();
		case TMeshAttributeType<bool>::Id:
			return MakeUnique<TMeshAttributeArray<bool>>();
		case TMeshAttributeType<FName>::Id:
			return MakeUnique<TMeshAttributeArray<FName>>();
		default:
			return nullptr;
	}
}

FAttributesSetBase::FAttributesSetBase(const FAttributesSetBase& Other)
{
	*this = Other;
}

FAttributesSetBase& FAttributesSetBase::operator=(const FAttributesSetBase& Other)
{
	// The arrays are cloned, so the two sets share no data. Without the self test, Reset would
	// destroy the arrays about to be copied.
	if (this != &Other)
	{
		Entries.Reset();
		for (const FEntry& Entry : Other.Entries)
			Entries.Add(FEntry{Entry.Name, Entry.Array->Clone()});
		NumElements = Other.NumElements;
	}
	return *this;
}

int32 FAttributesSetBase::FindIndex(const FName& Name) const
{
	for (int32 Index = 0; Index < Entries.Num(); ++Index)
		if (Entries[Index].Name == Name)
			return Index;
	return INDEX_NONE;
}

FMeshAttributeArrayBase* FAttributesSetBase::Register(const FName& Name, TUniquePtr<FMeshAttributeArrayBase> Array)
{
	// The raw pointer is taken before MoveTemp empties Array. Registering an existing name
	// destroys the old array, so pointers to it must not be used afterwards.
	FMeshAttributeArrayBase* Raw = Array.Get();
	if (const int32 Index = FindIndex(Name); Index != INDEX_NONE)
		Entries[Index].Array = MoveTemp(Array);
	else
		Entries.Add(FEntry{Name, MoveTemp(Array)});
	return Raw;
}

FMeshAttributeArrayBase* FAttributesSetBase::FindArray(const FName& Name, uint8 TypeId) const
{
	const int32 Index = FindIndex(Name);
	// A wrong type gives the same null as a missing name, so the caller can cast the result to the
	// array type it asked for.
	if (Index == INDEX_NONE || Entries[Index].Array->GetTypeId() != TypeId)
		return nullptr;
	return Entries[Index].Array.Get();
}

void FAttributesSetBase::UnregisterAttribute(const FName& Name)
{
	if (const int32 Index = FindIndex(Name); Index != INDEX_NONE)
		Entries.RemoveAt(Index);
}

void FAttributesSetBase::GetAttributeNames(TArray<FName>& OutNames) const
{
	OutNames.Reset();
	for (const FEntry& Entry : Entries)
		OutNames.Add(Entry.Name);
}

int32 FAttributesSetBase::GetAttributeChannelCount(const FName& Name) const
{
	const int32 Index = FindIndex(Name);
	return Index == INDEX_NONE ? 0 : Entries[Index].Array->GetNumChannels();
}

void FAttributesSetBase::SetNumElements(int32 InNumElements)
{
	// The count is kept apart from the arrays so that it is known even while no attribute is
	// registered.
	NumElements = InNumElements;
	for (FEntry& Entry : Entries)
		Entry.Array->SetNumElements(InNumElements);
}

void FAttributesSetBase::Reserve(int32 InNumElements)
{
	for (FEntry& Entry : Entries)
		Entry.Array->Reserve(InNumElements);
}

void FAttributesSetBase::ResetElement(int32 Index)
{
	for (FEntry& Entry : Entries)
		Entry.Array->ResetElement(Index);
}

void FAttributesSetBase::Serialize(FArchive& Ar)
{
	int32 NumEntries = Entries.Num();
	// The layout is the element count, the entry count, then for each entry its name, type id and
	// array data. The type id must precede the data, since it decides which array reads it.
	Ar << NumElements << NumEntries;
	if (Ar.IsLoading())
	{
		Entries.Reset();
		if (NumEntries < 0 || NumElements < 0)
		{
			Ar.SetError();
			return;
		}
		for (int32 Index = 0; Index < NumEntries && !Ar.IsError(); ++Index)
		{
			FName Name;
			uint8 TypeId = 0;
			Ar << Name << TypeId;
			TUniquePtr<FMeshAttributeArrayBase> Array = FMeshAttributeArrayBase::CreateOfType(TypeId);
			if (!Array)
			{
				Ar.SetError();
				return;
			}
			Array->Serialize(Ar);
			// An array of another length would break the rule of one shared length. The error ends
			// the loop, but entries read so far stay in the set, so the caller must check the
			// archive.
			if (Array->GetNumElements() != NumElements)
				Ar.SetError();
			Entries.Add(FEntry{Name, MoveTemp(Array)});
		}
		return;
	}
	for (FEntry& Entry : Entries)
	{
		uint8 TypeId = Entry.Array->GetTypeId();
		Ar << Entry.Name << TypeId;
		Entry.Array->Serialize(Ar);
	}
}

bool FAttributesSetBase::operator==(const FAttributesSetBase& Other) const
{
	if (NumElements != Other.NumElements || Entries.Num() != Other.Entries.Num())
		return false;
	for (const FEntry& Entry : Entries)
	{
		// Entries are matched by name, so the order of registration does not matter. With unique
		// names, as Register keeps them, equal counts make this one-way search enough.
		const int32 Index = Other.FindIndex(Entry.Name);
		if (Index == INDEX_NONE || !Entry.Array->Equals(*Other.Entries[Index].Array))
			return false;
	}
	return true;
}
