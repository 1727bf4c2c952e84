/*
 * Answers point queries on a triangle mesh: nearest triangle, winding number, inside or outside.
 * The constructor builds a chain in which the adapter points to the arrays, the tree to the
 * adapter and the winding tree to the tree, so the order of setup matters.
 */
#include "Core/Decomposition/TWMeshSpatialTrees.h"

#include "Core/Geometry/TWMesh.h"

FTWMeshSpatialTrees::FTWMeshSpatialTrees(const FTWMesh& Mesh) : Vertices(Mesh.Vertices)
{
	const int32 NumVertices = Vertices.Num();
	Indices.Reserve(Mesh.Triangles.Num() * 3);
	for (const FIntVector3& Triangle : Mesh.Triangles)
	{
		// Triangles with an index out of range are left out, which shifts the numbering: if
		// triangle 1 is dropped, the tree's 1 is the mesh's 2.
		if (Triangle.X >= 0 && Triangle.X < NumVertices && Triangle.Y >= 0 && Triangle.Y < NumVertices && Triangle.Z >= 0 &&
			Triangle.Z < NumVertices)
		{
			Indices.Append({uint32(Triangle.X), uint32(Triangle.Y), uint32(Triangle.Z)});
		}
	}
	Adapter.SetSources(&Vertices, &Indices);
	Tree.SetMesh(&Adapter, true);
	Winding = MakeUnique<UE::Geometry::TFastWindingTree<UE::Geometry::FIndexMeshArrayAdapterd>>(&Tree, true);
}

double FTWMeshSpatialTrees::FastWindingNumber(const FVector3d& P) const
{
	return Winding->FastWindingNumber(P);
}

bool FTWMeshSpatialTrees::IsInside(const FVector3d& P) const
{
	// The absolute value makes the test independent of the mesh's winding; exactly 0.5 counts as
	// outside.
	return FMath::Abs(Winding->FastWindingNumber(P)) > 0.5;
}

int32 FTWMeshSpatialTrees::FindNearestTriangle(const FVector3d& P, double& OutDistanceSquared, double MaxDistance) const
{
	const UE::Geometry::IMeshSpatial::FQueryOptions Options(MaxDistance);
	return Tree.FindNearestTriangle(P, OutDistanceSquared, Options);
}

void FTWMeshSpatialTrees::GetTriangle(int32 Triangle, FVector3d& OutA, FVector3d& OutB, FVector3d& OutC) const
{
	Adapter.GetTriVertices(Triangle, OutA, OutB, OutC);
}
