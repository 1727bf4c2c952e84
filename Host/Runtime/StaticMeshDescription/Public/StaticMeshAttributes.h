// The attributes a Static Mesh source model carries, on top of the vertex Position of FMeshAttributes.
#pragma once

#include "MeshAttributes.h"

namespace MeshAttribute
{
namespace VertexInstance
{
extern STATICMESHDESCRIPTION_API const FName TextureCoordinate; // FVector2f, one channel per UV set
extern STATICMESHDESCRIPTION_API const FName Normal;			// FVector3f
extern STATICMESHDESCRIPTION_API const FName Tangent;			// FVector3f
extern STATICMESHDESCRIPTION_API const FName BinormalSign;		// float, +1 or -1
extern STATICMESHDESCRIPTION_API const FName Color;				// FVector4f, linear RGBA
} // namespace VertexInstance
namespace PolygonGroup
{
extern STATICMESHDESCRIPTION_API const FName ImportedMaterialSlotName; // FName
}
} // namespace MeshAttribute

class STATICMESHDESCRIPTION_API FStaticMeshAttributes : public FMeshAttributes
{
public:
	using FMeshAttributes::FMeshAttributes;

	// Registers Position, Normal, Tangent, BinormalSign, Color, one TextureCoordinate channel and
	// ImportedMaterialSlotName; existing attributes of the same type and channel count are kept.
	void Register() override;

	TVertexInstanceAttributesRef<FVector2f> GetVertexInstanceUVs()
	{
		return MeshDescription.VertexInstanceAttributes().GetAttributesRef<FVector2f>(
			MeshAttribute::VertexInstance::TextureCoordinate);
	}
	TVertexInstanceAttributesRef<FVector3f> GetVertexInstanceNormals()
	{
		return MeshDescription.VertexInstanceAttributes().GetAttributesRef<FVector3f>(MeshAttribute::VertexInstance::Normal);
	}
	TVertexInstanceAttributesRef<FVector3f> GetVertexInstanceTangents()
	{
		return MeshDescription.VertexInstanceAttributes().GetAttributesRef<FVector3f>(MeshAttribute::VertexInstance::Tangent);
	}
	TVertexInstanceAttributesRef<float> GetVertexInstanceBinormalSigns()
	{
		return MeshDescription.VertexInstanceAttributes().GetAttributesRef<float>(MeshAttribute::VertexInstance::BinormalSign);
	}
	TVertexInstanceAttributesRef<FVector4f> GetVertexInstanceColors()
	{
		return MeshDescription.VertexInstanceAttributes().GetAttributesRef<FVector4f>(MeshAttribute::VertexInstance::Color);
	}
	TPolygonGroupAttributesRef<FName> GetPolygonGroupMaterialSlotNames()
	{
		return MeshDescription.PolygonGroupAttributes().GetAttributesRef<FName>(
			MeshAttribute::PolygonGroup::ImportedMaterialSlotName);
	}
};
