// FTWSkeletalCollisionService: the stateless character service behind bone regions, character generation, the
// selection actions and the skeletal scripting library. It reads a Skeletal Mesh's imported skin into one region per
// dominating bone, classifies bones by name or by bone rules, folds minor bones into the bodies above them, keeps the
// stored physics authoring of a Physics Asset and writes bone bodies.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWPhysicsAssetAuthoringData.h"
#include "Skeletal/TWBoneRule.h"
#include "Skeletal/TWCharacterCollisionSettings.h"
#include "Skeletal/TWCharacterRegion.h"
#include "Templates/Function.h"

class FReferenceSkeleton;
class UPhysicsAsset;
class USkeletalMesh;
struct FKAggregateGeom;
struct FTWBoneBodyUpdate;

// The limits one new joint gets: a cone (swings and twist in degrees, 0 locks the axis), a hinge that opens
// HingeRange degrees toward BendDirection and HingeBack degrees the other way, a fixed joint, or a cone that also
// slides SlideDistance cm each way along the bone.
struct FTWJointLimit
{
	ETWJointKind Kind = ETWJointKind::Cone;
	float Swing1 = 45.0f;
	float Swing2 = 45.0f;
	float Twist = 45.0f;
	float HingeRange = 140.0f;
	float HingeBack = 0.0f;
	float SlideDistance = 0.0f;
	ETWBendDirection BendDirection = ETWBendDirection::Auto;
};

class TARNWICKEDITOR_API FTWSkeletalCollisionService
{
public:
	// The metadata key of the stored authoring text and the name of the transient object it is read into.
	static const FName PhysicsAuthoringKey;
	static const FName PhysicsAuthoringObjectName;

	// Reads imported LOD `LOD` of Mesh into one region per dominating bone. Game thread. OutRegions is replaced only
	// on success; OutError is emptied first and holds the first failure's message.
	static bool ExtractImportedMesh(const USkeletalMesh* Mesh, FTWImportedSkeletalMesh& OutRegions, FString& OutError, int32 LOD,
									bool bSeparateTwistBones);

	// Entry i: the bone whose region receives the skin weight of bone i. Without bSeparateTwistBones, twist, limb
	// roll and corrective bones (and every descendant of a corrective bone) hand their weight up.
	static TArray<int32> GetWeightOwners(const FReferenceSkeleton& Skeleton, bool bSeparateTwistBones);

	// Lower-case name tokens: letters only, split where a capital follows a letter that is not one.
	static TArray<FString> TokenizeBoneName(const FString& BoneName);

	// Bone classification; any thread.
	static ETWJointRole ClassifyBone(FName BoneName);
	// The first rule whose non-empty pattern matches the whole name (* any run, ? one character, case ignored).
	static const FTWBoneRule* FindBoneRule(FName BoneName, TArrayView<const FTWBoneRule> Rules);
	static ETWJointRole GetBoneRole(FName BoneName, TArrayView<const FTWBoneRule> Rules);
	// True when more than 3 names classify as Shoulder, Elbow, Hip or Knee.
	static bool HasRecognizedLimbs(TArrayView<const FName> BoneNames);
	// Rules followed by those of the project's default skeleton profile (loaded when needed). Game thread.
	static TArray<FTWBoneRule> GatherBoneRules(TArrayView<const FTWBoneRule> Rules);
	// The limits of a new joint whose child bone has Role (the table JointLimit).
	static FTWJointLimit GetJointLimit(ETWJointRole Role);

	// Body regions: every bone that keeps its own region (locked, or passing the rules, the major-joint test and both
	// minimums) gathers its own triangles and those of the non-owners below it. Any thread. ShouldCancel may be
	// unbound. OutRegions is replaced only on success.
	static bool GenerateRegions(TArrayView<const int32> ParentIndices, const FTWImportedSkeletalMesh& Bones,
								const FTWCharacterCollisionSettings& Settings, TArray<FTWCharacterRegion>& OutRegions,
								FString& OutError, const TFunction<bool()>& ShouldCancel,
								TArrayView<const int32> LockedBoneIndices);
	// The same with the parents of Mesh's reference skeleton, no cancellation and no locked bones. Game thread.
	static bool GenerateRegions(const USkeletalMesh* Mesh, const FTWImportedSkeletalMesh& Bones,
								const FTWCharacterCollisionSettings& Settings, TArray<FTWCharacterRegion>& OutRegions,
								FString& OutError);
	// Appends SourceMesh (in Source's bone frame) to Target's mesh, in Target's bone frame.
	static void MergeIntoRegion(FTWCharacterRegion& Target, const FTWCharacterRegion& Source, const FTWMesh& SourceMesh);
	// Adds to each region the triangles that stored hulls of its bone claim from other regions. Game thread.
	static void ApplyStoredPaintToRegions(UPhysicsAsset* Asset, FTWImportedSkeletalMesh& Regions);

	// The transient authoring object read from Asset's stored text; null when Asset has none. Game thread.
	static UTWPhysicsAssetAuthoringData* LoadPhysicsAuthoring(UObject* Asset);
	// Writes Data back as Asset's stored text and remembers it on Data. Game thread.
	static void StorePhysicsAuthoring(UObject* Asset, UTWPhysicsAssetAuthoringData& Data);
	// True when a stored hull sits on a bone whose weight folding hands to another bone. Game thread.
	static bool HasStoredHull(UObject* Asset, const FReferenceSkeleton& Skeleton);
	// Removes the elements of AggGeom that a link attributes to BoneName (by name and kind); returns their number.
	static int32 RemoveGeneratedBoneElements(FKAggregateGeom& AggGeom, FName BoneName,
											 TArrayView<const FTWBoneElementLink> Links);

	// The bone body write. Each update's shapes replace the elements that the stored links attribute to its bone
	// (with bReplaceAll every element of the body; OutReplacedOtherCount counts those no link named). Bodies the
	// write creates get AngularDamping (a rule's own value when it is 0 or more; below 0 leaves the engine's) and their
	// rule's MassScale; with bCreateConstraints each created body is joined to the nearest body above it, limited by
	// its bone's rule or role (bLimitJointsByType) or 45 degrees on every axis. RetiredHullIds are stored hulls whose
	// bone no longer gets a region: they are marked stale. Records hulls, links and fingerprints in the stored
	// authoring. Game thread; marks what it changes modified; saves nothing.
	static bool WriteBoneBodies(USkeletalMesh* Mesh, UPhysicsAsset* Asset, const TArray<FTWBoneBodyUpdate>& Bodies,
								bool bCreateConstraints, bool bAssignToMesh, FString& OutError,
								TArrayView<const FTWBoneRule> Rules, bool bReplaceAll, int32& OutReplacedOtherCount,
								bool bLimitJointsByType, TArrayView<const FGuid> RetiredHullIds, float AngularDamping);
};
