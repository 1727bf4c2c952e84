/*
 * Scans the mesh's triangles once and keeps those whose source id is in a set of wanted ids. The
 * three public lookups all end in that scan and differ in whether an id without a triangle is
 * ignored or fails the call.
 */
#include "Editing/TWPaintedTriangles.h"

#include "Core/Geometry/TWMesh.h"

namespace
{
// The triangles carrying the wanted ids, ascending, and whether every wanted id was found.
TArray<int32> CollectTrianglesWithSourceIds(const FTWMesh& Mesh, TConstArrayView<int32> SourceTriangleIds, bool& bOutAllFound)
{
	TSet<int32> Wanted;
	Wanted.Append(SourceTriangleIds);
	TSet<int32> Found;
	TArray<int32> Indices;
	for (int32 Index = 0; Index < Mesh.Triangles.Num(); ++Index)
	{
		const int32 Id = Mesh.GetSourceTriangleId(Index);
		if (Wanted.Contains(Id))
		{
			Indices.Add(Index);
			Found.Add(Id);
		}
	}
	// Both sides are sets, so repeats count once: wanted 5, 5, 9 against triangles carrying 5, 5,
	// 9 compares 2 with 2. An empty request counts as all found.
	bOutAllFound = Found.Num() == Wanted.Num();
	return Indices;
}
} // namespace

namespace TW
{
TArray<int32> FindTrianglesWithSourceIds(const FTWMesh& Mesh, TConstArrayView<int32> SourceTriangleIds)
{
	bool bAllFound = false;
	return CollectTrianglesWithSourceIds(Mesh, SourceTriangleIds, bAllFound);
}

TArray<int32> FindHullTriangleIndices(const FTWMesh& Mesh, const FTWHullDef& Hull)
{
	return FindTrianglesWithSourceIds(Mesh, Hull.Triangles);
}

bool MapPaintToLocalTriangles(const FTWMesh& Mesh, TConstArrayView<int32> SourceTriangleIds, TArray<int32>& OutLocal)
{
	bool bAllFound = false;
	OutLocal = CollectTrianglesWithSourceIds(Mesh, SourceTriangleIds, bAllFound);
	if (!bAllFound)
	{
		OutLocal.Reset();
		return false;
	}
	return true;
}
} // namespace TW
