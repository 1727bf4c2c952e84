// Small closed and open meshes built in code for the GeometryCore tests and benchmarks.
#pragma once

#include "DynamicMesh/DynamicMesh3.h"

#include <cmath>
#include <map>
#include <random>
#include <tuple>

namespace TWGeometryTest
{

// A sphere made from a cube whose faces are split into N x N quads, every vertex pushed onto the sphere (radius scaled
// by 1 + Noise * a fixed-seed random value). Closed, with the engine's winding: (V2 - V0) x (V1 - V0) points out.
inline void MakeSphere(UE::Geometry::FDynamicMesh3& Mesh, int32 N, double Radius = 1.0, double Noise = 0.0, uint32 Seed = 1)
{
	using namespace UE::Geometry;
	std::mt19937 Rng(Seed);
	std::uniform_real_distribution<double> U(-1.0, 1.0);
	std::map<std::tuple<int32, int32, int32>, int32> Ids;
	auto Vertex = [&](int32 I, int32 J, int32 K)
	{
		const auto Key = std::make_tuple(I, J, K);
		const auto Found = Ids.find(Key);
		if (Found != Ids.end())
		{
			return Found->second;
		}
		const FVector3d P(2.0 * I / N - 1.0, 2.0 * J / N - 1.0, 2.0 * K / N - 1.0);
		const double R = Radius * (1.0 + Noise * U(Rng));
		const int32 Id = Mesh.AppendVertex(P * (R / P.Size()));
		Ids.emplace(Key, Id);
		return Id;
	};
	auto AddOriented = [&](int32 A, int32 B, int32 C)
	{
		const FVector3d PA = Mesh.GetVertex(A), PB = Mesh.GetVertex(B), PC = Mesh.GetVertex(C);
		if (Dot(Cross(PC - PA, PB - PA), PA + PB + PC) < 0.0)
		{
			std::swap(B, C);
		}
		Mesh.AppendTriangle(A, B, C);
	};
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		for (int32 Side = 0; Side <= N; Side += N)
		{
			for (int32 U0 = 0; U0 < N; ++U0)
			{
				for (int32 V0 = 0; V0 < N; ++V0)
				{
					int32 Q[4];
					const int32 UV[4][2] = {{U0, V0}, {U0 + 1, V0}, {U0 + 1, V0 + 1}, {U0, V0 + 1}};
					for (int32 K = 0; K < 4; ++K)
					{
						int32 C[3];
						C[Axis] = Side;
						C[(Axis + 1) % 3] = UV[K][0];
						C[(Axis + 2) % 3] = UV[K][1];
						Q[K] = Vertex(C[0], C[1], C[2]);
					}
					AddOriented(Q[0], Q[1], Q[2]);
					AddOriented(Q[0], Q[2], Q[3]);
				}
			}
		}
	}
}

// An open N x N grid of quads in the XY plane over [0, Size]^2, two triangles per quad, (V2 - V0) x (V1 - V0) along -Z.
inline void MakeGrid(UE::Geometry::FDynamicMesh3& Mesh, int32 N, double Size = 1.0)
{
	using namespace UE::Geometry;
	for (int32 J = 0; J <= N; ++J)
	{
		for (int32 I = 0; I <= N; ++I)
		{
			Mesh.AppendVertex(FVector3d(Size * I / N, Size * J / N, 0.0));
		}
	}
	for (int32 J = 0; J < N; ++J)
	{
		for (int32 I = 0; I < N; ++I)
		{
			const int32 A = J * (N + 1) + I, B = A + 1, C = A + N + 2, D = A + N + 1;
			Mesh.AppendTriangle(A, B, C);
			Mesh.AppendTriangle(A, C, D);
		}
	}
}

// Gives the mesh a primary UV layer of two islands split at x = SplitX: every vertex has one element per island, and a
// triangle takes the elements of the island its centroid lies in, so the edges on x = SplitX are seams.
inline void AddTwoUVIslands(UE::Geometry::FDynamicMesh3& Mesh, double SplitX)
{
	using namespace UE::Geometry;
	Mesh.EnableAttributes();
	FDynamicMeshUVOverlay* UVs = Mesh.Attributes()->PrimaryUV();
	TArray<int32> Left, Right;
	for (int32 V = 0; V < Mesh.MaxVertexID(); ++V)
	{
		const FVector3d P = Mesh.GetVertex(V);
		Left.Add(UVs->AppendElement(FVector2f(float(P.X), float(P.Y))));
		Right.Add(UVs->AppendElement(FVector2f(float(P.X) + 100.0f, float(P.Y))));
	}
	for (int32 T : Mesh.TriangleIndicesItr())
	{
		const FIndex3i V = Mesh.GetTriangle(T);
		const TArray<int32>& Elements = Mesh.GetTriCentroid(T).X < SplitX ? Left : Right;
		UVs->SetTriangle(T, FIndex3i(Elements[V.A], Elements[V.B], Elements[V.C]));
	}
}

// Interior edges whose two triangles disagree on an element at either end.
inline int32 CountSeamEdges(const UE::Geometry::FDynamicMesh3& Mesh)
{
	int32 Seams = 0;
	for (int32 E : Mesh.EdgeIndicesItr())
	{
		const UE::Geometry::FDynamicMeshEdge Edge = Mesh.GetEdge(E);
		Seams += Mesh.Attributes()->IsSeamEdge(Edge.Vert.A, Edge.Vert.B, Edge.Tri.A, Edge.Tri.B) ? 1 : 0;
	}
	return Seams;
}

} // namespace TWGeometryTest
