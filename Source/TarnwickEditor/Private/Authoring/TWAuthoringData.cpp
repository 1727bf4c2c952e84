#include "Authoring/TWAuthoringData.h"

#include "Authoring/TWAuthoringUpgrade.h"
#include "CoreGlobals.h"
#include "Engine/StaticMesh.h"
#include "Serialization/Archive.h"
#include "Templates/Casts.h"
#include "UObject/UObjectGlobals.h"

void UTWAuthoringData::PostInitProperties()
{
	Super::PostInitProperties();
	// The class default keeps the untagged version, so the current version differs from it and is always saved.
	if (!IsTemplate())
	{
		SchemaVersion = CurrentSchemaVersion;
	}
}

void UTWAuthoringData::Serialize(FArchive& Ar)
{
	// A file without the field must not read as the version that PostInitProperties gave the fresh object.
	if (Ar.IsLoading() && Ar.IsPersistent() && !Ar.IsTransacting() && !Ar.IsObjectReferenceCollector() &&
		!Ar.IsCountingMemory() && !IsTemplate())
	{
		SchemaVersion = UntaggedSchemaVersion;
	}
	Super::Serialize(Ar);
}

void UTWAuthoringData::PostLoad()
{
	Super::PostLoad();
	if (SchemaVersion >= CurrentSchemaVersion)
	{
		return;
	}
	// Untagged data is repaired too: it was saved by the same builds that wrote the older tagged versions.
	TW::RepairLegacyHulls(Hulls);
	TW::UpgradeHullsToSchema3(Hulls);
	SchemaVersion = CurrentSchemaVersion;
}

namespace TW
{
UTWAuthoringData* FindAuthoringData(UStaticMesh* Mesh)
{
	if (!Mesh)
	{
		return nullptr;
	}
	return Cast<UTWAuthoringData>(Mesh->GetAssetUserDataOfClass(UTWAuthoringData::StaticClass()));
}

UTWAuthoringData* FindOrAddAuthoringData(UStaticMesh* Mesh)
{
	ensure(IsInGameThread());
	if (!Mesh)
	{
		return nullptr;
	}
	if (UTWAuthoringData* Existing = FindAuthoringData(Mesh))
	{
		return Existing;
	}
	Mesh->Modify(true);
	UTWAuthoringData* Data = NewObject<UTWAuthoringData>(Mesh, NAME_None, RF_Transactional);
	Mesh->AddAssetUserData(Data);
	return Data;
}
} // namespace TW
