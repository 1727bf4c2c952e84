#include "Batch/TWBenchmarkMeshes.h"

#include <gtest/gtest.h>

namespace
{
// Sum of a . (b x c) over the triangles: six times the enclosed volume of a closed outward mesh.
double SignedVolume6(const FTWMesh& Mesh)
{
	double Sum = 0.0;
	for (const FIntVector3& T : Mesh.Triangles)
	{
		Sum += Mesh.Vertices[T.X].Dot(Mesh.Vertices[T.Y].Cross(Mesh.Vertices[T.Z]));
	}
	return Sum;
}
} // namespace

TEST(TWBenchmarkMeshes, TheThirteenMeshesInTheirOrderWithTheirSizes)
{
	const TMap<FName, FTWMesh> Meshes = TW::Benchmark::BuildGoldenMeshes();
	TArray<FName> Names;
	Meshes.GetKeys(Names);
	EXPECT_EQ(Names, (TArray<FName>{TEXT("Cube"), TEXT("Archway"), TEXT("Bowl"), TEXT("Vase"), TEXT("HollowPipe"),
									TEXT("MugWithHandle"), TEXT("Chair"), TEXT("Staircase"), TEXT("Car"), TEXT("BranchedTrunk"),
									TEXT("MessyRock"), TEXT("KitbashBuilding"), TEXT("RuntimeDemoBowl")}));
	struct FCase
	{
		const TCHAR* Name;
		int32 Vertices;
		int32 Triangles;
	};
	// Lathes: a radius-0 profile point is one axis vertex and its neighbours' quads become fans of N triangles.
	const FCase Cases[] = {
		{TEXT("Cube"), 8, 12},		   {TEXT("Bowl"), 2 + 4 * 32, 2 * 32 + 2 * 3 * 32}, {TEXT("HollowPipe"), 4 * 32, 2 * 4 * 32},
		{TEXT("Chair"), 6 * 8, 6 * 12}, {TEXT("Staircase"), 8 * 8, 8 * 12},			 {TEXT("RuntimeDemoBowl"), 1250, 2496},
		{TEXT("MessyRock"), 2 + 4 * 20, 2 * 20 + 2 * 3 * 20 + 1},
	};
	for (const FCase& Case : Cases)
	{
		const FTWMesh& Mesh = Meshes[FName(Case.Name)];
		EXPECT_EQ(Mesh.Vertices.Num(), Case.Vertices) << Case.Name;
		EXPECT_EQ(Mesh.Triangles.Num(), Case.Triangles) << Case.Name;
		FString Error;
		EXPECT_TRUE(Mesh.Validate(Error)) << Case.Name << ": " << *Error;
	}
	const FTWMesh& Rock = Meshes[FName(TEXT("MessyRock"))];
	EXPECT_EQ(Rock.Triangles.Last(), Rock.Triangles[5]) << "the repeated triangle stays, oriented like its component";
}

TEST(TWBenchmarkMeshes, EveryClosedPartFacesOutwardAndTheMapRepeatsBitForBit)
{
	const TMap<FName, FTWMesh> First = TW::Benchmark::BuildBenchmarkMeshes();
	const TMap<FName, FTWMesh> Second = TW::Benchmark::BuildBenchmarkMeshes();
	for (const TPair<FName, FTWMesh>& Entry : First)
	{
		const FTWMesh& Mesh = Entry.Value;
		const FTWMesh& Again = Second[Entry.Key];
		// The engine's winding: (V2 - V0) x (V1 - V0) points outward, so the sum of a . (b x c) is negative.
		EXPECT_LT(SignedVolume6(Mesh), 0.0) << *Entry.Key.ToString();
		ASSERT_EQ(Mesh.Vertices.Num(), Again.Vertices.Num());
		EXPECT_EQ(FMemory::Memcmp(Mesh.Vertices.GetData(), Again.Vertices.GetData(), Mesh.Vertices.Num() * sizeof(FVector3d)), 0);
		EXPECT_EQ(Mesh.Triangles, Again.Triangles);
		ASSERT_EQ(Mesh.SourceTriangleIds.Num(), Mesh.Triangles.Num());
		EXPECT_EQ(Mesh.SourceTriangleIds.Last(), Mesh.Triangles.Num() - 1);
		EXPECT_TRUE(Mesh.MaterialSlots.IsEmpty() && Mesh.Polygroups.IsEmpty() && Mesh.UVIslands.IsEmpty());
	}
	// The cube's box is built counter-clockwise seen from outside: its triangles were turned to the engine's winding.
	EXPECT_EQ(First[FName(TEXT("Cube"))].Triangles[0], FIntVector3(0, 3, 2));
}
