// FTWContextEditorLogic: the context editor's rules that need no editor: mirrored bone names and mirror planes,
// mirroring fitted shapes between bone frames, checking a Physics Asset target, converting and seeding the details
// proxies of generation, locking regions in a generation request and counting regions with edited paint. Stateless;
// game thread (it reads loaded assets). Failures come back as false with a text of the namespace
// "TarnwickContextLogic"; nothing is logged.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWCollectionCollisionSettings.h"
#include "Authoring/TWHullDef.h"
#include "Authoring/TWShape.h"
#include "Containers/Map.h"
#include "Containers/Set.h"
#include "Skeletal/TWCharacterCollisionSettings.h"
#include "Templates/Function.h"
#include "UObject/SoftObjectPtr.h"

class UPhysicsAsset;
class USkeletalMesh;
class UTWCharacterGenerationSettings;
class UTWCollectionGenerationSettings;
class UTWSkeletonProfile;
struct FKAggregateGeom;
struct FTWContextGenerationRequest;

// A reflection plane. Valid for mirroring when |1 - |Normal|^2| < 0.01; an invalid plane leaves points unchanged.
struct FTWMirrorPlane
{
	FVector Origin = FVector::ZeroVector;
	FVector Normal = FVector::ZeroVector;

	bool IsValid() const;
	// p - 2((p - Origin) . Normal) Normal.
	FVector MirrorPoint(const FVector& Point) const;
	// d - 2(d . Normal) Normal.
	FVector MirrorDirection(const FVector& Direction) const;
};

// Where GatherMirrorSourceShapes found its shapes.
enum class ETWMirrorShapeSource : uint8
{
	None = 0,
	PreviewShapes = 1,
	Geometry = 2,
};

class TARNWICKEDITOR_API FTWContextEditorLogic
{
public:
	// The one bone of BoneNames whose name is BoneName with one "left"/"right" word (any case) or one separated l/r
	// letter swapped; None when no candidate is a bone of the list, or when two candidates name different bones.
	static FName GetMirroredBoneName(FName BoneName, TArrayView<const FName> BoneNames);

	// The plane halfway between two bone positions, its normal pointing from Second toward First. False (and a zeroed
	// plane) when a coordinate is not finite or the positions are closer than 0.01 cm.
	static bool ComputeMirrorPlane(const FVector& First, const FVector& Second, FTWMirrorPlane& OutPlane, FString& OutError);

	// Source, given in SourceFrame, reflected across Plane (component space) and expressed in TargetFrame. Boxes stay
	// right-handed; capsules keep their axis as local Z; convex vertices are baked into an identity transform. False
	// for an invalid plane, an unfitted or empty shape, or a result that is not finite; OutShape may then be partly
	// written.
	static bool MirrorShape(const FTWShape& Source, const FTransform& SourceFrame, const FTransform& TargetFrame,
							const FTWMirrorPlane& Plane, FTWShape& OutShape, FString& OutError);

	// The preview shapes when there are any, else the shapes of Geometry; either pointer may be null. OutShapes is
	// left unchanged when neither gives a shape.
	static ETWMirrorShapeSource GatherMirrorSourceShapes(const TArray<FTWShape>* PreviewShapes, const FKAggregateGeom* Geometry,
														 TArray<FTWShape>& OutShapes);

	// Whether Asset may receive Mesh's collision: every body names a bone of Mesh's reference skeleton and its stored
	// authoring (if any) has a known schema and belongs to Mesh. A null Asset passes (a new one is created).
	static bool ValidatePhysicsTarget(const USkeletalMesh* Mesh, UPhysicsAsset* Asset, FString& OutError);

	// The chosen skeleton profile, loaded when it is not in memory: null for an empty reference; false with
	// "The Skeleton Profile <path> could not be loaded." when the reference names nothing that loads as a profile.
	static bool LoadSkeletonProfile(const TSoftObjectPtr<UTWSkeletonProfile>& Profile, UTWSkeletonProfile*& OutProfile,
									FString& OutError);

	// The proxy's values as generation settings, made safe to generate with: LOD at least 0, MinimumDominantTriangles
	// at least 1, a MinimumBoneSize that is not finite or not positive becomes 0, an Auto Decompose limb type becomes
	// Capsule and an Auto Decompose torso and head type Convex. BoneRules are the proxy's rules followed by those of
	// its skeleton profile, which is loaded when needed. False when that profile cannot be loaded (generation must not
	// run without the rules the user chose); OutSettings then holds everything else.
	static bool ToCharacterSettings(const UTWCharacterGenerationSettings& Proxy, FTWCharacterCollisionSettings& OutSettings,
									FString& OutError);
	// Type, Fit and Decomposition of the proxy; no transform indices.
	static FTWCollectionCollisionSettings ToCollectionSettings(const UTWCollectionGenerationSettings& Proxy);

	// Fit MaxVertices from the plug-in settings.
	static void SeedCharacterSettings(UTWCharacterGenerationSettings& Proxy);
	// The Balanced decomposition with the plug-in's default backend and vertex cap; Fit MaxVertices from the settings.
	static void SeedCollectionSettings(UTWCollectionGenerationSettings& Proxy);

	// Marks the hulls of the locked regions locked so that generation keeps them: the piece hulls of a collection
	// request, or the "Auto_<bone>" stored hull of each locked bone of a character request (added when missing).
	static void LockRegionsInRequest(FTWContextGenerationRequest& Request, const TSet<int32>& LockedRegionIds);

	// The hulls whose painted set differs from their region's current source triangle ids. RegionTriangles gives a
	// region's ids, or null when the region does not exist (that hull is not counted).
	static int32 CountRegionsWithEditedPaint(const TMap<int32, FTWHullDef>& Hulls,
											 const TFunctionRef<const TArray<int32>*(int32 RegionId)>& RegionTriangles);
};
