// Per-triangle measures shared by the generation passes.
#pragma once

#include "CoreMinimal.h"
#include "Core/Geometry/TWMesh.h"

namespace TW
{
// Squared length below which a triangle vector has no direction (the single-precision value of 1e-8).
constexpr double SmallTriangleVectorSquared = double(1e-8f);

// V divided by its length; V itself when its squared length is exactly 1; the zero vector when the squared length is
// below MinSquaredLength.
inline FVector3d NormalizeTriangleVector(const FVector3d& V, double MinSquaredLength)
{
	const double SquaredLength = V.SquaredLength();
	if (SquaredLength == 1.0)
	{
		return V;
	}
	if (SquaredLength < MinSquaredLength)
	{
		return FVector3d::ZeroVector;
	}
	return V / FMath::Sqrt(SquaredLength);
}

// ((P1 - P0) x (P2 - P0)) / 2: its length is the triangle's area.
inline FVector3d TriangleAreaVector(const FVector3d& P0, const FVector3d& P1, const FVector3d& P2)
{
	return FVector3d::CrossProduct(P1 - P0, P2 - P0) * 0.5;
}

inline FVector3d TriangleAreaVector(const FTWMesh& Mesh, int32 Triangle)
{
	const FIntVector3& T = Mesh.Triangles[Triangle];
	return TriangleAreaVector(Mesh.Vertices[T.X], Mesh.Vertices[T.Y], Mesh.Vertices[T.Z]);
}

inline FVector3d TriangleCentroid(const FTWMesh& Mesh, int32 Triangle)
{
	const FIntVector3& T = Mesh.Triangles[Triangle];
	return (Mesh.Vertices[T.X] + Mesh.Vertices[T.Y] + Mesh.Vertices[T.Z]) / 3.0;
}

// The unit normal from (V1 - V0) x (V2 - V0): zero below a squared length of 1e-8, unchanged at exactly 1.
inline FVector3d TriangleUnitNormal(const FTWMesh& Mesh, int32 Triangle)
{
	const FIntVector3& T = Mesh.Triangles[Triangle];
	const FVector3d& V0 = Mesh.Vertices[T.X];
	return NormalizeTriangleVector(FVector3d::CrossProduct(Mesh.Vertices[T.Y] - V0, Mesh.Vertices[T.Z] - V0), 1e-8);
}
} // namespace TW
