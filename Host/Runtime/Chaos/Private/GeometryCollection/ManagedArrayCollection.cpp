/*
 * Stores typed columns, each named within a group, and keeps the columns of a group at one common
 * length, the group's size. Adding or removing elements changes all columns of the group together,
 * and loading checks each column against the size read for its group. The collection owns the
 * array objects, while other code may hold references to them, as FGeometryCollection's members
 * do. Loading and copying therefore move existing arrays into the new list instead of replacing
 * them.
 */
#include "GeometryCollection/ManagedArrayCollection.h"

#include "Chaos/ChaosArchive.h"

// Type ids are stored in archives. An id without a case gives null, which Serialize reports as an
// error, so a new element type needs a case here as well as its id.
TUniquePtr<FManagedArrayBase> FManagedArrayBase::CreateOfType(uint8 TypeId)
{
	switch (TypeId)
	{
		case TManagedArrayType<int32>::Id:
			return MakeUnique<TManagedArray<int32>>();
		case TManagedArrayType<float>::Id:
			return MakeUnique<TManagedArray<float>>();
		case TManagedArrayType<bool>::Id:
			return MakeUnique<TManagedArray<bool>>();
		case TManagedArrayType<FVector3f>::Id:
			return MakeUnique<TManagedArray<FVector3f>>();
		case TManagedArrayType<FVector2f>::Id:
			return MakeUnique<TManagedArray<FVector2f>>();
		case TManagedArrayType<FIntVector>::Id:
			return MakeUnique<TManagedArray<FIntVector>>();
		case TManagedArrayType<FTransform3f>::Id:
			return MakeUnique<TManagedArray<FTransform3f>>();
		case TManagedArrayType<FString>::Id:
			return MakeUnique<TManagedArray<FString>>();
		case TManagedArrayType<FGuid>::Id:
			return MakeUnique<TManagedArray<FGuid>>();
		case TManagedArrayType<TSet<int32>>::Id:
			return MakeUnique<TManagedArray<TSet<int32>>>();
		case TManagedArrayType<Chaos::FImplicitObjectPtr>::Id:
			return MakeUnique<TManagedArray<Chaos::FImplicitObjectPtr>>();
		case TManagedArrayType<Chaos::FConvexPtr>::Id:
			return MakeUnique<TManagedArray<Chaos::FConvexPtr>>();
		default:
			return nullptr;
	}
}

int32 FManagedArrayCollection::FindGroup(const FName& Group) const
{
	for (int32 Index = 0; Index < Groups.Num(); ++Index)
		if (Groups[Index].Name == Group)
			return Index;
	return INDEX_NONE;
}

void FManagedArrayCollection::AddGroup(const FName& Group)
{
	// Adding a known group does nothing and keeps its size; AddElements and AddArray rely on this.
	if (!HasGroup(Group))
		Groups.Add(FGroupInfo{Group, 0});
}

TArray<FName> FManagedArrayCollection::GroupNames() const
{
	TArray<FName> Names;
	for (const FGroupInfo& Info : Groups)
		Names.Add(Info.Name);
	return Names;
}

int32 FManagedArrayCollection::NumElements(const FName& Group) const
{
	const int32 Index = FindGroup(Group);
	// An unknown group counts as empty. Where the difference matters, HasGroup must be asked too,
	// as operator== does.
	return Index == INDEX_NONE ? 0 : Groups[Index].Size;
}

int32 FManagedArrayCollection::AddElements(int32 NumberElements, const FName& Group)
{
	check(NumberElements >= 0);
	AddGroup(Group);
	// Taken only after AddGroup, which may move the entries of Groups when it adds one.
	FGroupInfo& Info = Groups[FindGroup(Group)];
	// With 5 elements present, adding 3 makes the size 8 and returns 5, the first new index.
	const int32 First = Info.Size;
	Info.Size += NumberElements;
	for (FAttributeEntry& Entry : Attributes)
		if (Entry.Group == Group)
			Entry.Array->Resize(Info.Size);
	return First;
}

void FManagedArrayCollection::RemoveElements(const FName& Group, const TArray<int32>& SortedDeletionList)
{
	const int32 GroupIndex = FindGroup(Group);
	check(GroupIndex != INDEX_NONE);
	// The list must be strictly ascending and in range: 1, 3, 4 passes, while 3, 1 or 2, 2 stops.
	// The whole list is checked before any column changes, and the size below is right only
	// without duplicates.
	for (int32 Index = 0; Index < SortedDeletionList.Num(); ++Index)
		check(SortedDeletionList[Index] >= 0 && SortedDeletionList[Index] < Groups[GroupIndex].Size &&
			  (Index == 0 || SortedDeletionList[Index - 1] < SortedDeletionList[Index]));
	for (FAttributeEntry& Entry : Attributes)
		if (Entry.Group == Group)
			Entry.Array->RemoveElements(SortedDeletionList);
	// Only this group's columns shrink. Indices into it that columns of other groups hold are not
	// renumbered here.
	Groups[GroupIndex].Size -= SortedDeletionList.Num();
}

FManagedArrayBase* FManagedArrayCollection::FindArray(const FName& Name, const FName& Group) const
{
	for (const FAttributeEntry& Entry : Attributes)
		if (Entry.Name == Name && Entry.Group == Group)
			return Entry.Array.Get();
	return nullptr;
}

FManagedArrayBase& FManagedArrayCollection::AddArray(const FName& Name, const FName& Group, TUniquePtr<FManagedArrayBase> Array)
{
	AddGroup(Group);
	Array->Resize(NumElements(Group));
	// Refers to the array object itself, not to its entry, so it stays valid when the pointer is
	// moved and when Attributes grows.
	FManagedArrayBase& Result = *Array;
	Attributes.Add(FAttributeEntry{Name, Group, MoveTemp(Array)});
	return Result;
}

void FManagedArrayCollection::RemoveAttribute(const FName& Name, const FName& Group)
{
	// Destroys the array, so a reference still bound to it must not be used afterwards.
	Attributes.RemoveAll([&](const FAttributeEntry& Entry) { return Entry.Name == Name && Entry.Group == Group; });
}

TArray<FName> FManagedArrayCollection::AttributeNames(const FName& Group) const
{
	TArray<FName> Names;
	for (const FAttributeEntry& Entry : Attributes)
		if (Entry.Group == Group)
			Names.Add(Entry.Name);
	return Names;
}

// Every attribute goes through one Chaos archive, so an implicit object shared between attributes (a convex hull
// that is also a child of an external-collision union) is written once and shared again when loaded.
void FManagedArrayCollection::Serialize(FArchive& InAr)
{
	// On destruction the wrapper passes its error on to InAr, so the early returns below report
	// failure too.
	Chaos::FChaosArchive Ar(InAr);
	int32 NumGroups = Groups.Num();
	Ar << NumGroups;
	if (Ar.IsLoading())
	{
		// Each group takes more than one byte, so a count above the archive's size is damage and
		// is refused before SetNum allocates.
		if (NumGroups < 0 || (Ar.TotalSize() > 0 && NumGroups > Ar.TotalSize()))
		{
			Ar.SetError();
			return;
		}
		Groups.SetNum(NumGroups);
	}
	for (FGroupInfo& Info : Groups)
	{
		Ar << Info.Name << Info.Size;
		if (Ar.IsLoading() && Info.Size < 0)
		{
			Ar.SetError();
			return;
		}
	}
	int32 NumAttributes = Attributes.Num();
	Ar << NumAttributes;
	if (!Ar.IsLoading())
	{
		for (FAttributeEntry& Entry : Attributes)
		{
			uint8 TypeId = Entry.Array->GetTypeId();
			// The type id precedes the data because the loader must pick or create the array
			// before it can read into it.
			Ar << Entry.Name << Entry.Group << TypeId;
			Entry.Array->Serialize(Ar);
		}
		return;
	}
	TArray<FAttributeEntry> Loaded;
	for (int32 Index = 0; Index < NumAttributes && !Ar.IsError(); ++Index)
	{
		FName Name, Group;
		uint8 TypeId = 0;
		Ar << Name << Group << TypeId;
		TUniquePtr<FManagedArrayBase> Array;
		for (FAttributeEntry& Entry : Attributes)
			if (Entry.Array && Entry.Name == Name && Entry.Group == Group && Entry.Array->GetTypeId() == TypeId)
				Array = MoveTemp(Entry.Array);
		if (!Array)
			Array = FManagedArrayBase::CreateOfType(TypeId);
		if (!Array)
		{
			Ar.SetError();
			// Leaves the loop but not the function: arrays already moved to Loaded still have to
			// be put back into Attributes.
			break;
		}
		Array->Serialize(Ar);
		// A column's length must equal the size read for its group; a group the archive did not
		// list counts as 0. The array is added to Loaded even on a mismatch, so references to it
		// stay valid, and the error then ends the loop.
		if (Array->Num() != NumElements(Group))
			Ar.SetError();
		Loaded.Add(FAttributeEntry{Name, Group, MoveTemp(Array)});
	}
	// Attributes the archive did not mention keep their objects, sized to their group.
	for (FAttributeEntry& Entry : Attributes)
		if (Entry.Array)
		{
			// Groups now holds the archive's list, which may lack this group; it is then added
			// with size 0 and the column becomes empty.
			AddGroup(Entry.Group);
			Entry.Array->Resize(NumElements(Entry.Group));
			Loaded.Add(MoveTemp(Entry));
		}
	Attributes = MoveTemp(Loaded);
}

bool FManagedArrayCollection::operator==(const FManagedArrayCollection& Other) const
{
	// With equal counts it is enough to look up each group and column of this side in the other by
	// name, so their order does not matter.
	if (Groups.Num() != Other.Groups.Num() || Attributes.Num() != Other.Attributes.Num())
		return false;
	for (const FGroupInfo& Info : Groups)
		if (Other.NumElements(Info.Name) != Info.Size || !Other.HasGroup(Info.Name))
			return false;
	for (const FAttributeEntry& Entry : Attributes)
	{
		const FManagedArrayBase* OtherArray = Other.FindArray(Entry.Name, Entry.Group);
		if (!OtherArray || !Entry.Array->Equals(*OtherArray))
			return false;
	}
	return true;
}

void FManagedArrayCollection::CopyFrom(const FManagedArrayCollection& Other)
{
	// Copying onto itself would move the arrays out of the list while it is being read.
	if (this == &Other)
		return;
	Groups = Other.Groups;
	TArray<FAttributeEntry> Copied;
	for (const FAttributeEntry& Source : Other.Attributes)
	{
		// The clone is used only when this collection has no column of the same name, group and
		// type; otherwise it is replaced by the existing array below.
		TUniquePtr<FManagedArrayBase> Copy = Source.Array->Clone();
		// Same-typed attributes are overwritten in place, so references bound to them stay valid.
		for (FAttributeEntry& Entry : Attributes)
			if (Entry.Array && Entry.Name == Source.Name && Entry.Group == Source.Group &&
				Entry.Array->GetTypeId() == Source.Array->GetTypeId())
			{
				Entry.Array->CopyValuesFrom(*Source.Array);
				Copy = MoveTemp(Entry.Array);
			}
		Copied.Add(FAttributeEntry{Source.Name, Source.Group, MoveTemp(Copy)});
	}
	// Columns that Other lacks survive the copy, resized to their group's new size. A copy can
	// thus hold more columns than its source and then compares unequal to it.
	for (FAttributeEntry& Entry : Attributes)
		if (Entry.Array)
		{
			AddGroup(Entry.Group);
			Entry.Array->Resize(NumElements(Entry.Group));
			Copied.Add(MoveTemp(Entry));
		}
	Attributes = MoveTemp(Copied);
}
