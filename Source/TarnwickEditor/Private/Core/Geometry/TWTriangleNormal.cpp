/*
 * Turns triangle corners into a facing normal and tests it against a view: the mesh overload
 * passes its corners to the three-point one, which normalizes the cross product through
 * MakeUnitOrZero.
 */
#include "Core/Geometry/TWTriangleNormal.h"

#include "Core/Geometry/TWMesh.h"

namespace TW
{
FVector3d MakeUnitOrZero(const FVector3d& V)
{
	const double SizeSquared = V.SizeSquared();
	if (SizeSquared == 1.0)
	{
		return V;
	}
	if (SizeSquared >= UnitOrZeroMinSizeSquared)
	{
		return V / FMath::Sqrt(SizeSquared);
	}
	return FVector3d::ZeroVector;
}

FVector3d ComputeTriangleNormal(const FVector3d& V0, const FVector3d& V1, const FVector3d& V2)
{
	// V0 = (0,0,0), V1 = (1,0,0), V2 = (0,1,0) gives (0,0,-1).
	return MakeUnitOrZero((V2 - V0).Cross(V1 - V0));
}

FVector3d ComputeTriangleNormal(const FTWMesh& Mesh, int32 Triangle)
{
	const FIntVector3& T = Mesh.Triangles[Triangle];
	return ComputeTriangleNormal(Mesh.Vertices[T.X], Mesh.Vertices[T.Y], Mesh.Vertices[T.Z]);
}

bool IsTriangleFacingViewer(const FTWMesh& Mesh, int32 Triangle, const FVector3d& ToViewer, bool bPerspective)
{
	const FIntVector3& T = Mesh.Triangles[Triangle];
	const FVector3d& V0 = Mesh.Vertices[T.X];
	const FVector3d& V1 = Mesh.Vertices[T.Y];
	const FVector3d& V2 = Mesh.Vertices[T.Z];
	// Both modes yield a ray leading away from the viewer, so a negative dot product means facing.
	const FVector3d ViewRay = bPerspective ? (V0 + V1 + V2) / 3.0 - ToViewer : ToViewer;
	return ViewRay.Dot(ComputeTriangleNormal(V0, V1, V2)) < 0.0;
}
} // namespace TW
