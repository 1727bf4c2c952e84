// FReferenceSkeleton: the bones of a skeletal mesh or skeleton in index order, each with a name, a parent index (-1
// for the root) and a local reference pose relative to its parent. FReferenceSkeletonModifier is the only way to
// add bones; the name lookup is rebuilt when the modifier goes out of scope.
//
// The host keeps no virtual bones, so the raw and final bone lists are the same.
#pragma once

#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "CoreMinimal.h"
#include "Math/Transform.h"
#include "UObject/NameTypes.h"

class FArchive;
class USkeleton;

struct ENGINE_API FMeshBoneInfo
{
	FMeshBoneInfo() = default;
	FMeshBoneInfo(const FName& InName, const FString& InExportName, int32 InParentIndex)
		: Name(InName), ParentIndex(InParentIndex), ExportName(InExportName)
	{
	}
	bool operator==(const FMeshBoneInfo& Other) const
	{
		return Name == Other.Name && ParentIndex == Other.ParentIndex && ExportName == Other.ExportName;
	}

	FName Name;
	// INDEX_NONE for the root.
	int32 ParentIndex = INDEX_NONE;
	// The name the source file gave the bone.
	FString ExportName;
};

class ENGINE_API FReferenceSkeleton
{
public:
	int32 GetNum() const { return RawRefBoneInfo.Num(); }
	int32 GetRawBoneNum() const { return RawRefBoneInfo.Num(); }
	const TArray<FMeshBoneInfo>& GetRefBoneInfo() const { return RawRefBoneInfo; }
	const TArray<FMeshBoneInfo>& GetRawRefBoneInfo() const { return RawRefBoneInfo; }
	// Local transforms, one per bone.
	const TArray<FTransform>& GetRefBonePose() const { return RawRefBonePose; }
	const TArray<FTransform>& GetRawRefBonePose() const { return RawRefBonePose; }

	bool IsValidIndex(int32 Index) const { return RawRefBoneInfo.IsValidIndex(Index); }
	// INDEX_NONE when no bone has the name (names compare case-insensitively, as FName does).
	int32 FindBoneIndex(const FName& BoneName) const;
	int32 FindRawBoneIndex(const FName& BoneName) const { return FindBoneIndex(BoneName); }
	FName GetBoneName(int32 BoneIndex) const { return RawRefBoneInfo[BoneIndex].Name; }
	int32 GetParentIndex(int32 BoneIndex) const { return RawRefBoneInfo[BoneIndex].ParentIndex; }
	int32 GetRawParentIndex(int32 BoneIndex) const { return GetParentIndex(BoneIndex); }
	// Bones whose parent is ParentBoneIndex, ascending; returns their count.
	int32 GetDirectChildBones(int32 ParentBoneIndex, TArray<int32>& OutChildren) const;
	// True when ParentBoneIndex is an ancestor of ChildBoneIndex. Stops at a parent that does not precede its child.
	bool BoneIsChildOf(int32 ChildBoneIndex, int32 ParentBoneIndex) const;
	// True when every bone's parent precedes it and exactly bone 0 is a root: the order the engine builds and the
	// one component-space poses rely on.
	bool HasValidHierarchy() const;

	void Empty();
	// Same bones and bit-identical poses.
	bool operator==(const FReferenceSkeleton& Other) const;

	// Loading fails (error flag) for a negative or oversized bone count, or a parent index outside -1..Num-1.
	friend ENGINE_API FArchive& operator<<(FArchive& Ar, FReferenceSkeleton& Skeleton);

private:
	friend class FReferenceSkeletonModifier;
	void RebuildNameToIndexMap();

	TArray<FMeshBoneInfo> RawRefBoneInfo;
	TArray<FTransform> RawRefBonePose;
	TMap<FName, int32> RawNameToIndexMap;
};

// Edits a reference skeleton; the changes are committed (name lookup rebuilt) when the modifier is destroyed.
class ENGINE_API FReferenceSkeletonModifier
{
public:
	FReferenceSkeletonModifier(FReferenceSkeleton& InRefSkel, const USkeleton* InSkeleton) : RefSkeleton(InRefSkel)
	{
		(void)InSkeleton;
	}
	~FReferenceSkeletonModifier() { RefSkeleton.RebuildNameToIndexMap(); }
	FReferenceSkeletonModifier(const FReferenceSkeletonModifier&) = delete;
	FReferenceSkeletonModifier& operator=(const FReferenceSkeletonModifier&) = delete;

	// Appends the bone as given; the hierarchy is checked where it is used (HasValidHierarchy, the mesh build).
	void Add(const FMeshBoneInfo& BoneInfo, const FTransform& BonePose, bool bAllowMultipleRoots = false);
	void UpdateRefPoseTransform(int32 BoneIndex, const FTransform& BonePose);
	int32 FindBoneIndex(const FName& BoneName) const;
	const FReferenceSkeleton& GetReferenceSkeleton() const { return RefSkeleton; }

private:
	FReferenceSkeleton& RefSkeleton;
};
