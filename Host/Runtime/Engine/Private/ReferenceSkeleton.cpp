/*
 * Holds a bone hierarchy as two parallel arrays, bone info and reference pose, plus a map from
 * name to index derived from the first. Loading fills the arrays and then rebuilds the map; the
 * modifier edits the arrays directly. The upward walk relies on parents having lower indices than
 * their children, which HasValidHierarchy checks.
 */
#include "ReferenceSkeleton.h"

#include "Serialization/Archive.h"

namespace
{
void SerializeTransform(FArchive& Ar, FTransform& Transform)
{
	// The same statements save and load: the locals are written out or overwritten by the archive,
	// and only a load copies them back. Their order is the stored format.
	FQuat Rotation = Transform.GetRotation();
	FVector Translation = Transform.GetTranslation();
	FVector Scale = Transform.GetScale3D();
	Ar << Rotation.X << Rotation.Y << Rotation.Z << Rotation.W;
	Ar << Translation.X << Translation.Y << Translation.Z << Scale.X << Scale.Y << Scale.Z;
	if (Ar.IsLoading())
		Transform = FTransform(Rotation, Translation, Scale);
}
} // namespace

int32 FReferenceSkeleton::FindBoneIndex(const FName& BoneName) const
{
	const int32* Index = RawNameToIndexMap.Find(BoneName);
	return Index ? *Index : INDEX_NONE;
}

int32 FReferenceSkeleton::GetDirectChildBones(int32 ParentBoneIndex, TArray<int32>& OutChildren) const
{
	OutChildren.Reset();
	// INDEX_NONE never matches, so asking for its children does not list the roots.
	for (int32 Index = 0; Index < RawRefBoneInfo.Num(); ++Index)
		if (RawRefBoneInfo[Index].ParentIndex == ParentBoneIndex && ParentBoneIndex != INDEX_NONE)
			OutChildren.Add(Index);
	return OutChildren.Num();
}

bool FReferenceSkeleton::BoneIsChildOf(int32 ChildBoneIndex, int32 ParentBoneIndex) const
{
	if (!IsValidIndex(ChildBoneIndex) || !IsValidIndex(ParentBoneIndex))
		return false;
	// Walking only towards lower indices bounds the loop even on a damaged hierarchy.
	int32 Current = ChildBoneIndex;
	// Tests begin at the parent, so a bone is not a child of itself, but any ancestor counts.
	while (true)
	{
		const int32 Parent = RawRefBoneInfo[Current].ParentIndex;
		if (Parent < 0 || Parent >= Current)
			return false;
		if (Parent == ParentBoneIndex)
			return true;
		Current = Parent;
	}
}

bool FReferenceSkeleton::HasValidHierarchy() const
{
	for (int32 Index = 0; Index < RawRefBoneInfo.Num(); ++Index)
	{
		const int32 Parent = RawRefBoneInfo[Index].ParentIndex;
		// Bone 0 must be the only root. Parents -1, 0, 1, 1 pass; -1, 2, 0 fail at bone 1. An
		// empty skeleton is valid.
		if (Index == 0 ? Parent != INDEX_NONE : (Parent < 0 || Parent >= Index))
			return false;
	}
	return true;
}

void FReferenceSkeleton::Empty()
{
	RawRefBoneInfo.Empty();
	RawRefBonePose.Empty();
	RawNameToIndexMap.Empty();
}

bool FReferenceSkeleton::operator==(const FReferenceSkeleton& Other) const
{
	if (!(RawRefBoneInfo == Other.RawRefBoneInfo) || RawRefBonePose.Num() != Other.RawRefBonePose.Num())
		return false;
	// Zero tolerance makes the pose comparison exact. The name map is left out because it follows
	// from the bone info.
	for (int32 Index = 0; Index < RawRefBonePose.Num(); ++Index)
		if (!RawRefBonePose[Index].Equals(Other.RawRefBonePose[Index], 0.0))
			return false;
	return true;
}

void FReferenceSkeleton::RebuildNameToIndexMap()
{
	RawNameToIndexMap.Empty();
	// The first bone of a name wins, as lookups by name expect one answer.
	for (int32 Index = 0; Index < RawRefBoneInfo.Num(); ++Index)
		if (!RawNameToIndexMap.Contains(RawRefBoneInfo[Index].Name))
			RawNameToIndexMap.Add(RawRefBoneInfo[Index].Name, Index);
}

FArchive& operator<<(FArchive& Ar, FReferenceSkeleton& Skeleton)
{
	int32 Num = Skeleton.RawRefBoneInfo.Num();
	Ar << Num;
	if (Ar.IsLoading())
	{
		// Each bone takes well over one byte, so a count beyond the archive's size is damage.
		if (Num < 0 || (Ar.TotalSize() > 0 && Num > Ar.TotalSize()))
		{
			Ar.SetError();
			return Ar;
		}
		Skeleton.RawRefBoneInfo.SetNum(Num);
		Skeleton.RawRefBonePose.SetNum(Num);
	}
	for (int32 Index = 0; Index < Num && !Ar.IsError(); ++Index)
	{
		FMeshBoneInfo& Info = Skeleton.RawRefBoneInfo[Index];
		Ar << Info.Name << Info.ExportName << Info.ParentIndex;
		SerializeTransform(Ar, Skeleton.RawRefBonePose[Index]);
		// Checks range only: with three bones, -1 to 2 pass. A parent stored after its child still
		// loads, so order needs HasValidHierarchy.
		if (Ar.IsLoading() && (Info.ParentIndex < INDEX_NONE || Info.ParentIndex >= Num))
			Ar.SetError();
	}
	if (Ar.IsLoading())
	{
		// A failed read leaves no half-filled bones behind.
		if (Ar.IsError())
			Skeleton.Empty();
		else
			Skeleton.RebuildNameToIndexMap();
	}
	return Ar;
}

void FReferenceSkeletonModifier::Add(const FMeshBoneInfo& BoneInfo, const FTransform& BonePose, bool bAllowMultipleRoots)
{
	(void)bAllowMultipleRoots;
	// Both arrays must grow together to keep their indices aligned. The name map is not updated
	// here.
	RefSkeleton.RawRefBoneInfo.Add(BoneInfo);
	RefSkeleton.RawRefBonePose.Add(BonePose);
}

void FReferenceSkeletonModifier::UpdateRefPoseTransform(int32 BoneIndex, const FTransform& BonePose)
{
	check(RefSkeleton.IsValidIndex(BoneIndex));
	RefSkeleton.RawRefBonePose[BoneIndex] = BonePose;
}

int32 FReferenceSkeletonModifier::FindBoneIndex(const FName& BoneName) const
{
	// Scans the array because bones just added may not be in the map yet; like the map, it returns
	// the first match.
	for (int32 Index = 0; Index < RefSkeleton.RawRefBoneInfo.Num(); ++Index)
		if (RefSkeleton.RawRefBoneInfo[Index].Name == BoneName)
			return Index;
	return INDEX_NONE;
}
