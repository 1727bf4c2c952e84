// UE::AnimationCore::FBoneWeight: one bone's influence on a skinned vertex, the weight held as a 16-bit fraction of
// one (65535 is the full weight), the form skin weights are stored and built in.
#pragma once

#include "BoneIndices.h"
#include "CoreMinimal.h"

namespace UE::AnimationCore
{
// Influences one vertex can hold in a skin weight set.
static constexpr int32 MaxInlineBoneWeightCount = 12;

class FBoneWeight
{
public:
	FBoneWeight(FBoneIndexType InBoneIndex, uint16 InWeight) : BoneIndex(InBoneIndex), RawWeight(InWeight) {}
	// InWeight [0..1] is clamped to the range and rounded to the nearest 16-bit step; NaN counts as 0.
	FBoneWeight(FBoneIndexType InBoneIndex, float InWeight)
		: BoneIndex(InBoneIndex),
		  RawWeight(FMath::IsNaN(InWeight) ? 0 : static_cast<uint16>(FMath::Clamp(InWeight, 0.0f, 1.0f) * 65535.0f + 0.5f))
	{
	}

	FBoneIndexType GetBoneIndex() const { return BoneIndex; }
	uint16 GetRawWeight() const { return RawWeight; }
	float GetWeight() const { return static_cast<float>(RawWeight) / 65535.0f; }

private:
	FBoneIndexType BoneIndex;
	uint16 RawWeight;
};

// How a vertex's weights are pruned and normalised when they are set. This host stores the weights as they are given
// and normalises them when the skinned mesh is built, so the settings have no options.
class FBoneWeightsSettings
{
};
} // namespace UE::AnimationCore
