// UTWAuthoringData: the painted hull definitions of a Static Mesh, kept with the mesh as editor-only asset user data so
// they are saved, duplicated and undone with it and survive reimports. Schema: objects created by this build are at
// CurrentSchemaVersion; data saved without a version loads as UntaggedSchemaVersion; PostLoad upgrades every older
// version in place. Data from a newer build (SchemaVersion above CurrentSchemaVersion) is left exactly as loaded: it is
// never upgraded or remapped here, and the editors treat it as read-only. Game thread only, like every UObject here.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWBakedElementLink.h"
#include "Authoring/TWHullDef.h"
#include "Authoring/TWMeshFingerprint.h"
#include "Engine/AssetUserData.h"
#include "TWAuthoringData.generated.h"

struct FTWMesh;
class UStaticMesh;

// Non-destructive definitions. The object and all authoring fields are editor-only.
UCLASS(EditInlineNew, DefaultToInstanced)
class TARNWICKEDITOR_API UTWAuthoringData : public UAssetUserData
{
	GENERATED_BODY()

public:
	static constexpr int32 CurrentSchemaVersion = 3;
	static constexpr int32 UntaggedSchemaVersion = 2;

	// New objects (not the class default or an archetype) start at CurrentSchemaVersion.
	void PostInitProperties() override;
	// Persistent loads preset UntaggedSchemaVersion, so data saved before the field existed reads as that version.
	void Serialize(FArchive& Ar) override;
	// Repairs and upgrades data below CurrentSchemaVersion; does not mark the object modified.
	void PostLoad() override;

	// Data written by a newer build: read-only to every editor of this build.
	bool IsFromNewerSchema() const { return SchemaVersion > CurrentSchemaVersion; }

	// Re-targets every hull's paint to Mesh after a source change: by sample position and normal once the data was
	// matched to a mesh (within DistanceTolerance [cm] and MaxNormalAngleDegrees), by source triangle id before that.
	// Paint that finds no triangle is kept and counted; more than a tenth unmatched makes a hull stale and keeps its
	// previous paint. An unchanged mesh (same fingerprint) returns at once. Opens one undoable "Remap Collision Paint"
	// transaction only when some hull's paint changed and the object is transactional. False with a message (and nothing changed) for newer-schema data,
	// an invalid mesh, or a tolerance that is not positive and finite or an angle that is not finite. Game thread.
	bool RemapPaint(const FTWMesh& Mesh, FString& OutError, double DistanceTolerance, double MaxNormalAngleDegrees);

#if WITH_EDITORONLY_DATA
	// The hull definitions of the mesh, in display and bake order.
	UPROPERTY(EditAnywhere, Category = "Collision", meta = (TitleProperty = "Name"))
	TArray<FTWHullDef> Hulls;

	// Fingerprint of the source mesh that the hulls were last matched to.
	UPROPERTY()
	FTWMeshFingerprint SourceFingerprint;

	// SourceFingerprint holds a real fingerprint.
	UPROPERTY()
	bool bHasSourceFingerprint = false;

	// New objects are set to CurrentSchemaVersion in PostInitProperties; the class default stays UntaggedSchemaVersion.
	UPROPERTY()
	int32 SchemaVersion = UntaggedSchemaVersion;

	// Which hull produced which baked element of the mesh's simple collision.
	UPROPERTY()
	TArray<FTWBakedElementLink> BakedLinks;
#endif
};

namespace TW
{
// The authoring data attached to Mesh, or null (also for a null mesh). Never creates.
TARNWICKEDITOR_API UTWAuthoringData* FindAuthoringData(UStaticMesh* Mesh);
// The attached data, created (transactional, schema current) and attached when missing; null only for a null mesh.
// Marks the mesh modified so the addition joins the caller's open transaction. Game thread.
TARNWICKEDITOR_API UTWAuthoringData* FindOrAddAuthoringData(UStaticMesh* Mesh);
} // namespace TW
