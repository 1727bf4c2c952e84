// The clean-up and the manifold check on meshes as users bring them (unwelded, open, with repeated, collapsed and
// non-manifold triangles), compared with outputs recorded from a run of the same inputs: every output array in
// order, every report field and the manifold check's edge list, so that a change of order or of any id shows.
#include "Core/Mesh/TWMeshAdapter.h"
#include "Core/Mesh/TWMeshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace
{
// FNV-1a over the bytes of every value fed in.
struct FCleanupRecordHash
{
	uint64 Value = 1469598103934665603ull;

	void Bytes(const void* Data, size_t Size)
	{
		const uint8* Byte = static_cast<const uint8*>(Data);
		for (size_t Index = 0; Index < Size; ++Index)
		{
			Value = (Value ^ Byte[Index]) * 1099511628211ull;
		}
	}
	template <typename T> void Array(const TArray<T>& Values)
	{
		const int32 Num = Values.Num();
		Bytes(&Num, sizeof(Num));
		Bytes(Values.GetData(), sizeof(T) * size_t(Num));
	}
};

uint64 HashCleanupRecordMesh(const FTWMesh& Mesh)
{
	FCleanupRecordHash Hash;
	Hash.Array(Mesh.Vertices);
	Hash.Array(Mesh.Triangles);
	Hash.Array(Mesh.MaterialSlots);
	Hash.Array(Mesh.Polygroups);
	Hash.Array(Mesh.UVIslands);
	Hash.Array(Mesh.SourceTriangleIds);
	Hash.Array(Mesh.SourceVertexIds);
	return Hash.Value;
}

// The edge list in its order, each edge with its first use and use count.
uint64 HashCleanupRecordEdges(const TMap<FIntPoint, FTWMeshEdgeUse>& Edges)
{
	FCleanupRecordHash Hash;
	for (const TPair<FIntPoint, FTWMeshEdgeUse>& Edge : Edges)
	{
		const int32 Values[5] = {Edge.Key.X, Edge.Key.Y, Edge.Value.FromVertex, Edge.Value.ToVertex, Edge.Value.UseCount};
		Hash.Bytes(Values, sizeof(Values));
	}
	return Hash.Value;
}

// A torus of Rings x Segments quads as an unwelded import has it: every triangle on corners of its own, each moved by
// up to a quarter of the weld tolerance per axis, with attributes drawn from a fixed seed. Every Holes-th quad is left out
// (0: none), every Repeats-th triangle is repeated in the other winding and every Slivers-th gets a corner nudged
// onto another (0: none).
FTWMesh MakeCleanupRecordTorus(int32 Rings, int32 Segments, int32 Holes, int32 Repeats, int32 Slivers, uint32 Seed)
{
	std::mt19937 Random(Seed);
	std::uniform_real_distribution<double> Jitter(-0.25e-5, 0.25e-5);
	auto Point = [&](int32 Ring, int32 Segment)
	{
		const double U = 2.0 * UE_DOUBLE_PI * (Ring % Rings) / Rings;
		const double V = 2.0 * UE_DOUBLE_PI * (Segment % Segments) / Segments;
		const double R = 3.0 + std::cos(V);
		return FVector3d(R * std::cos(U) + Jitter(Random), R * std::sin(U) + Jitter(Random), std::sin(V) + Jitter(Random));
	};
	FTWMesh Mesh;
	auto AddTriangle = [&](const FVector3d& A, const FVector3d& B, const FVector3d& C)
	{
		const int32 First = Mesh.Vertices.Num();
		Mesh.Vertices.Append({A, B, C});
		Mesh.Triangles.Add(FIntVector3(First, First + 1, First + 2));
		Mesh.MaterialSlots.Add(int32(Random() % 3));
		Mesh.Polygroups.Add(int32(Random() % 7));
		Mesh.UVIslands.Add(int32(Random() % 5));
		Mesh.SourceTriangleIds.Add(1000 + Mesh.SourceTriangleIds.Num());
	};
	int32 Quad = 0;
	int32 Triangle = 0;
	for (int32 Ring = 0; Ring < Rings; ++Ring)
	{
		for (int32 Segment = 0; Segment < Segments; ++Segment, ++Quad)
		{
			if (Holes > 0 && Quad % Holes == Holes - 1)
			{
				continue;
			}
			const FVector3d P[4] = {Point(Ring, Segment), Point(Ring + 1, Segment), Point(Ring + 1, Segment + 1),
									Point(Ring, Segment + 1)};
			for (const int32 Half : {0, 1})
			{
				FVector3d A = P[0], B = P[1 + Half], C = P[2 + Half];
				if (Slivers > 0 && ++Triangle % Slivers == 0)
				{
					C = B + FVector3d(Jitter(Random), 0, 0);
				}
				AddTriangle(A, B, C);
				if (Repeats > 0 && Triangle % Repeats == 1)
				{
					AddTriangle(C, B, A);
				}
			}
		}
	}
	for (int32 Vertex = 0; Vertex < Mesh.Vertices.Num(); ++Vertex)
	{
		Mesh.SourceVertexIds.Add(5000 + Vertex);
	}
	return Mesh;
}

// The closed cube with a third triangle (a fin) on its edge from vertex 0 to vertex 1, whose first edge is new.
FTWMesh MakeCleanupRecordFinnedBox()
{
	FTWMesh Mesh = TWMeshFixtures::MakeBox();
	Mesh.Vertices.Add(FVector3d(0.5, -1, -1));
	Mesh.Triangles.Add(FIntVector3(8, 0, 1));
	return Mesh;
}

// Two cubes that share the edge from vertex 2 to vertex 6 of the first: four triangles on one edge.
FTWMesh MakeCleanupRecordEdgeSharingBoxes()
{
	FTWMesh Mesh = TWMeshFixtures::MakeBox();
	const FTWMesh Second = TWMeshFixtures::MakeBox();
	for (const FVector3d& Vertex : Second.Vertices)
	{
		Mesh.Vertices.Add(Vertex + FVector3d(1, 1, 0));
	}
	// The second cube's vertices 0 and 4 are the first cube's 2 and 6; their own copies stay unused.
	auto Shared = [](int32 Vertex) { return Vertex == 0 ? 2 : Vertex == 4 ? 6 : Vertex + 8; };
	for (const FIntVector3& Triangle : Second.Triangles)
	{
		Mesh.Triangles.Add(FIntVector3(Shared(Triangle.X), Shared(Triangle.Y), Shared(Triangle.Z)));
	}
	return Mesh;
}

FTWMeshCleanupSettings CleanupRecordSettings(bool bRepairTopology, bool bCapHoles)
{
	FTWMeshCleanupSettings Settings;
	Settings.bRepairTopology = bRepairTopology;
	Settings.bCapHoles = bCapHoles;
	return Settings;
}
} // namespace

TEST(FTWMeshCleanupRecord, CleanupGivesTheRecordedMeshAndReport)
{
	struct FCase
	{
		const char* Name;
		FTWMesh Input;
		FTWMeshCleanupSettings Settings;
		bool bSucceeds;
		int32 Notes;
		int32 Welded, Removed, Caps, OpenEdges, Split;
		const TCHAR* Error;
		int32 NumVertices, NumTriangles;
		uint64 MeshHash;
	};
	const FTWMeshCleanupSettings Plain = CleanupRecordSettings(false, false);
	const FTWMeshCleanupSettings Repair = CleanupRecordSettings(true, false);
	const FTWMeshCleanupSettings Cap = CleanupRecordSettings(true, true);
	FTWMesh Scrambled = MakeCleanupRecordTorus(9, 7, 0, 0, 0, 17);
	for (FIntVector3& Triangle : Scrambled.Triangles)
	{
		Triangle = FIntVector3(Triangle.Z, Triangle.X, Triangle.Y);
	}
	const FCase Cases[] = {
		{"unwelded torus", MakeCleanupRecordTorus(12, 8, 0, 0, 0, 1), Plain, true, 0, 480, 0, 0, 0, 0, TEXT(""), 96, 192,
		 5710144612957048603ull},
		{"unwelded torus, repaired", MakeCleanupRecordTorus(12, 8, 0, 0, 0, 1), Repair, true, 0, 480, 0, 0, 0, 0, TEXT(""), 96,
		 192, 5710144612957048603ull},
		{"torus with repeats and slivers", MakeCleanupRecordTorus(10, 6, 0, 5, 7, 2), Repair, true, 1, 372, 41, 0, 51, 13,
		 TEXT(""), 73, 103, 11464736746487017530ull},
		{"torus with holes, reported", MakeCleanupRecordTorus(10, 6, 9, 0, 0, 3), Repair, true, 1, 264, 0, 0, 24, 0, TEXT(""), 60,
		 108, 7089803933276890554ull},
		{"torus with holes, capped", MakeCleanupRecordTorus(10, 6, 9, 4, 0, 3), Cap, true, 0, 264, 0, 12, 24, 0, TEXT(""), 60,
		 120, 17582523390478015489ull},
		{"torus with holes meeting at corners", MakeCleanupRecordTorus(8, 6, 5, 0, 0, 4), Cap, false, 0, 186, 0, 0, 34, 7,
		 TEXT("Only simple planar boundary loops can be capped automatically."), 0, 0, 17932056620973965907ull},
		{"torus with repeats and slivers, no repair", MakeCleanupRecordTorus(10, 6, 0, 5, 7, 2), Plain, true, 0, 372, 41, 0, 0, 0,
		 TEXT(""), 60, 103, 6158492441638023068ull},
		{"torus with scrambled corners", Scrambled, Repair, true, 0, 315, 0, 0, 0, 0, TEXT(""), 63, 126, 8410937383930175576ull},
		{"open sphere, capped", TWMeshFixtures::MakeSphere(6, 10, true), Cap, true, 0, 0, 0, 8, 10, 0, TEXT(""), 52, 98,
		 17507430261150129862ull},
		{"touching tetrahedra", TWMeshFixtures::MakeTouchingTetrahedra(), Cap, true, 0, 0, 0, 0, 0, 1, TEXT(""), 8, 8,
		 10789445879657055580ull},
		{"finned box", MakeCleanupRecordFinnedBox(), Repair, false, 0, 0, 0, 0, 0, 0,
		 TEXT("Mesh has a non-manifold edge or inconsistent triangle winding."), 0, 0, 17932056620973965907ull},
		{"finned box, no repair", MakeCleanupRecordFinnedBox(), Plain, true, 0, 0, 0, 0, 0, 0, TEXT(""), 9, 13,
		 15417030565737900074ull},
		{"boxes sharing an edge", MakeCleanupRecordEdgeSharingBoxes(), Cap, false, 0, 2, 0, 0, 0, 0,
		 TEXT("Mesh has a non-manifold edge or inconsistent triangle winding."), 0, 0, 17932056620973965907ull},
	};
	for (const FCase& Case : Cases)
	{
		FTWMesh Output;
		FTWMeshCleanupReport Report;
		const bool bSucceeded = FTWMeshAdapter::CleanupMesh(Case.Input, Output, Report, Case.Settings);
		EXPECT_EQ(bSucceeded, Case.bSucceeds) << Case.Name;
		EXPECT_EQ(Report.Notes.Num(), Case.Notes) << Case.Name;
		EXPECT_EQ(Report.WeldedVertices, Case.Welded) << Case.Name;
		EXPECT_EQ(Report.RemovedTriangles, Case.Removed) << Case.Name;
		EXPECT_EQ(Report.CapTriangles, Case.Caps) << Case.Name;
		EXPECT_EQ(Report.OpenBoundaryEdges, Case.OpenEdges) << Case.Name;
		EXPECT_EQ(Report.SplitVertices, Case.Split) << Case.Name;
		EXPECT_EQ(Report.Error, FString(Case.Error)) << Case.Name;
		EXPECT_EQ(Output.Vertices.Num(), Case.NumVertices) << Case.Name;
		EXPECT_EQ(Output.Triangles.Num(), Case.NumTriangles) << Case.Name;
		EXPECT_EQ(HashCleanupRecordMesh(Output), Case.MeshHash) << Case.Name;
	}
}

TEST(FTWMeshCleanupRecord, ManifoldCheckGivesTheRecordedEdges)
{
	struct FCase
	{
		const char* Name;
		FTWMesh Mesh;
		const TCHAR* Error;
		int32 NumEdges;
		uint64 EdgesHash;
	};
	FTWMesh Reversed = TWMeshFixtures::MakeBox();
	Reversed.Triangles[7] = FIntVector3(Reversed.Triangles[7].Z, Reversed.Triangles[7].Y, Reversed.Triangles[7].X);
	FTWMesh Welded;
	FTWMeshCleanupReport Report;
	FTWMeshAdapter::CleanupMesh(MakeCleanupRecordTorus(8, 6, 5, 0, 0, 4), Welded, Report, CleanupRecordSettings(false, false));
	const FCase Cases[] = {
		{"closed box", TWMeshFixtures::MakeBox(), TEXT(""), 18, 6007339135246605891ull},
		{"open sphere", TWMeshFixtures::MakeSphere(5, 7, true), TEXT(""), 77, 17028593674056843634ull},
		{"welded torus with holes", Welded, TEXT("Mesh has disconnected triangle fans at a non-manifold vertex."), 134,
		 5892037542794127139ull},
		{"finned box", MakeCleanupRecordFinnedBox(), TEXT("Mesh has a non-manifold edge or inconsistent triangle winding."), 19,
		 17412515018585103522ull},
		{"box with one reversed triangle", Reversed, TEXT("Mesh has a non-manifold edge or inconsistent triangle winding."), 15,
		 11543715640074944338ull},
		{"boxes sharing an edge", MakeCleanupRecordEdgeSharingBoxes(),
		 TEXT("Mesh has a non-manifold edge or inconsistent triangle winding."), 30, 15004534813197814976ull},
		{"touching tetrahedra", TWMeshFixtures::MakeTouchingTetrahedra(),
		 TEXT("Mesh has disconnected triangle fans at a non-manifold vertex."), 12, 369529985746259987ull},
	};
	for (const FCase& Case : Cases)
	{
		TMap<FIntPoint, FTWMeshEdgeUse> Edges;
		FString Error;
		Case.Mesh.CheckManifold(Edges, Error);
		EXPECT_EQ(Error, FString(Case.Error)) << Case.Name;
		EXPECT_EQ(Edges.Num(), Case.NumEdges) << Case.Name;
		EXPECT_EQ(HashCleanupRecordEdges(Edges), Case.EdgesHash) << Case.Name;

		// The open-edge form gives the map's edges used once, in the map's order, and the same error.
		TArray<FTWMeshEdgeUse> OpenEdges;
		FString OpenError;
		Case.Mesh.CheckManifold(OpenEdges, OpenError);
		EXPECT_EQ(OpenError, Error) << Case.Name;
		TArray<FTWMeshEdgeUse> Expected;
		for (const TPair<FIntPoint, FTWMeshEdgeUse>& Edge : Edges)
		{
			if (Edge.Value.UseCount == 1)
			{
				Expected.Add(Edge.Value);
			}
		}
		ASSERT_EQ(OpenEdges.Num(), Expected.Num()) << Case.Name;
		for (int32 Index = 0; Index < Expected.Num(); ++Index)
		{
			EXPECT_EQ(OpenEdges[Index].FromVertex, Expected[Index].FromVertex) << Case.Name << " " << Index;
			EXPECT_EQ(OpenEdges[Index].ToVertex, Expected[Index].ToVertex) << Case.Name << " " << Index;
			EXPECT_EQ(OpenEdges[Index].UseCount, 1) << Case.Name << " " << Index;
		}
	}
}
