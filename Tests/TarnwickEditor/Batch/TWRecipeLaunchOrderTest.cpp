#include "Batch/TWRecipeLaunchOrder.h"

#include "Batch/TWBenchmarkMeshes.h"

#include <gtest/gtest.h>

namespace
{
// Count boxes of 12 triangles side by side, each its own shell.
FTWMesh MakeKit(int32 Count)
{
	FTWMesh Kit;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		TW::Benchmark::AppendMesh(Kit, TW::Benchmark::MakeBox(FVector3d(10.0), FVector3d(20.0 * Index, 0.0, 0.0)));
	}
	return Kit;
}
} // namespace

TEST(TWRecipeLaunchOrder, WorkIsTheLargestShellAndATenthOfTheOtherShells)
{
	const TArray<FVector2d> Profile = {{0, 0}, {35, 0}, {50, 35}, {30, 80}, {25, 100}, {20, 100}, {25, 80}, {45, 35}, {30, 5}, {0, 5}};
	FTWMesh VaseAndKit = TW::Benchmark::MakeLathe(Profile, 32);
	const int32 VaseTriangles = VaseAndKit.Triangles.Num();
	TW::Benchmark::AppendMesh(VaseAndKit, MakeKit(3), FTransform(FVector(500.0, 0.0, 0.0)));
	struct FCase
	{
		const TCHAR* Name;
		FTWMesh Mesh;
		double Work;
	};
	const FCase Cases[] = {
		{TEXT("one box"), MakeKit(1), 12.0},
		// Fifty loose boxes hold more triangles than the vase, but each is convex at once.
		{TEXT("fifty boxes"), MakeKit(50), 12.0 + 0.1 * 49.0 * 12.0},
		{TEXT("vase"), TW::Benchmark::MakeLathe(Profile, 32), double(VaseTriangles)},
		{TEXT("vase beside three boxes"), VaseAndKit, VaseTriangles + 0.1 * 36.0},
		{TEXT("empty"), FTWMesh(), 0.0},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_DOUBLE_EQ(TW::EstimateRecipeMeshWork(Case.Mesh), Case.Work) << Case.Name;
	}
	EXPECT_GT(VaseTriangles, 48);
	EXPECT_LT(VaseTriangles, 50 * 12);
	// The vase goes ahead of the kit of fifty, and equal work keeps the input order.
	const double Work[] = {TW::EstimateRecipeMeshWork(Cases[1].Mesh), TW::EstimateRecipeMeshWork(Cases[0].Mesh),
						   TW::EstimateRecipeMeshWork(Cases[2].Mesh), TW::EstimateRecipeMeshWork(Cases[0].Mesh)};
	EXPECT_EQ(TW::MakeLongestFirstOrder(Work), TArray<int32>({2, 0, 1, 3}));
}
