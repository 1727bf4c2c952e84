/*
 * Builds the closed test meshes and measures them. The builders add points, then triangles whose
 * corners run counter-clockwise seen from outside; that winding makes the signed volume positive
 * and lets neighbouring triangles cross a shared edge in opposite directions, which the closedness
 * check relies on. Builders that create points on the fly look them up in a map, so neighbouring
 * faces share indices instead of holding duplicates.
 */
#include "SolverTestMeshes.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace TWTest
{
using tw_coacd::Triangle;
using tw_coacd::Vec3;

std::vector<double> FSolverMesh::FlatVertices() const
{
	std::vector<double> Flat;
	for (const Vec3& P : Points)
	{
		Flat.insert(Flat.end(), P.begin(), P.end());
	}
	return Flat;
}

std::vector<int32_t> FSolverMesh::FlatIndices() const
{
	std::vector<int32_t> Flat;
	for (const Triangle& T : Triangles)
	{
		Flat.insert(Flat.end(), T.begin(), T.end());
	}
	return Flat;
}

void FSolverMesh::Append(const FSolverMesh& Other)
{
	// Taken before the points are added: with 8 points present, the other mesh's index 0 becomes
	// 8. Coinciding points are not merged.
	const int32_t Offset = int32_t(Points.size());
	Points.insert(Points.end(), Other.Points.begin(), Other.Points.end());
	for (const Triangle& T : Other.Triangles)
	{
		Triangles.push_back({T[0] + Offset, T[1] + Offset, T[2] + Offset});
	}
}

namespace
{
// Splits the quad along A-C. Give the corners in order around the face, counter-clockwise from
// outside; both triangles inherit that winding.
void AddQuad(FSolverMesh& Mesh, int32_t A, int32_t B, int32_t C, int32_t D)
{
	Mesh.Triangles.push_back({A, B, C});
	Mesh.Triangles.push_back({A, C, D});
}
} // namespace

FSolverMesh MakeBox(const Vec3& Min, const Vec3& Max)
{
	FSolverMesh Mesh;
	for (int32_t Index = 0; Index < 8; ++Index)
	{
		// The bits of the index choose the maximum on x, y and z: corner 5 (binary 101) has
		// maximum x, minimum y and maximum z. The quads below depend on this numbering.
		Mesh.Points.push_back({(Index & 1) ? Max[0] : Min[0], (Index & 2) ? Max[1] : Min[1], (Index & 4) ? Max[2] : Min[2]});
	}
	AddQuad(Mesh, 0, 2, 3, 1); // z min
	AddQuad(Mesh, 4, 5, 7, 6); // z max
	AddQuad(Mesh, 0, 1, 5, 4); // y min
	AddQuad(Mesh, 2, 6, 7, 3); // y max
	AddQuad(Mesh, 0, 4, 6, 2); // x min
	AddQuad(Mesh, 1, 3, 7, 5); // x max
	return Mesh;
}

FSolverMesh MakeSubdividedCube(int32_t N)
{
	FSolverMesh Mesh;
	std::map<Vec3, int32_t> Index;
	auto PointIndex = [&](const Vec3& P)
	{
		// The candidate index is the size before the point is added, so it is the very slot
		// push_back fills. Known positions keep their old index.
		auto [It, bNew] = Index.try_emplace(P, int32_t(Mesh.Points.size()));
		if (bNew)
		{
			Mesh.Points.push_back(P);
		}
		return It->second;
	};
	// Each face: origin, two edge directions whose cross product points outward.
	const Vec3 Faces[6][3] = {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
							  {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
							  {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
	for (const auto& Face : Faces)
	{
		for (int32_t I = 0; I < N; ++I)
		{
			for (int32_t J = 0; J < N; ++J)
			{
				auto At = [&](int32_t U, int32_t V)
				{
					Vec3 P;
					for (int32_t Axis = 0; Axis < 3; ++Axis)
					{
						// Origins and directions hold only 0 and 1, so coordinates come out as
						// exactly 0, 1, U/N or V/N. Faces meeting at an edge thus produce
						// identical map keys; rounding differences would leave the cube open.
						P[Axis] = Face[0][Axis] + Face[1][Axis] * U / double(N) + Face[2][Axis] * V / double(N);
					}
					return PointIndex(P);
				};
				AddQuad(Mesh, At(I, J), At(I + 1, J), At(I + 1, J + 1), At(I, J + 1));
			}
		}
	}
	return Mesh;
}

FSolverMesh MakeSquareFrame()
{
	FSolverMesh Mesh;
	const double Outer[4][2] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
	const double Inner[4][2] = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
	for (const double Z : {0.0, 1.0})
	{
		for (const auto& P : Outer)
		{
			Mesh.Points.push_back({P[0], P[1], Z});
		}
		for (const auto& P : Inner)
		{
			Mesh.Points.push_back({P[0], P[1], Z});
		}
	}
	// Indices 0-3 are the outer bottom corners, 4-7 the inner bottom, 8-11 the outer top and 12-15
	// the inner top. The remainder closes each ring, so I + 1 = 4 leads back to corner 0.
	auto Ob = [](int32_t I) { return I % 4; };
	auto Ib = [](int32_t I) { return 4 + I % 4; };
	auto Ot = [](int32_t I) { return 8 + I % 4; };
	auto It = [](int32_t I) { return 12 + I % 4; };
	for (int32_t I = 0; I < 4; ++I)
	{
		AddQuad(Mesh, Ot(I), Ot(I + 1), It(I + 1), It(I));
		AddQuad(Mesh, Ob(I), Ib(I), Ib(I + 1), Ob(I + 1));
		AddQuad(Mesh, Ob(I), Ob(I + 1), Ot(I + 1), Ot(I));
		// The hole's walls face into the hole, so they run from I + 1 to I, opposite to the outer
		// walls.
		AddQuad(Mesh, Ib(I + 1), Ib(I), It(I), It(I + 1));
	}
	return Mesh;
}

// Starts from an icosahedron and replaces each triangle by four per level, pushing new points out
// to the unit sphere: 20 triangles become 320 after two levels.
FSolverMesh MakeIcosphere(int32_t Subdivisions)
{
	const double T = (1.0 + std::sqrt(5.0)) / 2.0;
	FSolverMesh Mesh;
	Mesh.Points = {{-1, T, 0},	{1, T, 0},	{-1, -T, 0}, {1, -T, 0}, {0, -1, T},  {0, 1, T},
				   {0, -1, -T}, {0, 1, -T}, {T, 0, -1},	 {T, 0, 1},	 {-T, 0, -1}, {-T, 0, 1}};
	Mesh.Triangles = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
					  {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},	{3, 2, 6}, {3, 6, 8},
					  {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},	{9, 8, 1}};
	auto Project = [](Vec3 P)
	{
		const double L = std::sqrt(P[0] * P[0] + P[1] * P[1] + P[2] * P[2]);
		return Vec3{P[0] / L, P[1] / L, P[2] / L};
	};
	for (Vec3& P : Mesh.Points)
	{
		P = Project(P);
	}
	for (int32_t Level = 0; Level < Subdivisions; ++Level)
	{
		std::map<std::pair<int32_t, int32_t>, int32_t> Midpoints;
		auto Midpoint = [&](int32_t A, int32_t B)
		{
			// Sorting the pair lets both triangles at an edge, which cross it in opposite
			// directions, find the same midpoint. Separate midpoints would double the points along
			// that edge.
			const std::pair<int32_t, int32_t> Key = std::minmax(A, B);
			auto [Found, bNew] = Midpoints.try_emplace(Key, int32_t(Mesh.Points.size()));
			if (bNew)
			{
				const Vec3& P = Mesh.Points[A];
				const Vec3& Q = Mesh.Points[B];
				Mesh.Points.push_back(Project({(P[0] + Q[0]) / 2, (P[1] + Q[1]) / 2, (P[2] + Q[2]) / 2}));
			}
			return Found->second;
		};
		std::vector<Triangle> Finer;
		for (const Triangle& Tri : Mesh.Triangles)
		{
			const int32_t AB = Midpoint(Tri[0], Tri[1]);
			const int32_t BC = Midpoint(Tri[1], Tri[2]);
			const int32_t CA = Midpoint(Tri[2], Tri[0]);
			// Three corner triangles and the middle one, each in the parent's winding. They are
			// collected in a separate list because the loop is still reading Mesh.Triangles.
			Finer.push_back({Tri[0], AB, CA});
			Finer.push_back({Tri[1], BC, AB});
			Finer.push_back({Tri[2], CA, BC});
			Finer.push_back({AB, BC, CA});
		}
		Mesh.Triangles = Finer;
	}
	return Mesh;
}

double SignedVolume(const std::vector<Vec3>& Points, const std::vector<Triangle>& Triangles)
{
	double Sum = 0.0;
	for (const Triangle& T : Triangles)
	{
		const Vec3& A = Points[T[0]];
		const Vec3& B = Points[T[1]];
		const Vec3& C = Points[T[2]];
		// Adds A . (B x C), six times the signed volume of the tetrahedron from the origin to the
		// triangle. For the unit box, the three faces at the origin give 0 and the other six
		// triangles 1 each, so 6 / 6 = 1.
		Sum += A[0] * (B[1] * C[2] - B[2] * C[1]) - A[1] * (B[0] * C[2] - B[2] * C[0]) + A[2] * (B[0] * C[1] - B[1] * C[0]);
	}
	return Sum / 6.0;
}

bool IsClosed(const std::vector<Vec3>& Points, const std::vector<Triangle>& Triangles)
{
	std::map<Vec3, int32_t> Welded;
	std::vector<int32_t> Id(Points.size());
	for (size_t Index = 0; Index < Points.size(); ++Index)
	{
		// Points at exactly equal positions get the same id, without any tolerance, so meshes that
		// repeat points along a seam can still count as closed.
		Id[Index] = Welded.try_emplace(Points[Index], int32_t(Welded.size())).first->second;
	}
	std::map<std::pair<int32_t, int32_t>, int32_t> Edges;
	for (const Triangle& T : Triangles)
	{
		for (int32_t Corner = 0; Corner < 3; ++Corner)
		{
			++Edges[{Id[T[Corner]], Id[T[(Corner + 1) % 3]]}];
		}
	}
	for (const auto& [Edge, Count] : Edges)
	{
		const auto Reverse = Edges.find({Edge.second, Edge.first});
		// Rejects an edge whose ends weld together, one used twice in the same direction, and one
		// without exactly one opposite partner.
		if (Edge.first == Edge.second || Count != 1 || Reverse == Edges.end() || Reverse->second != 1)
		{
			return false;
		}
	}
	// A mesh without triangles has no edge to fail on, but does not count as closed.
	return !Triangles.empty();
}
} // namespace TWTest
