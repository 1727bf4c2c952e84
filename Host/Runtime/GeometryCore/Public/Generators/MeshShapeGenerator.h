// Base of the generators that produce a triangle mesh as plain arrays.
#pragma once

#include "Containers/Array.h"
#include "IndexTypes.h"
#include "VectorTypes.h"

namespace UE::Geometry
{

// Output of a generator: vertex positions and triangles indexing them, in the engine's winding (front face
// (P2 - P0) x (P1 - P0)). Generate() replaces both arrays.
class FMeshShapeGenerator
{
public:
	TArray<FVector3d> Vertices;
	TArray<FIndex3i> Triangles;

	virtual ~FMeshShapeGenerator() = default;
	virtual FMeshShapeGenerator& Generate() = 0;

protected:
	void Reset()
	{
		Vertices.Reset();
		Triangles.Reset();
	}
};

} // namespace UE::Geometry
