/*
 * Groups the triangles of a skeletal mesh into one region for each bone that should get a
 * collision body. GenerateRegions first picks the owner bones by lock, rule, role and size, then
 * folds every other bone's triangles into an ancestor through MergeIntoRegion, which converts
 * vertices between bone spaces. ApplyStoredPaintToRegions uses the same merge to copy in triangles
 * that stored hulls claim from other bones. Triangles are matched across regions by their source
 * ids, not by their position in a region's mesh.
 */
#include "CoreMinimal.h"

#include "CoreGlobals.h"
#include "Templates/Casts.h"
#include "UObject/UObjectGlobals.h"
#include "Engine/SkeletalMesh.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "ReferenceSkeleton.h"
#include "Skeletal/TWSkeletalCollisionService.h"

namespace
{
// Compares enumerator values, so it depends on the order in which ETWJointRole declares its roles;
// a role inserted between Pelvis and Ankle would count as major.
bool IsMajorJoint(ETWJointRole Role)
{
	return Role >= ETWJointRole::Pelvis && Role <= ETWJointRole::Ankle;
}

double GetLargestExtent(const FTWMesh& Mesh)
{
	// The bounds start inverted so that the first vertex sets both. A mesh without vertices gives
	// a negative size, which is below every allowed minimum.
	FVector3d Min(TNumericLimits<double>::Max()), Max(-TNumericLimits<double>::Max());
	for (const FVector3d& P : Mesh.Vertices)
	{
		Min = FVector3d(FMath::Min(Min.X, P.X), FMath::Min(Min.Y, P.Y), FMath::Min(Min.Z, P.Z));
		Max = FVector3d(FMath::Max(Max.X, P.X), FMath::Max(Max.Y, P.Y), FMath::Max(Max.Z, P.Z));
	}
	const FVector3d Size = Max - Min;
	return FMath::Max(Size.X, FMath::Max(Size.Y, Size.Z));
}

FVector3d SafeReciprocal(const FVector3d& Scale)
{
	// A scale of nearly zero gives 0 instead of a huge or infinite factor, so (2, 0, 1) becomes
	// (0.5, 0, 1) and that axis is flattened.
	const auto Safe = [](double S) { return FMath::Abs(S) <= 1e-8 ? 0.0 : 1.0 / S; };
	return FVector3d(Safe(Scale.X), Safe(Scale.Y), Safe(Scale.Z));
}
} // namespace

bool FTWSkeletalCollisionService::GenerateRegions(TArrayView<const int32> ParentIndices, const FTWImportedSkeletalMesh& Bones,
												  const FTWCharacterCollisionSettings& Settings,
												  TArray<FTWCharacterRegion>& OutRegions, FString& OutError,
												  const TFunction<bool()>& ShouldCancel,
												  TArrayView<const int32> LockedBoneIndices)
{
	OutError.Reset();
	if (ParentIndices.IsEmpty() || Bones.IsEmpty() || Settings.MinimumDominantTriangles < 1 ||
		!FMath::IsFinite(Settings.MinimumBoneSize) || Settings.MinimumBoneSize < 0.0)
	{
		OutError = TEXT("Character regions require a mesh, weighted triangles, and valid minimum-size settings.");
		return false;
	}
	// Each parent must have a lower index than its child, with -1 for a root. This rules out
	// cycles and guarantees that the ancestor walk further down ends.
	for (int32 Bone = 0; Bone < ParentIndices.Num(); ++Bone)
	{
		if (ParentIndices[Bone] < -1 || ParentIndices[Bone] >= Bone)
		{
			OutError = TEXT("Character hierarchy contains an invalid parent or cycle.");
			return false;
		}
	}

	// The role filter applies only to skeletons with at least four limb bones. With fewer
	// recognized names it would drop most bodies of an unusual skeleton, so there size alone
	// decides.
	bool bRecognized = false;
	if (Settings.BodySet == ETWBodySet::MajorJoints)
	{
		int32 Limbs = 0;
		for (const FTWCharacterRegion& Bone : Bones)
		{
			const ETWJointRole Role = GetBoneRole(Bone.BoneName, Settings.BoneRules);
			Limbs += Role == ETWJointRole::Shoulder || Role == ETWJointRole::Elbow || Role == ETWJointRole::Hip ||
					 Role == ETWJointRole::Knee;
		}
		bRecognized = Limbs >= 4;
	}

	// Polled once for each input bone in both passes. It fills OutError itself, so callers just
	// return false.
	const auto Cancelled = [&ShouldCancel, &OutError]()
	{
		if (ShouldCancel && ShouldCancel())
		{
			OutError = TEXT("Character generation cancelled.");
			return true;
		}
		return false;
	};

	TMap<int32, int32> InputOfBone;
	TSet<int32> OwnerBones;
	for (int32 Input = 0; Input < Bones.Num(); ++Input)
	{
		if (Cancelled())
		{
			return false;
		}
		const FTWCharacterRegion& Bone = Bones[Input];
		if (Bone.BoneIndex < 0 || Bone.BoneIndex >= ParentIndices.Num() || InputOfBone.Contains(Bone.BoneIndex) ||
			!Bone.Mesh.Validate(OutError))
		{
			// Validate writes its own message; the general one covers a bone index that is out of
			// range or used twice.
			if (OutError.IsEmpty())
			{
				OutError = TEXT("Invalid or duplicate weighted bone region.");
			}
			return false;
		}
		InputOfBone.Add(Bone.BoneIndex, Input);
		// A locked bone owns a region whatever the rules and minimum sizes say, provided it has an
		// entry in Bones.
		bool bOwner = LockedBoneIndices.Contains(Bone.BoneIndex);
		if (!bOwner)
		{
			bool bQualifies = true;
			// A matching rule decides alone, even against the major-joint filter, but its bone
			// still has to pass the size limits.
			if (const FTWBoneRule* Rule = FindBoneRule(Bone.BoneName, Settings.BoneRules))
			{
				bQualifies = Rule->bGetsBody;
			}
			else if (bRecognized)
			{
				bQualifies = IsMajorJoint(ClassifyBone(Bone.BoneName));
			}
			// Both minimums are inclusive, and the vertex scan runs only when the triangle count
			// is high enough.
			bOwner = bQualifies && Bone.Mesh.Triangles.Num() >= Settings.MinimumDominantTriangles &&
					 GetLargestExtent(Bone.Mesh) >= Settings.MinimumBoneSize;
		}
		if (bOwner)
		{
			OwnerBones.Add(Bone.BoneIndex);
		}
	}

	TMap<int32, FTWCharacterRegion> Output;
	for (const FTWCharacterRegion& Bone : Bones)
	{
		if (Cancelled())
		{
			return false;
		}
		int32 Owner = Bone.BoneIndex;
		if (!OwnerBones.Contains(Owner))
		{
			// Walks up to the nearest owner. If there is none, Highest ends as the topmost
			// ancestor that has triangles, so the pieces of an ownerless chain gather in one
			// region. With inputs on bones 2, 3 and 4 in a chain and no owner, all three end up in
			// bone 2. Without such an ancestor the bone keeps its own region, so no triangles are
			// lost.
			int32 Highest = INDEX_NONE;
			for (int32 Ancestor = ParentIndices[Bone.BoneIndex]; Ancestor >= 0; Ancestor = ParentIndices[Ancestor])
			{
				if (OwnerBones.Contains(Ancestor))
				{
					Highest = Ancestor;
					break;
				}
				if (InputOfBone.Contains(Ancestor))
				{
					Highest = Ancestor;
				}
			}
			if (Highest != INDEX_NONE)
			{
				Owner = Highest;
			}
		}
		FTWCharacterRegion* Region = Output.Find(Owner);
		if (!Region)
		{
			// The lookup cannot miss: an owner is the bone itself, a member of OwnerBones or an
			// ancestor found in InputOfBone, and all of these have an input entry.
			const FTWCharacterRegion& OwnerInput = Bones[InputOfBone[Owner]];
			Region = &Output.Add(Owner);
			// The identity and pose come from the owner, not from the bone being merged, since a
			// descendant may arrive before the owner's own triangles.
			Region->BoneName = OwnerInput.BoneName;
			Region->BoneIndex = OwnerInput.BoneIndex;
			Region->Transform = OwnerInput.Transform;
		}
		MergeIntoRegion(*Region, Bone, Bone.Mesh);
	}
	// Sorting gives ascending bone order whatever the order of the input. OutRegions is assigned
	// only here, so a failed or cancelled call leaves it as it was.
	TArray<int32> Owners;
	Output.GetKeys(Owners);
	Owners.Sort();
	TArray<FTWCharacterRegion> Regions;
	for (const int32 Owner : Owners)
	{
		Regions.Add(MoveTemp(Output[Owner]));
	}
	OutRegions = MoveTemp(Regions);
	return true;
}

bool FTWSkeletalCollisionService::GenerateRegions(const USkeletalMesh* Mesh, const FTWImportedSkeletalMesh& Bones,
												  const FTWCharacterCollisionSettings& Settings,
												  TArray<FTWCharacterRegion>& OutRegions, FString& OutError)
{
	check(IsInGameThread());
	if (!IsValid(Mesh))
	{
		OutError = TEXT("A valid Skeletal Mesh is required.");
		return false;
	}
	const FReferenceSkeleton& Skeleton = Mesh->GetRefSkeleton();
	TArray<int32> Parents;
	for (int32 Bone = 0; Bone < Skeleton.GetNum(); ++Bone)
	{
		Parents.Add(Skeleton.GetParentIndex(Bone));
	}
	// Runs without a cancel callback and without locked bones.
	return GenerateRegions(Parents, Bones, Settings, OutRegions, OutError, TFunction<bool()>(), {});
}

void FTWSkeletalCollisionService::MergeIntoRegion(FTWCharacterRegion& Target, const FTWCharacterRegion& Source,
												  const FTWMesh& SourceMesh)
{
	FTWMesh& Out = Target.Mesh;
	// The vertex count before appending is the offset for the new triangle indices: with 100
	// vertices present, source triangle (0, 1, 2) becomes (100, 101, 102).
	const int32 Base = Out.Vertices.Num();
	const int32 NumSource = SourceMesh.Triangles.Num();
	// A per-triangle array is kept only if it covers every triangle on both sides; an empty target
	// accepts whatever the source has. Otherwise it is emptied, because a partly filled array
	// would no longer line up with Triangles.
	const auto Survives = [&Out, NumSource](const TArray<int32>& TargetValues, const TArray<int32>& SourceValues)
	{ return SourceValues.Num() == NumSource && (Out.Triangles.IsEmpty() || TargetValues.Num() == Out.Triangles.Num()); };
	const bool bPolygroups = Survives(Out.Polygroups, SourceMesh.Polygroups);
	const bool bIslands = Survives(Out.UVIslands, SourceMesh.UVIslands);
	if (!bPolygroups)
	{
		Out.Polygroups.Empty();
	}
	if (!bIslands)
	{
		Out.UVIslands.Empty();
	}

	const bool bSameBone = Source.BoneIndex == Target.BoneIndex;
	const FVector3d InverseScale = SafeReciprocal(Target.Transform.GetScale3D());
	for (const FVector3d& Point : SourceMesh.Vertices)
	{
		// Within the same bone the points are copied as they are, which avoids rounding from a
		// trip through component space.
		if (bSameBone)
		{
			Out.Vertices.Add(Point);
			continue;
		}
		const FVector3d Component = Source.Transform.TransformPosition(Point);
		// Inverts the target transform step by step: take off the translation, undo the rotation,
		// then divide by the scale.
		Out.Vertices.Add(Target.Transform.GetRotation().UnrotateVector(Component - Target.Transform.GetTranslation()) *
						 InverseScale);
	}
	Out.SourceVertexIds.Append(SourceMesh.SourceVertexIds);
	for (int32 T = 0; T < NumSource; ++T)
	{
		const FIntVector3& Tri = SourceMesh.Triangles[T];
		Out.Triangles.Add(FIntVector3(Tri.X + Base, Tri.Y + Base, Tri.Z + Base));
		// A source without ids passes on its own triangle numbers, and one without material slots
		// gets slot 0, so both arrays grow with Triangles.
		Out.SourceTriangleIds.Add(SourceMesh.SourceTriangleIds.IsValidIndex(T) ? SourceMesh.SourceTriangleIds[T] : T);
		Out.MaterialSlots.Add(SourceMesh.MaterialSlots.IsValidIndex(T) ? SourceMesh.MaterialSlots[T] : 0);
		if (bPolygroups)
		{
			Out.Polygroups.Add(SourceMesh.Polygroups[T]);
		}
		if (bIslands)
		{
			Out.UVIslands.Add(SourceMesh.UVIslands[T]);
		}
	}
}

void FTWSkeletalCollisionService::ApplyStoredPaintToRegions(UPhysicsAsset* Asset, FTWImportedSkeletalMesh& Regions)
{
	check(IsInGameThread());
	const UTWPhysicsAssetAuthoringData* Stored = LoadPhysicsAuthoring(Asset);
	if (!Stored)
	{
		return;
	}
	// The copy keeps the regions as they were on entry. Reading from Regions itself would let
	// triangles merged into one region be picked up again for the next.
	const FTWImportedSkeletalMesh Sources = Regions;
	for (FTWCharacterRegion& Region : Regions)
	{
		// Ids already in the region are skipped, and each id taken is added, so a triangle enters
		// a region once even if several sources hold it.
		TSet<int32> Existing(Region.Mesh.SourceTriangleIds);
		TSet<int32> Claimed;
		for (const FTWHullDef& Hull : Stored->Hulls)
		{
			if (Hull.BoneName == Region.BoneName)
			{
				Claimed.Append(Hull.Triangles);
			}
		}
		if (Claimed.IsEmpty())
		{
			continue;
		}
		for (const FTWCharacterRegion& Source : Sources)
		{
			if (Source.BoneIndex == Region.BoneIndex)
			{
				continue;
			}
			TArray<int32> Cut;
			for (int32 T = 0; T < Source.Mesh.Triangles.Num(); ++T)
			{
				// Claims are compared by source id, while Cut collects positions in this source's
				// mesh, which ExtractTriangles needs. If position 3 holds id 57 and a hull claims
				// 57, then 3 is stored in Cut.
				const int32 Id = Source.Mesh.GetSourceTriangleId(T);
				if (Claimed.Contains(Id) && !Existing.Contains(Id))
				{
					Cut.Add(T);
					Existing.Add(Id);
				}
			}
			FTWMesh CutMesh;
			FString Error;
			if (!Cut.IsEmpty() && Source.Mesh.ExtractTriangles(Cut, CutMesh, Error))
			{
				// The triangles are added here and not taken from the source's region, so one
				// triangle can then belong to two regions.
				MergeIntoRegion(Region, Source, CutMesh);
			}
		}
	}
}
