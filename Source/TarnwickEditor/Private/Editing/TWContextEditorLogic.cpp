/*
 * Logic for mirroring collision shapes between paired bones, checking a Physics Asset against a
 * mesh, turning edited settings into generation settings, and locking or comparing painted
 * regions. Mirroring runs in steps: a bone's partner is found by name, a plane is laid halfway
 * between two positions, and a shape is reflected across it from one bone's frame into the
 * other's. The functions keep no state between calls; those that can fail return false with a
 * localized message in OutError.
 */
#include "Editing/TWContextEditorLogic.h"

#include "Core/Bake/TWShapeConversion.h"
#include "Core/Generation/TWQualityPresets.h"
#include "Editor/TWContextSettings.h"
#include "Engine/SkeletalMesh.h"
#include "Internationalization/Text.h"
#include "Jobs/TWContextGeneration.h"
#include "Math/Matrix.h"
#include "Math/UnrealMathUtility.h"
#include "Misc/Char.h"
#include "PhysicsEngine/AggregateGeom.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "PhysicsEngine/SkeletalBodySetup.h"
#include "Settings/TWSettings.h"
#include "Skeletal/TWSkeletalCollisionService.h"
#include "Skeletal/TWSkeletonProfile.h"
#include "Templates/Casts.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/UObjectGlobals.h"

#define LOCTEXT_NAMESPACE "TarnwickContextLogic"

namespace
{
// Generation fits one shape per bone; a decomposition per bone is never what character setup means.
ETWHullType ReplaceAutoDecompose(ETWHullType Type, ETWHullType Replacement)
{
	return Type == ETWHullType::AutoDecompose ? Replacement : Type;
}

bool IsNameSeparator(TCHAR Char)
{
	return Char == ' ' || Char == '-' || Char == '.' || Char == '_';
}

// Word in the letter case of the text it replaces: all upper, all lower, or capitalised.
FString MatchCase(const FString& Occurrence, const TCHAR* Word)
{
	const FString Lower = FString(Word).ToLower();
	// "LEFT" gives "RIGHT" and "left" gives "right"; any mixed case, "Left" or "lEFT" alike, ends
	// up as "Right".
	if (Occurrence == Occurrence.ToUpper())
	{
		return Lower.ToUpper();
	}
	if (Occurrence == Occurrence.ToLower())
	{
		return Lower;
	}
	return Lower.Left(1).ToUpper() + Lower.RightChop(1);
}

// One candidate per occurrence of From (case ignored), with only that occurrence replaced by To.
void AddWordSwaps(const FString& Name, const TCHAR* From, const TCHAR* To, TArray<FString>& OutCandidates)
{
	const int32 FromLength = FCString::Strlen(From);
	// "left_arm_left" yields "right_arm_left" and "left_arm_right", never a name with both words
	// swapped.
	for (int32 At = Name.Find(From, ESearchCase::IgnoreCase, ESearchDir::FromStart, 0); At != INDEX_NONE;
		 At = Name.Find(From, ESearchCase::IgnoreCase, ESearchDir::FromStart, At + FromLength))
	{
		OutCandidates.Add(Name.Left(At) + MatchCase(Name.Mid(At, FromLength), To) + Name.RightChop(At + FromLength));
	}
}

// One candidate per l/r letter that stands alone between separators (or the ends), with that letter swapped.
void AddLetterSwaps(const FString& Name, TArray<FString>& OutCandidates)
{
	for (int32 At = 0; At < Name.Len(); ++At)
	{
		const TCHAR Char = Name[At];
		const TCHAR Lower = TChar<TCHAR>::ToLower(Char);
		if (Lower != 'l' && Lower != 'r')
		{
			continue;
		}
		// Both neighbours must be separators or the ends of the name: "hand_l" and "Arm.L.001"
		// qualify, while the l of "leg" does not because an e follows it.
		if ((At > 0 && !IsNameSeparator(Name[At - 1])) || (At + 1 < Name.Len() && !IsNameSeparator(Name[At + 1])))
		{
			continue;
		}
		const TCHAR Swapped = Lower == 'l' ? 'r' : 'l';
		FString Candidate = Name;
		Candidate[At] = TChar<TCHAR>::IsUpper(Char) ? TChar<TCHAR>::ToUpper(Swapped) : Swapped;
		OutCandidates.Add(MoveTemp(Candidate));
	}
}

bool IsFiniteVector(const FVector& V)
{
	return FMath::IsFinite(V.X) && FMath::IsFinite(V.Y) && FMath::IsFinite(V.Z);
}

// The transform has finite components and a unit rotation (within the engine's 0.01).
bool IsValidShapeTransform(const FTransform& Transform)
{
	return !Transform.ContainsNaN() && Transform.IsRotationNormalized();
}
} // namespace

bool FTWMirrorPlane::IsValid() const
{
	// The reflection formulas below hold only for a unit normal. The tolerance is on the squared
	// length: 1.004 passes (1.008), 1.01 does not (1.0201), and a NaN fails the comparison too.
	return FMath::Abs(1.0 - Normal.SizeSquared()) < double(0.01f);
}

FVector FTWMirrorPlane::MirrorPoint(const FVector& Point) const
{
	if (!IsValid())
	{
		return Point;
	}
	// Steps back twice the signed distance to the plane. With the origin at zero and the normal
	// along X, (3, 1, 0) has distance 3 and lands on (-3, 1, 0).
	return Point - 2.0 * FVector::DotProduct(Point - Origin, Normal) * Normal;
}

FVector FTWMirrorPlane::MirrorDirection(const FVector& Direction) const
{
	if (!IsValid())
	{
		return Direction;
	}
	// A direction has no position, so Origin plays no part here, unlike in MirrorPoint.
	return Direction - 2.0 * FVector::DotProduct(Direction, Normal) * Normal;
}

FName FTWContextEditorLogic::GetMirroredBoneName(FName BoneName, TArrayView<const FName> BoneNames)
{
	const FString Name = BoneName.ToString();
	if (BoneName.IsNone() || Name.Len() < 2)
	{
		return NAME_None;
	}

	// A name with several side markers gives several candidates: "left_hand_l" gives
	// "right_hand_l" and "left_hand_r". The bone list decides which of them count.
	TArray<FString> Candidates;
	AddWordSwaps(Name, TEXT("left"), TEXT("right"), Candidates);
	AddWordSwaps(Name, TEXT("right"), TEXT("left"), Candidates);
	AddLetterSwaps(Name, Candidates);

	FName Result = NAME_None;
	for (const FString& Candidate : Candidates)
	{
		// FNAME_Find only looks the text up and gives None when no such name exists, so failed
		// guesses do not grow the global name table. FName comparison ignores case, so a candidate
		// matches a bone spelled in another case.
		const FName Found(*Candidate, FNAME_Find);
		if (Found.IsNone() || Found == BoneName || !BoneNames.Contains(Found))
		{
			continue;
		}
		// Candidates that lead to the same bone again are no conflict; only a second, different
		// bone makes the result None.
		if (Result.IsNone())
		{
			Result = Found;
		}
		else if (Result != Found)
		{
			return NAME_None; // two different mirrors: ambiguous
		}
	}
	return Result;
}

bool FTWContextEditorLogic::ComputeMirrorPlane(const FVector& First, const FVector& Second, FTWMirrorPlane& OutPlane,
											   FString& OutError)
{
	// Reset first, so a failed call leaves a default plane and not one from an earlier pair.
	OutPlane = FTWMirrorPlane();
	if (!IsFiniteVector(First) || !IsFiniteVector(Second))
	{
		OutError = LOCTEXT("MirrorNotFinite", "A bone position is not finite.").ToString();
		return false;
	}
	const FVector Delta = First - Second;
	// Two positions this close give no dependable direction for the normal.
	if (Delta.Size() < 0.01)
	{
		OutError = LOCTEXT("MirrorCoincident", "The paired bones share one position, so no mirror plane exists.").ToString();
		return false;
	}
	// The plane lies halfway between the two, facing First. (10, 0, 90) and (-10, 0, 90) give the
	// origin (0, 0, 90) and the normal (1, 0, 0); swapping them flips the normal but reflects the
	// same way.
	OutPlane.Origin = (First + Second) * 0.5;
	OutPlane.Normal = Delta.GetSafeNormal();
	return true;
}

bool FTWContextEditorLogic::MirrorShape(const FTWShape& Source, const FTransform& SourceFrame, const FTransform& TargetFrame,
										const FTWMirrorPlane& Plane, FTWShape& OutShape, FString& OutError)
{
	if (!Plane.IsValid())
	{
		OutError = LOCTEXT("MirrorPlaneInvalid", "The mirror plane is not valid.").ToString();
		return false;
	}
	// Starts from a full copy, so whatever the cases below do not overwrite, such as the type,
	// carries over unchanged. A later failure can leave this copy half mirrored, so OutShape is
	// meaningful only when the call returns true.
	OutShape = Source;
	// Source bone space to the space the plane is given in, reflected there, then into the target
	// bone's space.
	const auto MirrorPosition = [&](const FVector& Local)
	{ return TargetFrame.InverseTransformPosition(Plane.MirrorPoint(SourceFrame.TransformPosition(Local))); };
	// Frames may scale, so the axis is brought back to unit length before a rotation is built from
	// it.
	const auto MirrorAxis = [&](const FVector& Local)
	{ return TargetFrame.InverseTransformVector(Plane.MirrorDirection(SourceFrame.TransformVector(Local))).GetSafeNormal(); };

	const FQuat SourceRotation = Source.Transform.GetRotation();
	switch (Source.Type)
	{
		case ETWHullType::Box:
		{
			FVector X = MirrorAxis(SourceRotation.GetAxisX());
			const FVector Y = MirrorAxis(SourceRotation.GetAxisY());
			const FVector Z = MirrorAxis(SourceRotation.GetAxisZ());
			// A reflection flips handedness; negating one axis makes the frame a rotation again.
			if (FVector::DotProduct(Z, FVector::CrossProduct(X, Y)) < 0.0)
			{
				// A box is symmetric about its centre, so a reversed axis covers the same volume.
				// With identity frames and a plane facing X, an unrotated box gets X = (-1, 0, 0)
				// and a triple product of -1; the flip restores the identity rotation.
				X = -X;
			}
			FQuat Rotation = FMatrix(X, Y, Z, FVector::ZeroVector).ToQuat();
			// Removes rounding drift, since the check at the end accepts only a normalized
			// rotation.
			Rotation.Normalize();
			OutShape.Transform.SetRotation(Rotation);
			OutShape.Transform.SetTranslation(MirrorPosition(Source.Transform.GetTranslation()));
			break;
		}
		case ETWHullType::Sphere:
			OutShape.Transform.SetTranslation(MirrorPosition(Source.Transform.GetTranslation()));
			break;
		case ETWHullType::Capsule:
			// A capsule looks the same at any roll about its Z axis, so the shortest rotation from
			// up to the mirrored axis is enough, and the source's roll is dropped.
			OutShape.Transform.SetRotation(FQuat::FindBetweenNormals(FVector::UpVector, MirrorAxis(SourceRotation.GetAxisZ())));
			OutShape.Transform.SetTranslation(MirrorPosition(Source.Transform.GetTranslation()));
			break;
		case ETWHullType::Convex:
		case ETWHullType::Cylinder:
			if (Source.Vertices.IsEmpty())
			{
				OutError = LOCTEXT("MirrorNoVertices", "The convex shape has no vertices.").ToString();
				return false;
			}
			// The shape's own transform is applied to each vertex before mirroring, so the results
			// are already in the target bone's space.
			for (int32 Index = 0; Index < Source.Vertices.Num(); ++Index)
			{
				OutShape.Vertices[Index] = MirrorPosition(Source.Transform.TransformPosition(Source.Vertices[Index]));
			}
			// The vertices now contain the placement; keeping the source transform would apply it
			// a second time.
			OutShape.Transform = FTransform::Identity;
			break;
		default:
			OutError = LOCTEXT("MirrorUnfitted", "Only fitted shapes can be mirrored.").ToString();
			return false;
	}

	if (!IsValidShapeTransform(OutShape.Transform))
	{
		OutError = LOCTEXT("MirrorShapeNotFinite", "The mirrored shape is not finite.").ToString();
		return false;
	}
	for (const FVector& Vertex : OutShape.Vertices)
	{
		if (!IsFiniteVector(Vertex))
		{
			OutError = LOCTEXT("MirrorShapeNotFinite2", "The mirrored shape is not finite.").ToString();
			return false;
		}
	}
	return true;
}

ETWMirrorShapeSource FTWContextEditorLogic::GatherMirrorSourceShapes(const TArray<FTWShape>* PreviewShapes,
																	 const FKAggregateGeom* Geometry, TArray<FTWShape>& OutShapes)
{
	if (PreviewShapes && !PreviewShapes->IsEmpty())
	{
		// Unsaved preview shapes win over the stored geometry whenever there are some; an empty
		// preview falls through to it.
		OutShapes = *PreviewShapes;
		return ETWMirrorShapeSource::PreviewShapes;
	}
	if (Geometry)
	{
		// Collected in a local array, so OutShapes keeps its content when the geometry yields no
		// shape and None is returned.
		TArray<FTWShape> Shapes;
		if (TW::AppendShapesFromAggregateGeom(*Geometry, Shapes) > 0)
		{
			OutShapes = MoveTemp(Shapes);
			return ETWMirrorShapeSource::Geometry;
		}
	}
	return ETWMirrorShapeSource::None;
}

bool FTWContextEditorLogic::ValidatePhysicsTarget(const USkeletalMesh* Mesh, UPhysicsAsset* Asset, FString& OutError)
{
	OutError.Empty();
	if (!Mesh)
	{
		OutError = LOCTEXT("TargetNoMesh", "A Skeletal Mesh is required.").ToString();
		return false;
	}
	if (!Asset)
	{
		// No asset chosen is a valid target; the remaining checks concern existing assets only.
		return true;
	}
	const FReferenceSkeleton& Skeleton = Mesh->GetRefSkeleton();
	for (const USkeletalBodySetup* Body : Asset->SkeletalBodySetups)
	{
		// One empty entry, unnamed body or bone unknown to this mesh rejects the whole asset.
		if (!Body || Body->BoneName.IsNone() || Skeleton.FindBoneIndex(Body->BoneName) == INDEX_NONE)
		{
			OutError = LOCTEXT("TargetForeignBodies", "The Physics Asset contains bodies absent from this reference skeleton.")
						   .ToString();
			return false;
		}
	}
	const UTWPhysicsAssetAuthoringData* Stored = FTWSkeletalCollisionService::LoadPhysicsAuthoring(Asset);
	if (!Stored)
	{
		return true;
	}
	const FSoftObjectPath& StoredMesh = Stored->SourceMesh.ToSoftObjectPath();
	// Older schemas pass and newer ones are refused. Data that records no source mesh fits any
	// mesh; otherwise the recorded path must be this mesh's.
	if (Stored->SchemaVersion > UTWAuthoringData::CurrentSchemaVersion ||
		(!StoredMesh.IsNull() && StoredMesh != FSoftObjectPath(Mesh)))
	{
		OutError = LOCTEXT("TargetIncompatible", "The Physics Asset has incompatible authoring ownership or schema.").ToString();
		return false;
	}
	return true;
}

bool FTWContextEditorLogic::LoadSkeletonProfile(const TSoftObjectPtr<UTWSkeletonProfile>& Profile,
												UTWSkeletonProfile*& OutProfile, FString& OutError)
{
	OutProfile = nullptr;
	const FSoftObjectPath& Path = Profile.ToSoftObjectPath();
	if (Path.IsNull())
	{
		// Success with a null OutProfile means that none was chosen, so callers must test the
		// pointer as well as the result.
		return true;
	}
	// Loads synchronously if needed. An asset of another class casts to null and is reported like
	// a failed load.
	OutProfile = Cast<UTWSkeletonProfile>(Path.TryLoad());
	if (OutProfile)
	{
		return true;
	}
	OutError = FText::Format(LOCTEXT("ProfileNotLoaded", "The Skeleton Profile {0} could not be loaded."),
							 FText::FromString(Path.ToString()))
				   .ToString();
	return false;
}

bool FTWContextEditorLogic::ToCharacterSettings(const UTWCharacterGenerationSettings& Proxy,
												FTWCharacterCollisionSettings& OutSettings, FString& OutError)
{
	OutSettings = FTWCharacterCollisionSettings();
	OutSettings.Fit = Proxy.Fit;
	// Out-of-range input is clamped, not refused: an LOD of -1 becomes 0, a triangle minimum of 0
	// becomes 1, and a negative or non-finite bone size becomes 0.
	OutSettings.LOD = FMath::Max(Proxy.LOD, 0);
	OutSettings.MinimumDominantTriangles = FMath::Max(Proxy.MinimumDominantTriangles, 1);
	OutSettings.MinimumBoneSize =
		FMath::IsFinite(Proxy.MinimumBoneSize) && Proxy.MinimumBoneSize > 0.0 ? Proxy.MinimumBoneSize : 0.0;
	OutSettings.LimbType = ReplaceAutoDecompose(Proxy.LimbType, ETWHullType::Capsule);
	OutSettings.TorsoAndHeadType = ReplaceAutoDecompose(Proxy.TorsoAndHeadType, ETWHullType::Convex);
	OutSettings.bSeparateTwistBones = Proxy.bSeparateTwistBones;
	OutSettings.bCreateConstraints = Proxy.bCreateConstraints;
	OutSettings.bAssignToMesh = Proxy.bAssignToMesh;
	OutSettings.BodySet = Proxy.BodySet;
	OutSettings.bLimitJointsByType = Proxy.bLimitJointsByType;
	OutSettings.AngularDamping = Proxy.AngularDamping;
	OutSettings.BoneRules = Proxy.BoneRules;
	UTWSkeletonProfile* Profile = nullptr;
	if (!LoadSkeletonProfile(Proxy.SkeletonProfile, Profile, OutError))
	{
		return false;
	}
	if (Profile)
	{
		// The profile's rules go after the proxy's own, and neither list is checked for
		// duplicates.
		OutSettings.BoneRules.Append(Profile->Rules);
	}
	return true;
}

FTWCollectionCollisionSettings FTWContextEditorLogic::ToCollectionSettings(const UTWCollectionGenerationSettings& Proxy)
{
	FTWCollectionCollisionSettings Out;
	Out.Type = Proxy.Type;
	Out.Fit = Proxy.Fit;
	Out.Decomposition = Proxy.Decomposition;
	return Out;
}

void FTWContextEditorLogic::SeedCharacterSettings(UTWCharacterGenerationSettings& Proxy)
{
	Proxy.Fit.MaxVertices = GetDefault<UTWSettings>()->MaxHullVertices;
}

void FTWContextEditorLogic::SeedCollectionSettings(UTWCollectionGenerationSettings& Proxy)
{
	const UTWSettings* Settings = GetDefault<UTWSettings>();
	// The preset replaces the whole struct, so it must come before the project's backend and
	// vertex limit or it would overwrite them.
	Proxy.Decomposition = TW::MakePresetDecompositionSettings(ETWQualityPreset::Balanced);
	Proxy.Decomposition.BackendName = Settings->DefaultBackend;
	Proxy.Decomposition.MaxVertices = Settings->MaxHullVertices;
	Proxy.Fit.MaxVertices = Settings->MaxHullVertices;
}

void FTWContextEditorLogic::LockRegionsInRequest(FTWContextGenerationRequest& Request, const TSet<int32>& LockedRegionIds)
{
	if (LockedRegionIds.IsEmpty())
	{
		return;
	}
	if (!Request.bSkeletal)
	{
		// Pieces and hulls are paired by index; the smaller count keeps the loop inside both
		// arrays. Here the locked ids are transform indices, while for a skeletal request they are
		// bone indices.
		const int32 Count = FMath::Min(Request.Pieces.Num(), Request.PieceHulls.Num());
		for (int32 Index = 0; Index < Count; ++Index)
		{
			if (LockedRegionIds.Contains(Request.Pieces[Index].TransformIndex))
			{
				Request.PieceHulls[Index].bLocked = true;
			}
		}
		return;
	}
	for (const FTWCharacterRegion& Region : Request.Regions)
	{
		if (!LockedRegionIds.Contains(Region.BoneIndex))
		{
			continue;
		}
		const FName HullName(*FString::Printf(TEXT("Auto_%s"), *Region.BoneName.ToString()));
		// Both bone and name must match, so a hull with another name on the same bone stays
		// unlocked. For the bone "thigh_l" the name is "Auto_thigh_l".
		FTWHullDef* Hull = Request.StoredHulls.FindByPredicate(
			[&](const FTWHullDef& Stored) { return Stored.BoneName == Region.BoneName && Stored.Name == HullName; });
		if (!Hull)
		{
			// A region without a stored hull gets an entry with just bone, name and lock, so that
			// the lock has somewhere to live. Adding may move the array, which is why Hull is
			// looked up anew for each region.
			Hull = &Request.StoredHulls.AddDefaulted_GetRef();
			Hull->BoneName = Region.BoneName;
			Hull->Name = HullName;
		}
		Hull->bLocked = true;
	}
}

int32 FTWContextEditorLogic::CountRegionsWithEditedPaint(
	const TMap<int32, FTWHullDef>& Hulls, const TFunctionRef<const TArray<int32>*(int32 RegionId)>& RegionTriangles)
{
	int32 Count = 0;
	for (const TPair<int32, FTWHullDef>& Entry : Hulls)
	{
		const TArray<int32>* Current = RegionTriangles(Entry.Key);
		if (!Current)
		{
			// A hull whose region no longer has a triangle list is not counted as edited.
			continue;
		}
		const TSet<int32> Painted(Entry.Value.Triangles);
		const TSet<int32> Region(*Current);
		// Compared as sets, so order and repeats do not matter: [1, 2, 2, 3] equals [3, 1, 2].
		// Equal sizes plus inclusion mean equal sets; a difference adds 1 to the count.
		Count += Painted.Num() != Region.Num() || !Painted.Includes(Region);
	}
	return Count;
}

#undef LOCTEXT_NAMESPACE
