// The attributes a Skeletal Mesh source model carries: those of a Static Mesh source model and the skin weights of
// its vertices.
#pragma once

#include "SkinWeightsAttributesRef.h"
#include "StaticMeshAttributes.h"

namespace MeshAttribute::Vertex
{
// int32, MaxInlineBoneWeightCount channels: the packed weights FSkinWeightsVertexAttributesRef reads and writes.
extern SKELETALMESHDESCRIPTION_API const FName SkinWeights;
} // namespace MeshAttribute::Vertex

class SKELETALMESHDESCRIPTION_API FSkeletalMeshAttributes : public FStaticMeshAttributes
{
public:
	using FStaticMeshAttributes::FStaticMeshAttributes;

	// Registers the Static Mesh attributes and the skin weights (no weights on any vertex); existing attributes of
	// the same type and channel count are kept.
	void Register() override;

	// Invalid before Register.
	FSkinWeightsVertexAttributesRef GetVertexSkinWeights()
	{
		return FSkinWeightsVertexAttributesRef(
			MeshDescription.VertexAttributes().GetAttributesRef<int32>(MeshAttribute::Vertex::SkinWeights));
	}
};
