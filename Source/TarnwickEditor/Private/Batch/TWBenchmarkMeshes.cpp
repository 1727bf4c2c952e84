/*
 * Builds the benchmark meshes from boxes, lathed profiles, a torus and an arch. The makers only
 * lay down vertices and triangles, and AppendMesh joins parts without merging vertices, so the
 * parts stay separate components. BuildBenchmarkMeshes passes its finished objects through
 * FinishMesh, which settles the winding and fills the source ids; a mesh straight from a maker has
 * neither step done. MakeRuntimeDemoBowl takes another path: it orients a dynamic mesh itself and
 * converts it through the adapter. The order of the additions decides the indices, so reordering
 * them changes the mesh.
 */
#include "Batch/TWBenchmarkMeshes.h"

#include "Core/Geometry/TWUnionFind.h"
#include "Core/Mesh/TWMeshAdapter.h"
#include "DynamicMesh/DynamicMesh3.h"
#include "Math/Rotator.h"

#include <cmath>

namespace TW::Benchmark
{
namespace
{
void AddTriangle(FTWMesh& Mesh, int32 A, int32 B, int32 C)
{
	Mesh.Triangles.Add(FIntVector3(A, B, C));
}

// Winds every vertex-connected component the engine's way (its signed volume, the sum of a . (b x c), negative: the
// triangles' (V2 - V0) x (V1 - V0) points outward), then numbers the triangles as their own source ids.
void FinishMesh(FTWMesh& Mesh)
{
	TArray<int32> Parent;
	TW::UniteTriangleCorners(Mesh, Parent);
	TArray<double> Volume;
	// There is a slot for each entry of Parent, but only the slots of component roots receive a
	// sum.
	Volume.SetNumZeroed(Parent.Num());
	for (const FIntVector3& Triangle : Mesh.Triangles)
	{
		const FVector3d& A = Mesh.Vertices[Triangle.X];
		const FVector3d& B = Mesh.Vertices[Triangle.Y];
		const FVector3d& C = Mesh.Vertices[Triangle.Z];
		const FVector3d Cross(B.Y * C.Z - B.Z * C.Y, B.Z * C.X - B.X * C.Z, B.X * C.Y - B.Y * C.X);
		// This adds six times the signed volume of the tetrahedron from the origin to the
		// triangle. For the 100 cm Cube each of the 12 triangles of MakeBox adds 500000, in total
		// 6000000, so the whole cube is turned below.
		Volume[TW::FindUnionRoot(Parent, Triangle.X)] += A.X * Cross.X + A.Y * Cross.Y + A.Z * Cross.Z;
	}
	for (FIntVector3& Triangle : Mesh.Triangles)
	{
		// The sign is judged per component because parts of one object may be wound differently.
		// Swapping two corners negates a triangle's term, so turning all triangles of a component
		// negates its sum. X stays in place, and any corner would lead to the same root.
		if (Volume[TW::FindUnionRoot(Parent, Triangle.X)] > 0.0)
		{
			Swap(Triangle.Y, Triangle.Z);
		}
	}
	// The ids are given last, when the triangle list is complete, so every element left
	// uninitialised here is written by the loop.
	Mesh.SourceTriangleIds.SetNumUninitialized(Mesh.Triangles.Num());
	for (int32 Index = 0; Index < Mesh.Triangles.Num(); ++Index)
	{
		Mesh.SourceTriangleIds[Index] = Index;
	}
}

FTransform MakeTransform(double Pitch, double Yaw, double Roll, const FVector3d& Translation)
{
	return FTransform(FRotator(Pitch, Yaw, Roll).Quaternion(), Translation, FVector3d::OneVector);
}
} // namespace

void AddQuad(FTWMesh& Mesh, int32 A, int32 B, int32 C, int32 D)
{
	if (A == C)
	{
		return;
	}
	// On a lathe ring that is a single axis vertex, A equals B and only (A, C, D) remains; when
	// the next ring is on the axis, C equals D and only (A, B, C) remains. With both on the axis
	// neither is added.
	if (A != B && B != C)
	{
		AddTriangle(Mesh, A, B, C);
	}
	if (C != D && A != D)
	{
		AddTriangle(Mesh, A, C, D);
	}
}

FTWMesh MakeBox(const FVector3d& Size, const FVector3d& Centre)
{
	FTWMesh Mesh;
	for (int32 Index = 0; Index < 8; ++Index)
	{
		// The three bits of Index choose the side on X, Y and Z: corner 5 is binary 101, so it
		// lies at +X, -Y, +Z.
		Mesh.Vertices.Add(FVector3d(Centre.X + ((Index & 1) ? Size.X / 2 : -Size.X / 2),
									Centre.Y + ((Index & 2) ? Size.Y / 2 : -Size.Y / 2),
									Centre.Z + ((Index & 4) ? Size.Z / 2 : -Size.Z / 2)));
	}
	// Two triangles per face over the same eight corners, which keeps the box one vertex-connected
	// component with one consistent winding.
	const int32 Triangles[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
									{2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
	for (const auto& T : Triangles)
	{
		AddTriangle(Mesh, T[0], T[1], T[2]);
	}
	return Mesh;
}

// Lays down one ring per profile point, then joins each ring to the next with quads. The six-point
// Bowl profile with 32 segments has four full rings and two axis points: 130 vertices and 256
// triangles.
FTWMesh MakeLathe(TArrayView<const FVector2d> Profile, int32 Segments)
{
	FTWMesh Mesh;
	const int32 ProfileCount = Profile.Num();
	TArray<int32> RingStart;
	TArray<bool> bAxisRing;
	for (int32 K = 0; K < ProfileCount; ++K)
	{
		const double R = Profile[K].X;
		const double Z = Profile[K].Y;
		RingStart.Add(Mesh.Vertices.Num());
		// The exact comparison is deliberate: only a radius given as 0 becomes an axis vertex, and
		// a tiny radius still gets a full ring.
		bAxisRing.Add(R == 0.0);
		if (R == 0.0)
		{
			Mesh.Vertices.Add(FVector3d(0.0, 0.0, Z));
			continue;
		}
		for (int32 I = 0; I < Segments; ++I)
		{
			// The order of these operations is part of the mesh: an equivalent formula may round
			// differently in the last bit and so change the vertices the golden hashes depend on.
			const double Phi = (I * 6.283185307179586) * (1.0 / Segments);
			Mesh.Vertices.Add(FVector3d(R * std::cos(Phi), R * std::sin(Phi), Z));
		}
	}
	const auto At = [&](int32 K, int32 E) { return bAxisRing[K] ? RingStart[K] : RingStart[K] + E; };
	for (int32 K = 0; K < ProfileCount; ++K)
	{
		// The last profile point joins back to the first, which closes HollowPipe's inner wall.
		// Where both lie on the axis, as in Bowl, AddQuad adds nothing.
		const int32 K1 = (K + 1) % ProfileCount;
		for (int32 E = 0; E < Segments; ++E)
		{
			// The last segment reuses the ring's first vertex, so there is no seam of duplicate
			// positions.
			const int32 E1 = (E + 1) % Segments;
			AddQuad(Mesh, At(K, E), At(K, E1), At(K1, E1), At(K1, E));
		}
	}
	return Mesh;
}

FTWMesh MakeTorus(double MajorRadius, double MinorRadius)
{
	FTWMesh Mesh;
	for (int32 I = 0; I < 32; ++I)
	{
		const double Theta = I * 0.19634954084936207;
		for (int32 J = 0; J < 12; ++J)
		{
			const double Phi = J * 0.5235987755982988;
			const double E = MinorRadius * std::cos(Phi) + MajorRadius;
			Mesh.Vertices.Add(FVector3d(E * std::cos(Theta), MinorRadius * std::sin(Phi), E * std::sin(Theta)));
		}
	}
	for (int32 I = 1; I <= 32; ++I)
	{
		const int32 I1 = I % 32;
		for (int32 J = 0; J < 12; ++J)
		{
			const int32 J1 = (J + 1) % 12;
			AddQuad(Mesh, 12 * (I - 1) + J, 12 * I1 + J, 12 * I1 + J1, 12 * (I - 1) + J1);
		}
	}
	return Mesh;
}

// Sweeps a rectangular section through a half circle in 24 spans, with 25 stations of four
// vertices, and stands it on two box legs.
FTWMesh MakeArchway()
{
	FTWMesh Mesh;
	for (int32 I = 0; I <= 24; ++I)
	{
		const double Theta = I * 0.1308996938995747;
		// The order within a station is outer then inner radius, each at Y -20 and then 20. The
		// offsets 0 to 3 from B in the quads below depend on it.
		const double Stations[4][2] = {{100, -20}, {100, 20}, {65, -20}, {65, 20}};
		for (const auto& S : Stations)
		{
			Mesh.Vertices.Add(FVector3d(S[0] * std::cos(Theta), S[1], S[0] * std::sin(Theta) + 100));
		}
	}
	for (int32 S = 0; S < 24; ++S)
	{
		const int32 B = 4 * S;
		AddQuad(Mesh, B, B + 4, B + 5, B + 1);
		AddQuad(Mesh, B + 2, B + 3, B + 7, B + 6);
		AddQuad(Mesh, B, B + 2, B + 6, B + 4);
		AddQuad(Mesh, B + 1, B + 5, B + 7, B + 3);
	}
	// These close the two open ends: the first station has vertices 0 to 3, the last 96 to 99.
	AddTriangle(Mesh, 0, 1, 3);
	AddTriangle(Mesh, 0, 3, 2);
	AddTriangle(Mesh, 96, 98, 99);
	AddTriangle(Mesh, 96, 99, 97);
	// The legs reach from Z 0 to 99.9 and the arch starts at 100, so a 0.1 cm gap keeps them
	// apart. Their centre at 82.5 is midway between the radii 65 and 100.
	AppendMesh(Mesh, MakeBox(FVector3d(35, 40, 99.9), FVector3d(-82.5, 0, 49.95)));
	AppendMesh(Mesh, MakeBox(FVector3d(35, 40, 99.9), FVector3d(82.5, 0, 49.95)));
	return Mesh;
}

void AppendMesh(FTWMesh& Target, const FTWMesh& Source, const FTransform& Transform)
{
	// The offset must be taken before any vertex is added. Target and Source must be different
	// objects, since one is read while the other grows. Source ids are not carried over;
	// FinishMesh assigns them later.
	const int32 Offset = Target.Vertices.Num();
	for (const FVector3d& Vertex : Source.Vertices)
	{
		Target.Vertices.Add(Transform.TransformPosition(Vertex));
	}
	for (const FIntVector3& Triangle : Source.Triangles)
	{
		Target.Triangles.Add(FIntVector3(Triangle.X + Offset, Triangle.Y + Offset, Triangle.Z + Offset));
	}
}

TMap<FName, FTWMesh> BuildBenchmarkMeshes()
{
	TMap<FName, FTWMesh> Meshes;
	Meshes.Add(TEXT("Cube"), MakeBox(FVector3d(100, 100, 100), FVector3d(0, 0, 0)));
	Meshes.Add(TEXT("Archway"), MakeArchway());
	Meshes.Add(TEXT("Bowl"), MakeLathe(TArray<FVector2d>{{0, 0}, {45, 0}, {60, 50}, {55, 50}, {40, 5}, {0, 5}}, 32));
	Meshes.Add(
		TEXT("Vase"),
		MakeLathe(
			TArray<FVector2d>{{0, 0}, {35, 0}, {50, 35}, {30, 80}, {25, 100}, {20, 100}, {25, 80}, {45, 35}, {30, 5}, {0, 5}},
			32));
	Meshes.Add(TEXT("HollowPipe"), MakeLathe(TArray<FVector2d>{{30, 0}, {40, 0}, {40, 150}, {30, 150}}, 32));
	{
		FTWMesh Mug = MakeLathe(TArray<FVector2d>{{0, 0}, {40, 0}, {40, 70}, {35, 70}, {35, 5}, {0, 5}}, 32);
		AppendMesh(Mug, MakeTorus(24, 6), FTransform(FVector3d(55, 0, 35)));
		Meshes.Add(TEXT("MugWithHandle"), MoveTemp(Mug));
	}
	{
		FTWMesh Chair = MakeBox(FVector3d(80, 80, 8), FVector3d(0, 0, 80));
		// The back spans Z 85 to 165 and the seat 76 to 84, while the legs end at 75, so the six
		// boxes leave 1 cm gaps.
		AppendMesh(Chair, MakeBox(FVector3d(80, 8, 80), FVector3d(0, 36, 125)));
		for (const double SX : {-1.0, 1.0})
		{
			for (const double SY : {-1.0, 1.0})
			{
				AppendMesh(Chair, MakeBox(FVector3d(8, 8, 75), FVector3d(34 * SX, 34 * SY, 37.5)));
			}
		}
		Meshes.Add(TEXT("Chair"), MoveTemp(Chair));
	}
	{
		FTWMesh Stairs;
		for (int32 K = 0; K < 8; ++K)
		{
			// Every step starts at Z 0, as its centre is half its height; the tops rise from 20 to
			// 160. A width of 29.9 at a spacing of 30 leaves 0.1 cm between steps.
			AppendMesh(Stairs, MakeBox(FVector3d(29.9, 100, 20 + 20 * K), FVector3d(30 * K, 0, 10 + 10 * K)));
		}
		Meshes.Add(TEXT("Staircase"), MoveTemp(Stairs));
	}
	{
		FTWMesh Car = MakeBox(FVector3d(200, 90, 35), FVector3d(0, 0, 45));
		AppendMesh(Car, MakeBox(FVector3d(95, 80, 40), FVector3d(-5, 0, 83)));
		const FTWMesh Wheel = MakeLathe(TArray<FVector2d>{{0, -10}, {22, -10}, {22, 10}, {0, 10}}, 20);
		for (const double SX : {-1.0, 1.0})
		{
			for (const double SY : {-1.0, 1.0})
			{
				AppendMesh(Car, Wheel, MakeTransform(90, 0, 0, FVector3d(65 * SX, 55 * SY, 25)));
			}
		}
		Meshes.Add(TEXT("Car"), MoveTemp(Car));
	}
	{
		FTWMesh Trunk = MakeLathe(TArray<FVector2d>{{0, 0}, {18, 0}, {12, 180}, {0, 180}}, 20);
		const FTWMesh Branch = MakeLathe(TArray<FVector2d>{{0, 0}, {9, 0}, {4, 90}, {0, 90}}, 12);
		for (int32 M = 0; M < 4; ++M)
		{
			// Each branch starts on the trunk's axis, 20 cm higher and a quarter turn further than
			// the one before.
			AppendMesh(Trunk, Branch, MakeTransform(50, 90 * M, 0, FVector3d(0, 0, 80 + 20 * M)));
		}
		Meshes.Add(TEXT("BranchedTrunk"), MoveTemp(Trunk));
	}
	{
		FTWMesh Rock = MakeLathe(TArray<FVector2d>{{0, 0}, {28, 0}, {45, 20}, {49, 45}, {35, 70}, {0, 85}}, 20);
		for (int32 I = 0; I < Rock.Vertices.Num(); ++I)
		{
			// The offsets depend only on the vertex index, so the roughness is repeatable, and
			// shared vertices move once so the surface does not tear.
			Rock.Vertices[I] += FVector3d(3 * std::sin(2.3 * I), 4 * std::cos(1.7 * I), 3 * std::sin(0.8 * I));
		}
		// The copy comes first because TArray::Add must not be given a reference into its own
		// storage. The rock has 160 triangles before this, so triangle 5 appears again as number
		// 160.
		const FIntVector3 Repeated = Rock.Triangles[5];
		Rock.Triangles.Add(Repeated);
		Meshes.Add(TEXT("MessyRock"), MoveTemp(Rock));
	}
	{
		FTWMesh Building = MakeBox(FVector3d(300, 300, 10), FVector3d(0, 0, 0));
		for (int32 K = 0; K < 4; ++K)
		{
			AppendMesh(Building, MakeBox(FVector3d(30, 30, 180), FVector3d((K & 1) ? 130 : -130, (K & 2) ? 130 : -130, 100)));
		}
		AppendMesh(Building, MakeBox(FVector3d(300, 300, 15), FVector3d(0, 0, 200)));
		Meshes.Add(TEXT("KitbashBuilding"), MoveTemp(Building));
	}
	// Winding waits until all parts are in place, so that appended parts are covered as well.
	for (TPair<FName, FTWMesh>& Entry : Meshes)
	{
		FinishMesh(Entry.Value);
	}
	return Meshes;
}

FTWMesh MakeRuntimeDemoBowl()
{
	// The profile of the bowl's outer wall, rim and inner wall, as stored (r, z).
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
	UE::Geometry::FDynamicMesh3 Dynamic;
	Dynamic.AppendVertex(FVector3d(0, 0, 0));
	for (int32 K = 0; K < 26; ++K)
	{
		for (int32 J = 0; J < 48; ++J)
		{
			// The directions are those of the angles rounded to single precision.
			const double Angle = static_cast<double>(static_cast<float>(J * 6.283185307179586 / 48.0));
			Dynamic.AppendVertex(FVector3d(std::cos(Angle) * Profile[K][0], std::sin(Angle) * Profile[K][0], Profile[K][1]));
		}
	}
	Dynamic.AppendVertex(FVector3d(0, 0, 12));
	// Vertex 0 is the centre below, so ring K starts at 1 + 48 * K. Ring 25 starts at 1201, and
	// the upper centre added after all 26 rings is 1249, the numbers used in the two fans.
	const auto Ring = [](int32 K, int32 J) { return 1 + 48 * K + J; };
	for (int32 I = 0; I < 48; ++I)
	{
		const int32 D = (I + 1) % 48;
		Dynamic.AppendTriangle(0, D + 1, I + 1);
		Dynamic.AppendTriangle(1249, I + 1201, D + 1201);
		for (int32 K = 0; K < 25; ++K)
		{
			Dynamic.AppendTriangle(Ring(K, I), Ring(K, D), Ring(K + 1, D));
			Dynamic.AppendTriangle(Ring(K, I), Ring(K + 1, D), Ring(K + 1, I));
		}
	}
	// Triangle 0 belongs to the underside, so its normal has to point down. One triangle can
	// decide for the whole bowl because the fans and strips are wound consistently with each
	// other.
	if (Dynamic.GetTriNormal(0).Z > 0.0)
	{
		Dynamic.ReverseOrientation();
	}
	FTWMesh Mesh;
	FString Error;
	// verifyf still evaluates its expression in builds where checks are compiled out, so the
	// conversion happens there too; checkf would drop it.
	verifyf(FTWMeshAdapter::FromDynamicMesh(Dynamic, Mesh, Error), TEXT("%s"), *Error);
	return Mesh;
}

TMap<FName, FTWMesh> BuildGoldenMeshes()
{
	TMap<FName, FTWMesh> Meshes = BuildBenchmarkMeshes();
	// The bowl joins after FinishMesh has run on the others, so it keeps the winding and ids its
	// own conversion gave it.
	Meshes.Add(TEXT("RuntimeDemoBowl"), MakeRuntimeDemoBowl());
	return Meshes;
}
} // namespace TW::Benchmark
