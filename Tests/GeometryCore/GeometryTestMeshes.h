// Small closed and open meshes built in code for the GeometryCore tests and benchmarks.
#pragma once

#include "DynamicMesh/DynamicMesh3.h"

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>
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

// The closed boundary of a set of unit voxels: Rows[z][y][x] is '#' for a filled voxel (z upwards, one string per row),
// scaled by Size. Faces between filled voxels are left out; grid corners are shared, so the surface is welded. Wound
// like the engine: (V2 - V0) x (V1 - V0) points out. Shapes must not touch only along an edge.
inline void MakeVoxels(UE::Geometry::FDynamicMesh3& Mesh, const std::vector<std::vector<std::string>>& Rows, double Size = 1.0)
{
	using namespace UE::Geometry;
	auto Filled = [&](int32 X, int32 Y, int32 Z)
	{
		return Z >= 0 && Z < int32(Rows.size()) && Y >= 0 && Y < int32(Rows[Z].size()) && X >= 0 &&
			   X < int32(Rows[Z][Y].size()) && Rows[Z][Y][X] == '#';
	};
	std::map<std::tuple<int32, int32, int32>, int32> Ids;
	auto Corner = [&](int32 C[3])
	{
		const auto Key = std::make_tuple(C[0], C[1], C[2]);
		const auto Found = Ids.find(Key);
		if (Found != Ids.end())
		{
			return Found->second;
		}
		const int32 Id = Mesh.AppendVertex(FVector3d(C[0] * Size, C[1] * Size, C[2] * Size));
		Ids.emplace(Key, Id);
		return Id;
	};
	for (int32 Z = 0; Z < int32(Rows.size()); ++Z)
	{
		for (int32 Y = 0; Y < int32(Rows[Z].size()); ++Y)
		{
			for (int32 X = 0; X < int32(Rows[Z][Y].size()); ++X)
			{
				if (!Filled(X, Y, Z))
				{
					continue;
				}
				for (int32 Axis = 0; Axis < 3; ++Axis)
				{
					for (const int32 Sign : {-1, 1})
					{
						int32 N[3] = {X, Y, Z};
						N[Axis] += Sign;
						if (Filled(N[0], N[1], N[2]))
						{
							continue;
						}
						// Corners counter-clockwise seen from outside: U x V points along +Axis.
						const int32 U = (Axis + 1) % 3, V = (Axis + 2) % 3;
						int32 Q[4][3];
						for (int32 K = 0; K < 4; ++K)
						{
							Q[K][0] = X;
							Q[K][1] = Y;
							Q[K][2] = Z;
							Q[K][Axis] += Sign > 0 ? 1 : 0;
						}
						Q[1][U] += 1;
						Q[2][U] += 1;
						Q[2][V] += 1;
						Q[3][V] += 1;
						int32 Id[4];
						for (int32 K = 0; K < 4; ++K)
						{
							Id[K] = Corner(Q[K]);
						}
						if (Sign < 0)
						{
							std::swap(Id[1], Id[3]);
						}
						Mesh.AppendTriangle(Id[0], Id[2], Id[1]);
						Mesh.AppendTriangle(Id[0], Id[3], Id[2]);
					}
				}
			}
		}
	}
}

} // namespace TWGeometryTest
