// FAnimationRuntime: pose helpers of the animation system. The host has no animation graph; only the composition of
// local bone transforms into component space is here.
#pragma once

#include "Containers/Array.h"
#include "Containers/ArrayView.h"
#include "CoreMinimal.h"
#include "Math/Transform.h"

class FReferenceSkeleton;

class ENGINE_API FAnimationRuntime
{
public:
	// Composes BoneSpaceTransforms (one local transform per bone of RefSkeleton, in bone order) into
	// ComponentSpaceTransforms, each bone's local transform times its parent's component transform. A bone whose
	// parent does not precede it is taken as a root. BoneSpaceTransforms must hold one transform per bone.
	static void FillUpComponentSpaceTransforms(const FReferenceSkeleton& RefSkeleton,
											   const TArrayView<const FTransform>& BoneSpaceTransforms,
											   TArray<FTransform>& ComponentSpaceTransforms);
};
