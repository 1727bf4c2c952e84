// Small meshes built in code for the mesh preparation tests: closed and open boxes, tubes, touching tetrahedra.
#pragma once

#include "Core/Geometry/TWMesh.h"

#include <cmath>
#include <functional>

namespace TWMeshFixtures
{
// Appends the quad (A, B, C, D), counter-clockwise seen from outside, as the triangles (A, B, C) and (A, C, D).
inline void AddQuad(FTWMesh& Mesh, int32 A, int32 B, int32 C, int32 D)
{
	Mesh.Triangles.Add(FIntVector3(A, B, C));
	Mesh.Triangles.Add(FIntVector3(A, C, D));
}

// A flat grid of Cells x Cells unit quads in the XY plane, two triangles each, facing +Z.
inline FTWMesh MakeGrid(int32 Cells)
{
	FTWMesh Mesh;
	for (int32 Y = 0; Y <= Cells; ++Y)
	{
		for (int32 X = 0; X <= Cells; ++X)
		{
			Mesh.Vertices.Add(FVector3d(X, Y, 0));
		}
	}
	for (int32 Y = 0; Y < Cells; ++Y)
	{
		for (int32 X = 0; X < Cells; ++X)
		{
			const int32 V = Y * (Cells + 1) + X;
			AddQuad(Mesh, V, V + 1, V + Cells + 2, V + Cells + 1);
		}
	}
	return Mesh;
}

// The unit cube [0, Size]^3 with outward winding, twelve triangles; without the top face (z = Size) when bOpenTop.
inline FTWMesh MakeBox(bool bOpenTop = false, double Size = 1.0)
{
	FTWMesh Mesh;
	for (int32 Z = 0; Z < 2; ++Z)
	{
		Mesh.Vertices.Add(FVector3d(0, 0, Z * Size));
		Mesh.Vertices.Add(FVector3d(Size, 0, Z * Size));
		Mesh.Vertices.Add(FVector3d(Size, Size, Z * Size));
		Mesh.Vertices.Add(FVector3d(0, Size, Z * Size));
	}
	AddQuad(Mesh, 0, 3, 2, 1); // bottom
	if (!bOpenTop)
	{
		AddQuad(Mesh, 4, 5, 6, 7);
	}
	AddQuad(Mesh, 0, 1, 5, 4);
	AddQuad(Mesh, 2, 3, 7, 6);
	AddQuad(Mesh, 0, 4, 7, 3);
	AddQuad(Mesh, 1, 2, 6, 5);
	return Mesh;
}

// The open-topped unit box whose rim has an extra vertex (8) in the middle of the edge from vertex 4 to vertex 5,
// so the hole's boundary has three collinear vertices.
inline FTWMesh MakeOpenBoxWithCollinearRim()
{
	FTWMesh Mesh;
	Mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0.5, 0, 1}};
	AddQuad(Mesh, 0, 3, 2, 1);
	Mesh.Triangles.Add(FIntVector3(0, 1, 5));
	Mesh.Triangles.Add(FIntVector3(0, 5, 8));
	Mesh.Triangles.Add(FIntVector3(0, 8, 4));
	AddQuad(Mesh, 2, 3, 7, 6);
	AddQuad(Mesh, 0, 4, 7, 3);
	AddQuad(Mesh, 1, 2, 6, 5);
	return Mesh;
}

// An open tube without end caps: Segments side quads around the Z axis, radius Radius, bottom ring at z = 0 and
// top ring at TopHeight(angle).
inline FTWMesh MakeTube(
	int32 Segments, double Radius = 1.0, const std::function<double(double)>& TopHeight = [](double) { return 1.0; })
{
	FTWMesh Mesh;
	for (int32 Ring = 0; Ring < 2; ++Ring)
	{
		for (int32 Index = 0; Index < Segments; ++Index)
		{
			const double Angle = 2.0 * UE_DOUBLE_PI * Index / Segments;
			Mesh.Vertices.Add(FVector3d(Radius * std::cos(Angle), Radius * std::sin(Angle), Ring == 0 ? 0.0 : TopHeight(Angle)));
		}
	}
	for (int32 Index = 0; Index < Segments; ++Index)
	{
		const int32 Next = (Index + 1) % Segments;
		AddQuad(Mesh, Index, Next, Next + Segments, Index + Segments);
	}
	return Mesh;
}

// A unit UV sphere of Rings x Segments quads with the poles as triangle fans: 2 * Segments * (Rings - 1)
// triangles, outward winding; without the top fan (a planar hole of Segments edges) when bOpenTop.
inline FTWMesh MakeSphere(int32 Rings, int32 Segments, bool bOpenTop = false)
{
	FTWMesh Mesh;
	Mesh.Vertices.Add(FVector3d(0, 0, -1));
	for (int32 Ring = 1; Ring < Rings; ++Ring)
	{
		const double Polar = UE_DOUBLE_PI * Ring / Rings;
		for (int32 Segment = 0; Segment < Segments; ++Segment)
		{
			const double Azimuth = 2.0 * UE_DOUBLE_PI * Segment / Segments;
			Mesh.Vertices.Add(
				FVector3d(std::sin(Polar) * std::cos(Azimuth), std::sin(Polar) * std::sin(Azimuth), -std::cos(Polar)));
		}
	}
	const int32 Top = Mesh.Vertices.Add(FVector3d(0, 0, 1));
	auto Ring = [Segments](int32 R, int32 S) { return 1 + (R - 1) * Segments + (S % Segments); };
	for (int32 S = 0; S < Segments; ++S)
	{
		Mesh.Triangles.Add(FIntVector3(0, Ring(1, S + 1), Ring(1, S)));
		if (!bOpenTop)
		{
			Mesh.Triangles.Add(FIntVector3(Top, Ring(Rings - 1, S), Ring(Rings - 1, S + 1)));
		}
	}
	for (int32 R = 1; R < Rings - 1; ++R)
	{
		for (int32 S = 0; S < Segments; ++S)
		{
			AddQuad(Mesh, Ring(R, S), Ring(R, S + 1), Ring(R + 1, S + 1), Ring(R + 1, S));
		}
	}
	return Mesh;
}

// Two closed tetrahedra that touch only at vertex 0.
inline FTWMesh MakeTouchingTetrahedra()
{
	FTWMesh Mesh;
	Mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
	Mesh.Triangles = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}, {0, 4, 5}, {0, 6, 4}, {0, 5, 6}, {4, 6, 5}};
	return Mesh;
}
} // namespace TWMeshFixtures
