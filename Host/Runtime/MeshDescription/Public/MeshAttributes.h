// Names of the attributes every mesh description carries, and the helper that registers them.
#pragma once

#include "MeshDescription.h"

namespace MeshAttribute
{
namespace Vertex
{
extern MESHDESCRIPTION_API const FName Position; // FVector3f [cm]
}
namespace Triangle
{
extern MESHDESCRIPTION_API const FName Normal;
}
} // namespace MeshAttribute

// Registers and finds the base attributes (vertex Position). The description must outlive this object.
class MESHDESCRIPTION_API FMeshAttributes
{
public:
	explicit FMeshAttributes(FMeshDescription& InMeshDescription) : MeshDescription(InMeshDescription) {}
	virtual ~FMeshAttributes() = default;
	virtual void Register();

	TVertexAttributesRef<FVector3f> GetVertexPositions()
	{
		return MeshDescription.VertexAttributes().GetAttributesRef<FVector3f>(MeshAttribute::Vertex::Position);
	}
	TVertexAttributesConstRef<FVector3f> GetVertexPositions() const
	{
		return static_cast<const FMeshDescription&>(MeshDescription)
			.VertexAttributes()
			.GetAttributesRef<FVector3f>(MeshAttribute::Vertex::Position);
	}

protected:
	FMeshDescription& MeshDescription;
};
