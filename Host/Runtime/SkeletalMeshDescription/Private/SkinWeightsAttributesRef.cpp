/*
 * Stores a vertex's bone weights in int32 channels: Set packs the nonzero weights into the leading
 * channels and zeroes the rest, and Get unpacks channels until the first empty one.
 */
#include "SkinWeightsAttributesRef.h"

// Each slot packs one weight as (bone index << 16) | raw weight; a slot of raw weight 0 is empty, and the filled
// slots come first.
namespace
{
// Bone 3 with raw weight 0x8000 gives (3 << 16) | 0x8000 = 0x00038000; shifting as uint32 keeps
// large bone indices out of signed arithmetic.
int32 Pack(const UE::AnimationCore::FBoneWeight& Weight)
{
	return static_cast<int32>((static_cast<uint32>(Weight.GetBoneIndex()) << 16) | Weight.GetRawWeight());
}

UE::AnimationCore::FBoneWeight Unpack(int32 Slot)
{
	const uint32 Bits = static_cast<uint32>(Slot);
	return UE::AnimationCore::FBoneWeight(static_cast<FBoneIndexType>(Bits >> 16), static_cast<uint16>(Bits & 0xFFFFu));
}
} // namespace

FVertexBoneWeights FSkinWeightsVertexAttributesConstRef::Get(const FVertexID InVertexIndex) const
{
	check(IsValid());
	FVertexBoneWeights Result;
	for (int32 Channel = 0; Channel < AttributesRef.GetNumChannels(); ++Channel)
	{
		const UE::AnimationCore::FBoneWeight Weight = Unpack(AttributesRef.Get(InVertexIndex, Channel));
		if (Weight.GetRawWeight() == 0)
			break;
		Result.Weights.Add(Weight);
	}
	return Result;
}

void FSkinWeightsVertexAttributesRef::Set(const FVertexID InVertexIndex,
										  TArrayView<const UE::AnimationCore::FBoneWeight> InWeights,
										  const UE::AnimationCore::FBoneWeightsSettings&) const
{
	check(IsValid());
	int32 Channel = 0;
	for (const UE::AnimationCore::FBoneWeight& Weight : InWeights)
		if (Weight.GetRawWeight() != 0)
		{
			check(Channel < AttributesRef.GetNumChannels());
			AttributesRef.Set(InVertexIndex, Channel++, Pack(Weight));
		}
	// Clears what a longer earlier set left behind; otherwise Get would read on into old weights.
	for (; Channel < AttributesRef.GetNumChannels(); ++Channel)
		AttributesRef.Set(InVertexIndex, Channel, 0);
}
