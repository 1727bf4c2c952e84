// Views of the skin weights of a skeletal mesh description's vertices (see FSkeletalMeshAttributes). A vertex holds
// up to UE::AnimationCore::MaxInlineBoneWeightCount weights in the order they were set; their bone indices index the
// reference skeleton of the mesh the description is committed to. The views stay valid as long as the attribute
// they look at (see TMeshAttributesRef).
#pragma once

#include "BoneWeights.h"
#include "CoreMinimal.h"
#include "MeshAttributeArray.h"

// The weights of one vertex, in the order they were set; a copy that outlives the view it came from.
class SKELETALMESHDESCRIPTION_API FVertexBoneWeights
{
public:
	int32 Num() const { return Weights.Num(); }
	UE::AnimationCore::FBoneWeight operator[](int32 Index) const { return Weights[Index]; }

private:
	friend class FSkinWeightsVertexAttributesConstRef;
	TArray<UE::AnimationCore::FBoneWeight, TInlineAllocator<UE::AnimationCore::MaxInlineBoneWeightCount>> Weights;
};

class SKELETALMESHDESCRIPTION_API FSkinWeightsVertexAttributesConstRef
{
public:
	FSkinWeightsVertexAttributesConstRef() = default;
	// InAttributesRef holds one int32 channel per weight slot (see FSkeletalMeshAttributes::Register).
	explicit FSkinWeightsVertexAttributesConstRef(TVertexAttributesConstRef<int32> InAttributesRef)
		: AttributesRef(InAttributesRef)
	{
	}

	bool IsValid() const { return AttributesRef.IsValid(); }
	FVertexBoneWeights Get(const FVertexID InVertexIndex) const;

private:
	TVertexAttributesConstRef<int32> AttributesRef;
};

class SKELETALMESHDESCRIPTION_API FSkinWeightsVertexAttributesRef
{
public:
	FSkinWeightsVertexAttributesRef() = default;
	explicit FSkinWeightsVertexAttributesRef(TVertexAttributesRef<int32> InAttributesRef) : AttributesRef(InAttributesRef) {}

	bool IsValid() const { return AttributesRef.IsValid(); }
	// Replaces the vertex's weights with InWeights, those of raw weight 0 left out; at most MaxInlineBoneWeightCount
	// may remain. The build normalises them, so they need not sum to one (see FBoneWeightsSettings).
	void Set(const FVertexID InVertexIndex, TArrayView<const UE::AnimationCore::FBoneWeight> InWeights,
			 const UE::AnimationCore::FBoneWeightsSettings& InSettings) const;
	FVertexBoneWeights Get(const FVertexID InVertexIndex) const
	{
		return FSkinWeightsVertexAttributesConstRef(AttributesRef).Get(InVertexIndex);
	}

private:
	TVertexAttributesRef<int32> AttributesRef;
};
