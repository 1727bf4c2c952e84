/*
 * Adds a per-vertex int32 attribute, one channel per weight slot with default 0, to the static
 * mesh attributes.
 */
#include "SkeletalMeshAttributes.h"

const FName MeshAttribute::Vertex::SkinWeights("SkinWeights");

void FSkeletalMeshAttributes::Register()
{
	FStaticMeshAttributes::Register();
	MeshDescription.VertexAttributes().RegisterAttribute<int32>(MeshAttribute::Vertex::SkinWeights,
																UE::AnimationCore::MaxInlineBoneWeightCount, 0);
}
