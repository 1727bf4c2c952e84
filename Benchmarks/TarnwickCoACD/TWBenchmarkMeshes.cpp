/*
 * Builds triangle meshes from boxes, revolved profiles, a torus and an arch, and joins them into
 * larger objects. Parts are concatenated without welding, so each keeps its own vertices and stays
 * a separate component even where it overlaps another. BuildBenchmarkMeshes turns the components
 * outwards in one last pass, so a generator only has to wind each component consistently. The demo
 * bowl does not go through that pass and settles its winding itself.
 */
#include "TWBenchmarkMeshes.h"

#include "Math/Rotator.h"
#include "Math/Quat.h"
#include "Math/Transform.h"
#include "Math/Vector.h"

#include <cmath>
#include <numeric>

namespace TWBenchmark
{
void FBenchmarkMesh::AddVertex(double X, double Y, double Z)
{
	Vertices.insert(Vertices.end(), {X, Y, Z});
}

void FBenchmarkMesh::AddTriangle(int32_t A, int32_t B, int32_t C)
{
	Indices.insert(Indices.end(), {A, B, C});
}

// Both triangles use the diagonal A-C, so nothing is left when those corners match. MakeLathe
// relies on this at the axis: there A equals B or C equals D, and the quad shrinks to one
// triangle. With both ends on the axis it adds none.
void AddQuad(FBenchmarkMesh& Mesh, int32_t A, int32_t B, int32_t C, int32_t D)
{
	if (A == C)
	{
		return;
	}
	if (A != B && B != C)
	{
		Mesh.AddTriangle(A, B, C);
	}
	if (C != D && A != D)
	{
		Mesh.AddTriangle(A, C, D);
	}
}

// The bits of a corner's index choose its side: 1 for X, 2 for Y, 4 for Z. Corner 5 is therefore
// at +X, -Y, +Z. The triangle table depends on this numbering.
FBenchmarkMesh MakeBox(double SizeX, double SizeY, double SizeZ, double CentreX, double CentreY, double CentreZ)
{
	FBenchmarkMesh Mesh;
	for (int32_t Index = 0; Index < 8; ++Index)
	{
		Mesh.AddVertex(CentreX + ((Index & 1) ? SizeX / 2 : -SizeX / 2), CentreY + ((Index & 2) ? SizeY / 2 : -SizeY / 2),
					   CentreZ + ((Index & 4) ? SizeZ / 2 : -SizeZ / 2));
	}
	const int32_t Triangles[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
									  {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
	for (const auto& T : Triangles)
	{
		Mesh.AddTriangle(T[0], T[1], T[2]);
	}
	return Mesh;
}

// A profile point with r exactly 0 becomes one shared vertex instead of a ring of coinciding ones.
// The last point is joined back to the first, which gives HollowPipe its inner wall; in a profile
// that starts and ends on the axis that step adds nothing. The bowl's six points at 32 segments
// give 1 + 4 * 32 + 1 = 130 vertices.
FBenchmarkMesh MakeLathe(const std::vector<std::pair<double, double>>& Profile, int32_t Segments)
{
	FBenchmarkMesh Mesh;
	const int32_t ProfileCount = static_cast<int32_t>(Profile.size());
	std::vector<int32_t> RingStart(ProfileCount);
	std::vector<bool> bAxisRing(ProfileCount);
	for (int32_t K = 0; K < ProfileCount; ++K)
	{
		const auto [R, Z] = Profile[K];
		RingStart[K] = Mesh.NumVertices();
		bAxisRing[K] = R == 0.0;
		if (bAxisRing[K])
		{
			Mesh.AddVertex(0.0, 0.0, Z);
			continue;
		}
		for (int32_t I = 0; I < Segments; ++I)
		{
			// Regrouping this product can change the last bits of the coordinates.
			const double Phi = (I * 6.283185307179586) * (1.0 / Segments);
			Mesh.AddVertex(R * std::cos(Phi), R * std::sin(Phi), Z);
		}
	}
	const auto At = [&](int32_t K, int32_t E) { return bAxisRing[K] ? RingStart[K] : RingStart[K] + E; };
	for (int32_t K = 0; K < ProfileCount; ++K)
	{
		const int32_t K1 = (K + 1) % ProfileCount;
		for (int32_t E = 0; E < Segments; ++E)
		{
			const int32_t E1 = (E + 1) % Segments;
			AddQuad(Mesh, At(K, E), At(K, E1), At(K1, E1), At(K1, E));
		}
	}
	return Mesh;
}

// The ring lies in the XZ plane around the Y axis, 32 steps around and 12 around the tube, giving
// 384 vertices and 768 triangles.
FBenchmarkMesh MakeTorus(double MajorRadius, double MinorRadius)
{
	FBenchmarkMesh Mesh;
	for (int32_t I = 0; I < 32; ++I)
	{
		const double Theta = I * 0.19634954084936207;
		for (int32_t J = 0; J < 12; ++J)
		{
			const double Phi = J * 0.5235987755982988;
			const double E = MinorRadius * std::cos(Phi) + MajorRadius;
			Mesh.AddVertex(E * std::cos(Theta), MinorRadius * std::sin(Phi), E * std::sin(Theta));
		}
	}
	for (int32_t I = 1; I <= 32; ++I)
	{
		// Wraps the last strip back to ring 0.
		const int32_t I1 = I % 32;
		for (int32_t J = 0; J < 12; ++J)
		{
			const int32_t J1 = (J + 1) % 12;
			AddQuad(Mesh, 12 * (I - 1) + J, 12 * I1 + J, 12 * I1 + J1, 12 * (I - 1) + J1);
		}
	}
	return Mesh;
}

// Sweeps a rectangular section through half a turn in 24 steps, from +X over the top to -X. Each
// of the 25 stations adds four vertices: outer radius 100 at Y -20 and 20, then inner radius 65 at
// the same two. B and B + 4 are thus the same corner on neighbouring stations.
FBenchmarkMesh MakeArchway()
{
	FBenchmarkMesh Mesh;
	for (int32_t I = 0; I <= 24; ++I)
	{
		const double Theta = I * 0.1308996938995747;
		const double Stations[4][2] = {{100, -20}, {100, 20}, {65, -20}, {65, 20}};
		for (const auto& S : Stations)
		{
			Mesh.AddVertex(S[0] * std::cos(Theta), S[1], S[0] * std::sin(Theta) + 100);
		}
	}
	for (int32_t S = 0; S < 24; ++S)
	{
		const int32_t B = 4 * S;
		AddQuad(Mesh, B, B + 4, B + 5, B + 1);
		AddQuad(Mesh, B + 2, B + 3, B + 7, B + 6);
		AddQuad(Mesh, B, B + 2, B + 6, B + 4);
		AddQuad(Mesh, B + 1, B + 5, B + 7, B + 3);
	}
	// Closes the two open ends, at the first station and at the last, which starts at 4 * 24 = 96.
	Mesh.AddTriangle(0, 1, 3);
	Mesh.AddTriangle(0, 3, 2);
	Mesh.AddTriangle(96, 98, 99);
	Mesh.AddTriangle(96, 99, 97);
	// The pillars span X 65 to 100 on each side, like the arch, but end at Z 99.9 while the arch
	// starts at 100.
	AppendMesh(Mesh, MakeBox(35, 40, 99.9, -82.5, 0, 49.95));
	AppendMesh(Mesh, MakeBox(35, 40, 99.9, 82.5, 0, 49.95));
	return Mesh;
}

// Source must not be Target itself, because Target's arrays grow while Source's are being read.
void AppendMesh(FBenchmarkMesh& Target, const FBenchmarkMesh& Source, double Pitch, double Yaw, double Roll, double TranslateX,
				double TranslateY, double TranslateZ)
{
	const FTransform Transform(FRotator(Pitch, Yaw, Roll), FVector(TranslateX, TranslateY, TranslateZ), FVector(1.0, 1.0, 1.0));
	// Taken before any vertex is added; later it would shift the new indices too far.
	const int32_t Offset = Target.NumVertices();
	for (size_t Index = 0; Index < Source.Vertices.size(); Index += 3)
	{
		const FVector P =
			Transform.TransformPosition(FVector(Source.Vertices[Index], Source.Vertices[Index + 1], Source.Vertices[Index + 2]));
		Target.AddVertex(P.X, P.Y, P.Z);
	}
	for (const int32_t Corner : Source.Indices)
	{
		Target.Indices.push_back(Corner + Offset);
	}
}

namespace
{
int32_t FindRoot(std::vector<int32_t>& Parent, int32_t V)
{
	while (Parent[V] != V)
	{
		// Points V at its grandparent, which shortens the path for later lookups. With the chain
		// 3, 2, 1, 0, a search from 3 leaves 3 pointing at 1 and 1 at 0.
		Parent[V] = Parent[Parent[V]];
		V = Parent[V];
	}
	return V;
}

// Turns every vertex-connected component whose signed volume is negative inside out again.
void OrientComponents(FBenchmarkMesh& Mesh)
{
	std::vector<int32_t> Parent(Mesh.NumVertices());
	std::iota(Parent.begin(), Parent.end(), 0);
	const size_t TriangleCount = Mesh.Indices.size() / 3;
	for (size_t T = 0; T < TriangleCount; ++T)
	{
		const int32_t Root = FindRoot(Parent, Mesh.Indices[3 * T]);
		for (int32_t K = 1; K < 3; ++K)
		{
			// Root stays a root through both merges, so it needs no second lookup. Components join
			// by shared index, not by position.
			Parent[FindRoot(Parent, Mesh.Indices[3 * T + K])] = Root;
		}
	}
	std::vector<double> Sum(Parent.size(), 0.0);
	const auto Position = [&Mesh](int32_t V) { return &Mesh.Vertices[3 * static_cast<size_t>(V)]; };
	for (size_t T = 0; T < TriangleCount; ++T)
	{
		const double* A = Position(Mesh.Indices[3 * T]);
		const double* B = Position(Mesh.Indices[3 * T + 1]);
		const double* C = Position(Mesh.Indices[3 * T + 2]);
		const double Cross[3] = {B[1] * C[2] - B[2] * C[1], B[2] * C[0] - B[0] * C[2], B[0] * C[1] - B[1] * C[0]};
		// Adds six times the signed volume of the tetrahedron from the origin to this triangle;
		// only the sign is used, so nothing is divided. Over a closed surface the sum does not
		// depend on where the origin lies.
		Sum[FindRoot(Parent, Mesh.Indices[3 * T])] += A[0] * Cross[0] + A[1] * Cross[1] + A[2] * Cross[2];
	}
	for (size_t T = 0; T < TriangleCount; ++T)
	{
		if (Sum[FindRoot(Parent, Mesh.Indices[3 * T])] < 0.0)
		{
			std::swap(Mesh.Indices[3 * T + 1], Mesh.Indices[3 * T + 2]);
		}
	}
}

FBenchmarkMesh Named(std::string Name, FBenchmarkMesh Mesh)
{
	Mesh.Name = std::move(Name);
	return Mesh;
}
} // namespace

std::vector<FBenchmarkMesh> BuildBenchmarkMeshes()
{
	std::vector<FBenchmarkMesh> Meshes;
	Meshes.push_back(Named("Cube", MakeBox(100, 100, 100, 0, 0, 0)));
	Meshes.push_back(Named("Archway", MakeArchway()));
	Meshes.push_back(Named("Bowl", MakeLathe({{0, 0}, {45, 0}, {60, 50}, {55, 50}, {40, 5}, {0, 5}}, 32)));
	Meshes.push_back(Named(
		"Vase", MakeLathe({{0, 0}, {35, 0}, {50, 35}, {30, 80}, {25, 100}, {20, 100}, {25, 80}, {45, 35}, {30, 5}, {0, 5}}, 32)));
	Meshes.push_back(Named("HollowPipe", MakeLathe({{30, 0}, {40, 0}, {40, 150}, {30, 150}}, 32)));
	{
		FBenchmarkMesh Mug = MakeLathe({{0, 0}, {40, 0}, {40, 70}, {35, 70}, {35, 5}, {0, 5}}, 32);
		// The handle reaches from X 25 to 85, so it passes through the wall, at 35 to 40, into the
		// cup.
		AppendMesh(Mug, MakeTorus(24, 6), 0, 0, 0, 55, 0, 35);
		Meshes.push_back(Named("MugWithHandle", std::move(Mug)));
	}
	{
		FBenchmarkMesh Chair = MakeBox(80, 80, 8, 0, 0, 80);
		// The back starts at Z 85 and the seat ends at 84; the legs end at 75 and the seat starts
		// at 76. None of the parts touch.
		AppendMesh(Chair, MakeBox(80, 8, 80, 0, 36, 125));
		for (const double SX : {-1.0, 1.0})
		{
			for (const double SY : {-1.0, 1.0})
			{
				AppendMesh(Chair, MakeBox(8, 8, 75, 34 * SX, 34 * SY, 37.5));
			}
		}
		Meshes.push_back(Named("Chair", std::move(Chair)));
	}
	{
		FBenchmarkMesh Stairs;
		for (int32_t K = 0; K < 8; ++K)
		{
			// Height and centre grow together so that every step stands on Z 0: step 2 is 60 high
			// around 30. A width of 29.9 at a spacing of 30 leaves a gap of 0.1.
			AppendMesh(Stairs, MakeBox(29.9, 100, 20 + 20 * K, 30 * K, 0, 10 + 10 * K));
		}
		Meshes.push_back(Named("Staircase", std::move(Stairs)));
	}
	{
		FBenchmarkMesh Car = MakeBox(200, 90, 35, 0, 0, 45);
		AppendMesh(Car, MakeBox(95, 80, 40, -5, 0, 83));
		const FBenchmarkMesh Wheel = MakeLathe({{0, -10}, {22, -10}, {22, 10}, {0, 10}}, 20);
		for (const double SX : {-1.0, 1.0})
		{
			for (const double SY : {-1.0, 1.0})
			{
				AppendMesh(Car, Wheel, 90, 0, 0, 65 * SX, 55 * SY, 25);
			}
		}
		Meshes.push_back(Named("Car", std::move(Car)));
	}
	{
		FBenchmarkMesh Trunk = MakeLathe({{0, 0}, {18, 0}, {12, 180}, {0, 180}}, 20);
		const FBenchmarkMesh Branch = MakeLathe({{0, 0}, {9, 0}, {4, 90}, {0, 90}}, 12);
		for (int32_t M = 0; M < 4; ++M)
		{
			// Each branch starts on the trunk's axis and leans 50 degrees from the vertical, a
			// quarter turn and 20 higher than the one before.
			AppendMesh(Trunk, Branch, 50, 90 * M, 0, 0, 0, 80 + 20 * M);
		}
		Meshes.push_back(Named("BranchedTrunk", std::move(Trunk)));
	}
	{
		FBenchmarkMesh Rock = MakeLathe({{0, 0}, {28, 0}, {45, 20}, {49, 45}, {35, 70}, {0, 85}}, 20);
		for (int32_t I = 0; I < Rock.NumVertices(); ++I)
		{
			Rock.Vertices[3 * I] += 3 * std::sin(2.3 * I);
			Rock.Vertices[3 * I + 1] += 4 * std::cos(1.7 * I);
			Rock.Vertices[3 * I + 2] += 3 * std::sin(0.8 * I);
		}
		// Repeats the sixth triangle on purpose-built shared vertices, so the mesh holds a
		// duplicate face. Both copies belong to one component and would be flipped together.
		Rock.AddTriangle(Rock.Indices[15], Rock.Indices[16], Rock.Indices[17]);
		Meshes.push_back(Named("MessyRock", std::move(Rock)));
	}
	{
		FBenchmarkMesh Building = MakeBox(300, 300, 10, 0, 0, 0);
		for (int32_t K = 0; K < 4; ++K)
		{
			// The pillars span Z 10 to 190, between a floor that ends at 5 and a roof that starts
			// at 192.5.
			AppendMesh(Building, MakeBox(30, 30, 180, (K & 1) ? 130 : -130, (K & 2) ? 130 : -130, 100));
		}
		AppendMesh(Building, MakeBox(300, 300, 15, 0, 0, 200));
		Meshes.push_back(Named("KitbashBuilding", std::move(Building)));
	}
	for (FBenchmarkMesh& Mesh : Meshes)
	{
		OrientComponents(Mesh);
	}
	return Meshes;
}

FBenchmarkMesh MakeRuntimeDemoBowl()
{
	constexpr double Profile[26][2] = {{20.623138941377686, 0.8555139101646514},
									   {40.893410238043245, 3.4074175596488177},
									   {60.463983908854495, 7.612047167061942},
									   {79.00000199370584, 13.397460350079315},
									   {96.1843043306682, 20.664665265368043},
									   {111.7228738692555, 29.28932342677627},
									   {125.349833085068, 39.12386148642224},
									   {136.83201610007444, 50.0000025236783},
									   {145.97296631703975, 61.73165703891984},
									   {152.61627960582544, 74.11809325087806},
									   {156.64828953802294, 86.94738770532882},
									   {157.99999999999983, 100.00000437113898},
									   {154.5, 104.0},
									   {147.5, 104.0},
									   {143.99999999999983, 100.00000384660231},
									   {142.7680613511095, 88.51370118068937},
									   {139.09331812176498, 77.2239220607727},
									   {133.03865284590964, 66.32385819424945},
									   {124.70766024310582, 56.000002220836905},
									   {114.24288584968222, 46.42899810805157},
									   {101.82337871628349, 37.77460461556312},
									   {87.66164445326723, 30.184905433523877},
									   {72.00000181704836, 23.789765108069798},
									   {55.106415714399034, 18.69860150701451},
									   {37.26994350809005, 14.99852745249096},
									   {18.795772199736625, 12.752852240944893}};
	FBenchmarkMesh Mesh;
	Mesh.Name = "RuntimeDemoBowl";
	Mesh.AddVertex(0, 0, 0);
	for (int32_t K = 0; K < 26; ++K)
	{
		for (int32_t J = 0; J < 48; ++J)
		{
			// The directions are those of angles rounded to single precision, as the dynamic mesh stored them.
			const double Angle = static_cast<double>(static_cast<float>(J * 6.283185307179586 / 48.0));
			Mesh.AddVertex(std::cos(Angle) * Profile[K][0], std::sin(Angle) * Profile[K][0], Profile[K][1]);
		}
	}
	Mesh.AddVertex(0, 0, 12);
	// Vertex 0 is the bottom centre, so rings start at 1. Ring 25 starts at 1201 and the upper
	// centre is 1 + 26 * 48 = 1249.
	const auto Ring = [](int32_t K, int32_t J) { return 1 + 48 * K + J; };
	for (int32_t I = 0; I < 48; ++I)
	{
		const int32_t D = (I + 1) % 48;
		Mesh.AddTriangle(0, D + 1, I + 1);
		Mesh.AddTriangle(1249, I + 1201, D + 1201);
		// Stops at 25 because this profile is not closed into a loop; the two centre fans seal its
		// ends.
		for (int32_t K = 0; K < 25; ++K)
		{
			Mesh.AddTriangle(Ring(K, I), Ring(K, D), Ring(K + 1, D));
			Mesh.AddTriangle(Ring(K, I), Ring(K + 1, D), Ring(K + 1, I));
		}
	}
	const double* A = &Mesh.Vertices[3 * Mesh.Indices[0]];
	const double* B = &Mesh.Vertices[3 * Mesh.Indices[1]];
	const double* C = &Mesh.Vertices[3 * Mesh.Indices[2]];
	// The first triangle lies on the underside, so its normal must point down. Its corners are
	// vertices 0, 2 and 1, which gives about -(2.69 * 20.62) = -55.5, and nothing is swapped. One
	// test is enough because all triangles are wound consistently.
	const double NormalZ = (B[0] - A[0]) * (C[1] - A[1]) - (B[1] - A[1]) * (C[0] - A[0]);
	if (NormalZ > 0.0)
	{
		for (size_t T = 0; T < Mesh.Indices.size(); T += 3)
		{
			std::swap(Mesh.Indices[T + 1], Mesh.Indices[T + 2]);
		}
	}
	return Mesh;
}

std::vector<FBenchmarkMesh> BuildGoldenMeshes()
{
	std::vector<FBenchmarkMesh> Meshes = BuildBenchmarkMeshes();
	Meshes.push_back(MakeRuntimeDemoBowl());
	return Meshes;
}
} // namespace TWBenchmark
