// Meshes built in code for the generation pipeline's tests and benchmarks: boxes, nests, sheets and combinations.
#pragma once

#include "Core/Geometry/TWMesh.h"
#include "Core/Queries/TWQueryTestMeshes.h"

namespace TWGenerationTest
{
// Appends Source to Mesh with renumbered vertices; reversed swaps the second and third corner of every triangle.
inline void AppendMesh(FTWMesh& Mesh, const FTWMesh& Source, bool bReversed = false)
{
	const int32 Offset = Mesh.Vertices.Num();
	Mesh.Vertices.Append(Source.Vertices);
	for (const FIntVector3& Triangle : Source.Triangles)
	{
		Mesh.Triangles.Add(bReversed ? FIntVector3(Offset + Triangle.X, Offset + Triangle.Z, Offset + Triangle.Y)
									 : FIntVector3(Offset + Triangle.X, Offset + Triangle.Y, Offset + Triangle.Z));
	}
}

// An axis-aligned box from Min to Max with outward winding ((P1 - P0) x (P2 - P0) points out; positive signed volume).
inline FTWMesh MakeBox(const FVector3d& Min, const FVector3d& Max, bool bReversed = false)
{
	FTWMesh Mesh;
	AppendMesh(Mesh, TWQueryTest::MakeBoxMesh(Min, Max), bReversed);
	return Mesh;
}

// A cube of edge Size centred on Centre.
inline FTWMesh MakeCube(const FVector3d& Centre, double Size, bool bReversed = false)
{
	const FVector3d Half(0.5 * Size);
	return MakeBox(Centre - Half, Centre + Half, bReversed);
}

// Every triangle with vertices of its own (a soup of the mesh as an unwelded export would give it).
inline FTWMesh MakeUnwelded(const FTWMesh& Source)
{
	FTWMesh Mesh;
	for (const FIntVector3& Triangle : Source.Triangles)
	{
		const int32 First = Mesh.Vertices.Num();
		Mesh.Vertices.Append({Source.Vertices[Triangle.X], Source.Vertices[Triangle.Y], Source.Vertices[Triangle.Z]});
		Mesh.Triangles.Add(FIntVector3(First, First + 1, First + 2));
	}
	return Mesh;
}

// A Cells x Cells grid of Size-wide squares in the plane z = Height, facing +Z.
inline FTWMesh MakeSquareGrid(int32 Cells, double Size, double Height = 0.0, const FVector3d& Origin = FVector3d::ZeroVector)
{
	FTWMesh Mesh;
	for (int32 Y = 0; Y <= Cells; ++Y)
	{
		for (int32 X = 0; X <= Cells; ++X)
		{
			Mesh.Vertices.Add(Origin + FVector3d(X * Size / Cells, Y * Size / Cells, Height));
		}
	}
	for (int32 Y = 0; Y < Cells; ++Y)
	{
		for (int32 X = 0; X < Cells; ++X)
		{
			const int32 A = Y * (Cells + 1) + X;
			Mesh.Triangles.Add(FIntVector3(A, A + 1, A + Cells + 2));
			Mesh.Triangles.Add(FIntVector3(A, A + Cells + 2, A + Cells + 1));
		}
	}
	return Mesh;
}

// Six times the signed volume of the mesh.
inline double SixSignedVolume(const FTWMesh& Mesh)
{
	double Sum = 0.0;
	for (const FIntVector3& T : Mesh.Triangles)
	{
		Sum += FVector3d::DotProduct(Mesh.Vertices[T.X], FVector3d::CrossProduct(Mesh.Vertices[T.Y], Mesh.Vertices[T.Z]));
	}
	return Sum;
}
} // namespace TWGenerationTest
