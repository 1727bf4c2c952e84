// Union-find over indices stored as a parent array (each root is its own parent).
#pragma once

#include "CoreMinimal.h"
#include "Core/Geometry/TWMesh.h"

namespace TW
{
// The root of Index's set; halves the path on the way (each visited entry takes its grandparent).
inline int32 FindUnionRoot(TArray<int32>& Parents, int32 Index)
{
	while (Parents[Index] != Index)
	{
		Parents[Index] = Parents[Parents[Index]];
		Index = Parents[Index];
	}
	return Index;
}

// One set per vertex-connected component of Mesh: every vertex starts alone and each triangle joins its corners' sets
// under the first corner's root, in triangle order.
inline void UniteTriangleCorners(const FTWMesh& Mesh, TArray<int32>& OutParents)
{
	OutParents.SetNumUninitialized(Mesh.Vertices.Num());
	for (int32 Vertex = 0; Vertex < OutParents.Num(); ++Vertex)
	{
		OutParents[Vertex] = Vertex;
	}
	for (const FIntVector3& Triangle : Mesh.Triangles)
	{
		const int32 Root = FindUnionRoot(OutParents, Triangle.X);
		OutParents[FindUnionRoot(OutParents, Triangle.Y)] = Root;
		OutParents[FindUnionRoot(OutParents, Triangle.Z)] = Root;
	}
}
} // namespace TW
