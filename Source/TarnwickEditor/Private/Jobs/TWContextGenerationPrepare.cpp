/*
 * Turns live assets into a generation request: validates them, copies out regions or pieces with
 * their stored hulls, and writes text records of the asset state into SnapshotKey. The records are
 * appended in a fixed order, so two keys can be compared as plain text, and a change to that order
 * or format makes older keys differ. Both prepare functions return at the first problem and may
 * leave the request partly filled, so its contents count only after they return true.
 */
#include "Jobs/TWContextGenerationPrepare.h"

#include "CoreGlobals.h"
#include "Templates/Casts.h"
#include "UObject/UObjectGlobals.h"
#include "Engine/SkeletalMesh.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "JsonObjectConverter.h"
#include "Misc/Crc.h"
#include "PhysicsAssetUtils.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "ReferenceSkeleton.h"
#include "Skeletal/TWSkeletalCollisionService.h"

namespace
{
// Writes the count beside the checksum: an empty array gives "|0:0", and three values give "|3:"
// followed by their CRC. MemCrc32 takes a length in bytes, hence the multiplication by the element
// size.
void AppendArrayRecord(FString& Key, const TArray<int32>& Values)
{
	const uint32 Crc = Values.IsEmpty() ? 0u : FCrc::MemCrc32(Values.GetData(), Values.Num() * int32(sizeof(int32)));
	Key += FString::Printf(TEXT("|%d:%u"), Values.Num(), Crc);
}

FString GuidText(const FGuid& Guid)
{
	return Guid.ToString(EGuidFormats::Digits);
}
} // namespace

void TW::AppendMeshFingerprint(FString& InOutKey, const FTWMesh& Mesh, const FTransform& Transform)
{
	const FTWMeshFingerprint Fingerprint = TW::MakeMeshFingerprint(Mesh);
	InOutKey += FString::Printf(TEXT("|%d:%d:%u:%u:%s"), Fingerprint.VertexCount, Fingerprint.TriangleCount,
								Fingerprint.VertexHash, Fingerprint.TopologyHash, *Transform.ToString());
	// These arrays get records of their own, so a change of one material slot or polygroup shows
	// in the key even when the geometry is the same.
	AppendArrayRecord(InOutKey, Mesh.MaterialSlots);
	AppendArrayRecord(InOutKey, Mesh.Polygroups);
	AppendArrayRecord(InOutKey, Mesh.UVIslands);
	AppendArrayRecord(InOutKey, Mesh.SourceTriangleIds);
}

bool TW::SnapshotAuthoringState(FString& InOutKey, const UObject* Authoring, FString& OutError)
{
	if (!Authoring)
	{
		InOutKey += TEXT("|NoAuthoring");
		return true;
	}
	FString Json;
	// After the two property filters (none required, transient ones skipped) come the indent, no
	// export callback and no pretty printing.
	if (!FJsonObjectConverter::UStructToJsonObjectString(Authoring->GetClass(), Authoring, Json, 0, CPF_Transient, 0, nullptr,
														 false))
	{
		OutError = TEXT("Authoring state could not be snapshotted.");
		return false;
	}
	InOutKey += TEXT("|") + Json;
	return true;
}

bool TW::PrepareCharacterGeneration(USkeletalMesh* Mesh, UPhysicsAsset* Target, const FTWCharacterCollisionSettings& Settings,
									FTWContextGenerationRequest& OutRequest, FString& OutError)
{
	check(IsInGameThread());
	OutError.Reset();
	OutRequest = FTWContextGenerationRequest();
	// A character body takes exactly one fitted shape per bone in the worker, so the decomposing
	// type is refused for torso and limbs alike.
	if (!IsValid(Mesh) || Settings.TorsoAndHeadType == ETWHullType::AutoDecompose ||
		Settings.LimbType == ETWHullType::AutoDecompose)
	{
		OutError = TEXT("A valid Skeletal Mesh and single-shape character fit types are required.");
		return false;
	}
	// Checked before the mesh is extracted, so a project that forbids constraints gets its answer
	// without that work.
	if (Settings.bCreateConstraints && !FPhysicsAssetUtils::CanCreateConstraints())
	{
		OutError = TEXT("Creation of Physics Constraints is restricted in this project.");
		return false;
	}
	OutRequest.bSkeletal = true;
	OutRequest.CharacterSettings = Settings;
	// Must follow the copy of the settings, which would otherwise overwrite the gathered rules
	// with the caller's.
	OutRequest.CharacterSettings.BoneRules = FTWSkeletalCollisionService::GatherBoneRules(Settings.BoneRules);
	if (!FTWSkeletalCollisionService::ExtractImportedMesh(Mesh, OutRequest.Regions, OutError, Settings.LOD,
														  Settings.bSeparateTwistBones))
	{
		return false;
	}
	const FReferenceSkeleton& Skeleton = Mesh->GetRefSkeleton();
	FString& Key = OutRequest.SnapshotKey;
	for (int32 Bone = 0; Bone < Skeleton.GetNum(); ++Bone)
	{
		// Entry i belongs to bone i, since the worker looks up parents by bone index. Name, parent
		// and reference pose all enter the key, so a renamed, reparented or moved bone changes it.
		OutRequest.ParentIndices.Add(Skeleton.GetParentIndex(Bone));
		Key += FString::Printf(TEXT("|%s:%d:%s"), *Skeleton.GetBoneName(Bone).ToString(), Skeleton.GetParentIndex(Bone),
							   *Skeleton.GetRefBonePose()[Bone].ToString());
	}
	for (const FTWCharacterRegion& Region : OutRequest.Regions)
	{
		AppendMeshFingerprint(Key, Region.Mesh, Region.Transform);
	}

	const UTWPhysicsAssetAuthoringData* Authoring = Target ? FTWSkeletalCollisionService::LoadPhysicsAuthoring(Target) : nullptr;
	// Schema 3 is the newest one accepted. An unset source mesh passes; a set one is compared by
	// path, which needs no loading.
	if (Authoring && (Authoring->SchemaVersion > 3 ||
					  (!Authoring->SourceMesh.IsNull() && Authoring->SourceMesh.ToSoftObjectPath() != FSoftObjectPath(Mesh))))
	{
		OutError = TEXT("Physics authoring data belongs to another mesh or a newer schema.");
		return false;
	}
	if (Authoring)
	{
		OutRequest.StoredHulls = Authoring->Hulls;
	}
	// Also called when Authoring is null, so the key tells missing authoring data from data that
	// holds no hulls.
	if (!SnapshotAuthoringState(Key, Authoring, OutError))
	{
		return false;
	}
	const UPhysicsAsset* Assigned = Mesh->GetPhysicsAsset();
	Key += TEXT("|Physics:") + (Target ? Target->GetPathName() : FString(TEXT("None")));
	// Recorded apart from the target, so assigning another Physics Asset to the mesh changes the
	// key even if Target stays the same.
	Key += TEXT("|Assigned:") + (Assigned ? Assigned->GetPathName() : FString(TEXT("None")));
	if (!Target)
	{
		return true;
	}
	for (const USkeletalBodySetup* Body : Target->SkeletalBodySetups)
	{
		// One null, unnamed or unknown body is enough to refuse the whole target.
		if (!Body || Body->BoneName.IsNone() || Skeleton.FindBoneIndex(Body->BoneName) == INDEX_NONE)
		{
			OutError = TEXT("Physics Asset bodies are incompatible with this reference skeleton.");
			return false;
		}
		Key += TEXT("|") + Body->BoneName.ToString() + GuidText(Body->BodySetupGuid);
	}
	Key += FString::Printf(TEXT("|Constraints:%d"), Target->ConstraintSetup.Num());
	return true;
}

bool TW::PrepareCollectionGeneration(UGeometryCollection* Collection, const FTWCollectionCollisionSettings& Settings,
									 const TArray<FTWCollectionPieceOverride>& Overrides, FTWContextGenerationRequest& OutRequest,
									 FString& OutError)
{
	check(IsInGameThread());
	OutError.Reset();
	OutRequest = FTWContextGenerationRequest();
	if (!IsValid(Collection) || !Collection->GetGeometryCollection())
	{
		OutError = TEXT("A valid Geometry Collection is required.");
		return false;
	}
	OutRequest.CollectionSettings = Settings;
	OutRequest.PieceOverrides = Overrides;
	const FGeometryCollection& Data = *Collection->GetGeometryCollection();
	if (!TW::ExtractGeometryCollectionPieces(Data, Settings.TransformIndices, OutRequest.Pieces, OutError))
	{
		return false;
	}
	const TManagedArray<FGuid>* PieceIds = Data.FindAttribute<FGuid>(TEXT("TWPieceId"), FGeometryCollection::TransformGroup);
	const UTWCollectionAuthoringData* Authoring =
		Cast<UTWCollectionAuthoringData>(Collection->GetAssetUserDataOfClass(UTWCollectionAuthoringData::StaticClass()));
	if (Authoring && Authoring->SchemaVersion > 1)
	{
		OutError = TEXT("Collection authoring data was saved by a newer schema.");
		return false;
	}
	FString& Key = OutRequest.SnapshotKey;
	Key = GuidText(Collection->GetStateGuid());
	if (!SnapshotAuthoringState(Key, Authoring, OutError))
	{
		return false;
	}
	TSet<int32> Used;
	for (const FTWCollectionPiece& Piece : OutRequest.Pieces)
	{
		// Without the attribute, or with an index outside it, the id stays a default FGuid, which
		// is invalid. The stored hull is then not looked up, and only overrides without an id of
		// their own can match, by transform index.
		const FGuid PieceId = PieceIds && Piece.TransformIndex >= 0 && Piece.TransformIndex < PieceIds->Num()
								  ? (*PieceIds)[Piece.TransformIndex]
								  : FGuid();
		const FTWHullDef* Stored = Authoring && PieceId.IsValid() ? Authoring->PieceHulls.Find(PieceId) : nullptr;
		// The stored hull is the starting point, so its id, its lock and its collision flags
		// survive. Name, type, fit and decomposition are then set anew from the piece and the
		// current settings.
		FTWHullDef Hull = Stored ? *Stored : FTWHullDef();
		Hull.Name = FName(*FString::Printf(TEXT("Piece_%d"), Piece.TransformIndex));
		Hull.Type = Settings.Type;
		Hull.Fit = Settings.Fit;
		Hull.Decomposition = Settings.Decomposition;
		// The loop does not stop at a match: if two overrides fit the same piece, the later one
		// wins and both count as used.
		for (int32 Index = 0; Index < Overrides.Num(); ++Index)
		{
			const FTWCollectionPieceOverride& Override = Overrides[Index];
			// A valid id decides alone, and the transform index counts only for an override
			// without one. An override with an id therefore still finds its piece after the piece
			// moved from index 4 to index 7.
			const bool bMatches =
				Override.PieceId.IsValid() ? Override.PieceId == PieceId : Override.TransformIndex == Piece.TransformIndex;
			if (!bMatches)
			{
				continue;
			}
			Hull.Type = Override.Type;
			Hull.Fit = Override.Fit;
			Hull.Decomposition = Override.Decomposition;
			Used.Add(Index);
		}
		OutRequest.PieceHulls.Add(MoveTemp(Hull));
		Key += FString::Printf(TEXT("|Piece:%d:%s"), Piece.TransformIndex, *GuidText(PieceId));
		AppendMeshFingerprint(Key, Piece.Mesh, Piece.Transform);
	}
	// Used is a set of override indices, so an override is counted once however many pieces it
	// matched. With three overrides of which two matched, 2 < 3 refuses the request instead of
	// silently dropping the third.
	if (Used.Num() < Overrides.Num())
	{
		OutError = TEXT("A recipe override no longer matches a selected piece; update it after fracture/reimport.");
		return false;
	}
	return true;
}
