// Small meshes built in code for the query tests and benchmarks.
#pragma once

#include "Core/Geometry/TWMesh.h"

#include <cmath>
#include <random>

namespace TWQueryTest
{
// NumTriangles independent triangles with corners drawn uniformly from [-Extent, Extent]^3 (fixed seed).
inline FTWMesh MakeTriangleSoup(int32 NumTriangles, uint32 Seed, double Extent = 10.0, double MaxEdge = 2.0)
{
	std::mt19937 Random(Seed);
	std::uniform_real_distribution<double> Position(-Extent, Extent);
	std::uniform_real_distribution<double> Offset(-MaxEdge, MaxEdge);
	FTWMesh Mesh;
	for (int32 Index = 0; Index < NumTriangles; ++Index)
	{
		const FVector3d A(Position(Random), Position(Random), Position(Random));
		const int32 First = Mesh.Vertices.Num();
		Mesh.Vertices.Add(A);
		Mesh.Vertices.Add(A + FVector3d(Offset(Random), Offset(Random), Offset(Random)));
		Mesh.Vertices.Add(A + FVector3d(Offset(Random), Offset(Random), Offset(Random)));
		Mesh.Triangles.Add(FIntVector3(First, First + 1, First + 2));
	}
	return Mesh;
}

// A height field of (Cells x Cells) quads over [0, Cells]^2 with z drawn from [0, Bump] (fixed seed); two triangles
// per quad, shared vertices.
inline FTWMesh MakeHeightField(int32 Cells, uint32 Seed, double Bump = 1.0)
{
	std::mt19937 Random(Seed);
	std::uniform_real_distribution<double> Height(0.0, Bump);
	FTWMesh Mesh;
	for (int32 Y = 0; Y <= Cells; ++Y)
	{
		for (int32 X = 0; X <= Cells; ++X)
		{
			Mesh.Vertices.Add(FVector3d(X, Y, Height(Random)));
		}
	}
	for (int32 Y = 0; Y < Cells; ++Y)
	{
		for (int32 X = 0; X < Cells; ++X)
		{
			const int32 V00 = Y * (Cells + 1) + X;
			const int32 V10 = V00 + 1;
			const int32 V01 = V00 + Cells + 1;
			const int32 V11 = V01 + 1;
			Mesh.Triangles.Add(FIntVector3(V00, V10, V11));
			Mesh.Triangles.Add(FIntVector3(V00, V11, V01));
		}
	}
	return Mesh;
}

// An axis-aligned box mesh from Min to Max, two outward triangles per face.
inline FTWMesh MakeBoxMesh(const FVector3d& Min, const FVector3d& Max)
{
	FTWMesh Mesh;
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		Mesh.Vertices.Add(FVector3d((Corner & 1) ? Max.X : Min.X, (Corner & 2) ? Max.Y : Min.Y, (Corner & 4) ? Max.Z : Min.Z));
	}
	Mesh.Triangles = {FIntVector3(0, 2, 3), FIntVector3(0, 3, 1), FIntVector3(4, 5, 7), FIntVector3(4, 7, 6),
					  FIntVector3(0, 1, 5), FIntVector3(0, 5, 4), FIntVector3(2, 6, 7), FIntVector3(2, 7, 3),
					  FIntVector3(0, 4, 6), FIntVector3(0, 6, 2), FIntVector3(1, 3, 7), FIntVector3(1, 7, 5)};
	return Mesh;
}

// A UV sphere of the given radius around Centre.
inline FTWMesh MakeSphereMesh(const FVector3d& Centre, double Radius, int32 Rings, int32 Segments)
{
	FTWMesh Mesh;
	Mesh.Vertices.Add(Centre + FVector3d(0, 0, Radius));
	for (int32 Ring = 1; Ring < Rings; ++Ring)
	{
		const double Theta = UE_DOUBLE_PI * Ring / Rings;
		for (int32 Segment = 0; Segment < Segments; ++Segment)
		{
			const double Phi = 2.0 * UE_DOUBLE_PI * Segment / Segments;
			Mesh.Vertices.Add(
				Centre + Radius * FVector3d(std::sin(Theta) * std::cos(Phi), std::sin(Theta) * std::sin(Phi), std::cos(Theta)));
		}
	}
	const int32 Bottom = Mesh.Vertices.Add(Centre - FVector3d(0, 0, Radius));
	auto RingVertex = [Segments](int32 Ring, int32 Segment) { return 1 + (Ring - 1) * Segments + (Segment % Segments); };
	for (int32 Segment = 0; Segment < Segments; ++Segment)
	{
		Mesh.Triangles.Add(FIntVector3(0, RingVertex(1, Segment), RingVertex(1, Segment + 1)));
		for (int32 Ring = 1; Ring < Rings - 1; ++Ring)
		{
			Mesh.Triangles.Add(
				FIntVector3(RingVertex(Ring, Segment), RingVertex(Ring + 1, Segment), RingVertex(Ring + 1, Segment + 1)));
			Mesh.Triangles.Add(
				FIntVector3(RingVertex(Ring, Segment), RingVertex(Ring + 1, Segment + 1), RingVertex(Ring, Segment + 1)));
		}
		Mesh.Triangles.Add(FIntVector3(Bottom, RingVertex(Rings - 1, Segment + 1), RingVertex(Rings - 1, Segment)));
	}
	return Mesh;
}
} // namespace TWQueryTest
