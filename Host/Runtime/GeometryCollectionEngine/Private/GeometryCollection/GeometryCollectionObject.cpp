/*
 * Keeps a shared collection with a GUID that is renewed when the setter replaces it or
 * InvalidateCollection is called, and stores it in the asset as a nested byte archive.
 */
#include "GeometryCollection/GeometryCollectionObject.h"

#include "Engine/AssetUserDataArray.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"

UGeometryCollection::UGeometryCollection() : StateGuid(FGuid::NewGuid()), GeometryCollection(MakeShared<FGeometryCollection>()) {}

void UGeometryCollection::SetGeometryCollection(TSharedPtr<FGeometryCollection> InGeometryCollection)
{
	check(InGeometryCollection);
	GeometryCollection = MoveTemp(InGeometryCollection);
	InvalidateCollection();
}

void UGeometryCollection::InvalidateCollection()
{
	StateGuid = FGuid::NewGuid();
}

TW_IMPLEMENT_ASSET_USER_DATA(UGeometryCollection)

// The collection travels as bytes in CollectionBulkData only while the archive runs (see UStaticMesh::Serialize).
void UGeometryCollection::Serialize(FArchive& Ar)
{
	if (Ar.IsSaving())
	{
		CollectionBulkData.Reset();
		FMemoryWriter Writer(CollectionBulkData, Ar.IsPersistent());
		GeometryCollection->Serialize(Writer);
	}
	// Must sit between the two steps: it writes out the bytes filled above, or fills them for the
	// read below.
	Super::Serialize(Ar);
	if (Ar.IsLoading() && CollectionBulkData.Num())
	{
		// Reading into a fresh object means a failed read leaves the current collection in place.
		TSharedPtr<FGeometryCollection> Loaded = MakeShared<FGeometryCollection>();
		FMemoryReader Reader(CollectionBulkData, Ar.IsPersistent());
		Loaded->Serialize(Reader);
		if (Reader.IsError())
			Ar.SetError();
		else
			GeometryCollection = Loaded;
	}
	CollectionBulkData.Reset();
}
