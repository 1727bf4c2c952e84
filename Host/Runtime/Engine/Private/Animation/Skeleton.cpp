/*
 * Grows a skeleton with bones from meshes and saves or loads its bone tree through a byte buffer.
 * Merging edits a copy that replaces ReferenceSkeleton at the end.
 */
#include "Animation/Skeleton.h"

#include "Engine/AssetUserDataArray.h"
#include "Engine/SkeletalMesh.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"

TW_IMPLEMENT_ASSET_USER_DATA(USkeleton)

bool USkeleton::MergeAllBonesToBoneTree(const USkeletalMesh* InSkelMesh, bool bShowProgress)
{
	(void)bShowProgress;
	if (!InSkelMesh)
		return false;
	const FReferenceSkeleton& MeshSkeleton = InSkelMesh->GetRefSkeleton();
	if (MeshSkeleton.GetNum() == 0 || !MeshSkeleton.HasValidHierarchy())
		return false;
	if (ReferenceSkeleton.GetNum() == 0)
	{
		ReferenceSkeleton = MeshSkeleton;
		return true;
	}
	// Trees are joined by bone name, so both must share the root; the loop can then start at bone
	// 1.
	if (ReferenceSkeleton.GetBoneName(0) != MeshSkeleton.GetBoneName(0))
		return false;
	// Mesh bones come parent first, so each missing bone's parent is already in the skeleton when it is reached.
	FReferenceSkeleton Merged = ReferenceSkeleton;
	{
		FReferenceSkeletonModifier Modifier(Merged, this);
		for (int32 Index = 1; Index < MeshSkeleton.GetNum(); ++Index)
		{
			const FName Name = MeshSkeleton.GetBoneName(Index);
			if (Modifier.FindBoneIndex(Name) != INDEX_NONE)
				continue;
			// Indices differ between the two trees, so the parent is looked up by name: mesh bone
			// 1 may be skeleton bone 5.
			const int32 Parent = Modifier.FindBoneIndex(MeshSkeleton.GetBoneName(MeshSkeleton.GetParentIndex(Index)));
			check(Parent != INDEX_NONE);
			Modifier.Add(FMeshBoneInfo(Name, MeshSkeleton.GetRefBoneInfo()[Index].ExportName, Parent),
						 MeshSkeleton.GetRefBonePose()[Index]);
		}
	}
	ReferenceSkeleton = MoveTemp(Merged);
	return true;
}

void USkeleton::Serialize(FArchive& Ar)
{
	if (Ar.IsSaving())
	{
		// The buffer must be filled before Super::Serialize when saving, and is read back only
		// after it when loading.
		SkeletonBulkData.Reset();
		FMemoryWriter Writer(SkeletonBulkData, Ar.IsPersistent());
		Writer << ReferenceSkeleton;
	}
	Super::Serialize(Ar);
	if (Ar.IsLoading() && SkeletonBulkData.Num())
	{
		FReferenceSkeleton Loaded;
		FMemoryReader Reader(SkeletonBulkData, Ar.IsPersistent());
		Reader << Loaded;
		// Leftover bytes count as failure too; the current ReferenceSkeleton is then kept.
		if (Reader.IsError() || Reader.Tell() != Reader.TotalSize())
			Ar.SetError();
		else
			ReferenceSkeleton = MoveTemp(Loaded);
	}
	SkeletonBulkData.Reset();
}
