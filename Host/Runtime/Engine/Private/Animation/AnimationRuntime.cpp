/*
 * Turns parent-relative bone transforms into component-space ones in a single forward pass.
 */
#include "AnimationRuntime.h"

#include "ReferenceSkeleton.h"

void FAnimationRuntime::FillUpComponentSpaceTransforms(const FReferenceSkeleton& RefSkeleton,
													   const TArrayView<const FTransform>& BoneSpaceTransforms,
													   TArray<FTransform>& ComponentSpaceTransforms)
{
	const TArray<FMeshBoneInfo>& Bones = RefSkeleton.GetRefBoneInfo();
	check(BoneSpaceTransforms.Num() == Bones.Num());
	ComponentSpaceTransforms.SetNum(Bones.Num());
	for (int32 Index = 0; Index < Bones.Num(); ++Index)
	{
		const int32 Parent = Bones[Index].ParentIndex;
		// The parent's result must already be computed: a child 5 along X under an unrotated,
		// unscaled parent at 10 lands at 15. Otherwise the bone's transform is used unchanged.
		ComponentSpaceTransforms[Index] = Parent >= 0 && Parent < Index
											  ? BoneSpaceTransforms[Index] * ComponentSpaceTransforms[Parent]
											  : BoneSpaceTransforms[Index];
	}
}
