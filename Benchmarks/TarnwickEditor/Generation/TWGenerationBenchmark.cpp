// The generation pipeline's stages at scale: walkable-clearance sampling of a level chunk of about 100k triangles (a
// height-field floor with boxes standing on it and slabs above it) at the smallest and largest sample budgets, and the
// element budgets over 1,000 small convex elements, the closing of a painted dome of about 10k triangles, and whole
// generations of the sample meshes on the Primitives backend.
#include "Authoring/TWDecompositionSettings.h"
#include "Core/Decomposition/TWCollisionBudgets.h"
#include "Core/Decomposition/TWGenerateCollision.h"
#include "Core/Decomposition/TWGenerationTestMeshes.h"
#include "Core/Decomposition/TWSampleMeshes.h"
#include "Core/Decomposition/TWShapeHash.h"
#include "Core/Decomposition/TWSurfaceClosing.h"
#include "Core/Queries/TWQueryTestMeshes.h"
#include "Core/Queries/TWQueryTestShapes.h"
#include "Core/Queries/TWWalkableClearance.h"
#include "TWCancellationToken.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
// 222^2 * 2 = 98,568 floor triangles over 2,220 cm, 60 boxes and 40 slabs of 12 triangles: 99,768 triangles.
const FTWMesh& GetLevelChunk()
{
	static const FTWMesh Mesh = []
	{
		constexpr int32 Cells = 222;
		FTWMesh Floor = TWQueryTest::MakeHeightField(Cells, 5, 0.4);
		for (FVector3d& Vertex : Floor.Vertices)
		{
			Vertex.X *= 10.0;
			Vertex.Y *= 10.0;
		}
		std::mt19937 Random(11);
		std::uniform_real_distribution<double> Position(50.0, 2170.0);
		std::uniform_real_distribution<double> Size(20.0, 120.0);
		for (int32 Box = 0; Box < 100; ++Box)
		{
			const FVector3d Min(Position(Random), Position(Random), Box < 60 ? -5.0 : 100.0 + Size(Random));
			const FVector3d Extent(Size(Random), Size(Random), Box < 60 ? Size(Random) : 15.0);
			TWGenerationTest::AppendMesh(Floor, TWGenerationTest::MakeBox(Min, Min + Extent));
		}
		return Floor;
	}();
	return Mesh;
}

void BM_WalkableClearanceSample(benchmark::State& State)
{
	const FTWMesh& Mesh = GetLevelChunk();
	FTWDecompositionSettings Settings;
	Settings.bProtectWalkableClearance = true;
	Settings.WalkableMaxSamples = int32(State.range(0));
	const FTWCancellationToken Token;
	FTWWalkableClearance Clearance;
	for (auto _ : State)
	{
		FString Error;
		const bool bOk = Clearance.Sample(Mesh, Settings, Token, Error);
		check(bOk);
		benchmark::DoNotOptimize(Clearance.Points.GetData());
	}
	State.counters["Triangles"] = Mesh.Triangles.Num();
	State.counters["Samples"] = Clearance.Points.Num();
}
BENCHMARK(BM_WalkableClearanceSample)->Arg(1024)->Arg(262144)->Unit(benchmark::kMillisecond);

// 1,000 convex cubes of 1 cm on a 10 cm grid, each with 20 extra points on its faces: above MinVolume, so no merging,
// every element is refitted (Arg 0) or also offered the primitives (Arg 1).
const TArray<FTWShape>& GetSmallElements()
{
	static const TArray<FTWShape> Shapes = []
	{
		TArray<FTWShape> Built;
		std::mt19937 Random(3);
		std::uniform_real_distribution<double> Unit(0.0, 1.0);
		for (int32 Index = 0; Index < 1000; ++Index)
		{
			const FVector3d Min(10.0 * (Index % 10), 10.0 * ((Index / 10) % 10), 10.0 * (Index / 100));
			TArray<FVector3d> Points = TWQueryTest::MakeCubeCorners(Min, Min + FVector3d(1.0));
			for (int32 Extra = 0; Extra < 20; ++Extra)
			{
				Points.Add(Min + FVector3d(Unit(Random), Unit(Random), Extra % 2));
			}
			Built.Add(TWQueryTest::MakeConvex(Points));
		}
		return Built;
	}();
	return Shapes;
}

void BM_EnforceCollisionBudgets(benchmark::State& State)
{
	FTWDecompositionSettings Settings;
	Settings.MaxHulls = 1024;
	Settings.bPreferPrimitives = State.range(0) != 0;
	const FTWCancellationToken Token;
	int32 Count = 0;
	for (auto _ : State)
	{
		FTWCollisionResult Result;
		Result.Shapes = GetSmallElements();
		TW::EnforceCollisionBudgets(Result, Settings, Token, nullptr);
		check(Result.IsUsable());
		Count = Result.Shapes.Num();
		benchmark::DoNotOptimize(Result.Shapes.GetData());
	}
	State.counters["Elements"] = Count;
}
BENCHMARK(BM_EnforceCollisionBudgets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same elements, each shrunk below MinVolume: every one is merged, the scan restarting after each merge.
void BM_EnforceCollisionBudgetsMergingSmall(benchmark::State& State)
{
	const int32 Count = int32(State.range(0));
	TArray<FTWShape> Shapes;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		FTWShape Shape = GetSmallElements()[Index];
		for (FVector& Vertex : Shape.Vertices)
		{
			Vertex *= 0.05;
		}
		Shapes.Add(MoveTemp(Shape));
	}
	FTWDecompositionSettings Settings;
	Settings.MaxHulls = 1024;
	const FTWCancellationToken Token;
	int32 Left = 0;
	uint64 Hash = 0;
	for (auto _ : State)
	{
		FTWCollisionResult Result;
		Result.Shapes = Shapes;
		TW::EnforceCollisionBudgets(Result, Settings, Token, nullptr);
		Left = Result.Shapes.Num();
		Hash = TW::HashShapes(Result.Shapes);
		benchmark::DoNotOptimize(Result.Shapes.GetData());
	}
	State.counters["Elements"] = Count;
	State.counters["Left"] = Left;
	// The low 32 bits of the elements' hash, exact in a counter: equal figures mean equal elements.
	State.counters["Hash32"] = double(Hash & 0xffffffffull);
}
BENCHMARK(BM_EnforceCollisionBudgetsMergingSmall)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

namespace
{
// The upper 10,240 triangles of a closed UV ball of 20,480 (a dome painted on it), closed against the ball.
void BM_CloseOpenSurface(benchmark::State& State)
{
	const FTWMesh Ball = TWQueryTest::MakeSphereMesh(FVector3d::ZeroVector, 50.0, 81, 128);
	TArray<int32> Upper;
	for (int32 Triangle = 0; Triangle < Ball.Triangles.Num(); ++Triangle)
	{
		const FIntVector3& T = Ball.Triangles[Triangle];
		if (Ball.Vertices[T.X].Z + Ball.Vertices[T.Y].Z + Ball.Vertices[T.Z].Z > 0.0)
		{
			Upper.Add(Triangle);
		}
	}
	FTWMesh Painted;
	FString Error;
	check(Ball.ExtractTriangles(Upper, Painted, Error));
	const FTWCancellationToken Token;
	double Uncovered = 1.0;
	int32 Triangles = 0;
	for (auto _ : State)
	{
		FTWMesh Closed;
		const bool bOk = TW::CloseOpenSurface(Ball, Painted, Token, Closed, Uncovered, Error);
		check(bOk);
		Triangles = Closed.Triangles.Num();
	}
	State.counters["Painted"] = Painted.Triangles.Num();
	State.counters["Closed"] = Triangles;
	State.counters["Uncovered"] = Uncovered;
}
BENCHMARK(BM_CloseOpenSurface)->Unit(benchmark::kMillisecond);

// The whole generation on the Primitives backend for each sample mesh of Content/ (default settings otherwise).
void BM_GenerateCollisionPrimitives(benchmark::State& State)
{
	const char* const Name = TWGenerationTest::SampleMeshNames[State.range(0)];
	FTWMesh Mesh;
	FString Error;
	check(TWGenerationTest::LoadSampleMesh(Name, Mesh, Error));
	FTWDecompositionSettings Settings;
	Settings.BackendName = TEXT("Primitives");
	const FTWCancellationToken Token;
	int32 Shapes = 0;
	for (auto _ : State)
	{
		const FTWCollisionResult Result = TW::GenerateCollision(Mesh, {}, Settings, Token, FTWGenerationProgress());
		check(Result.IsUsable());
		Shapes = Result.Shapes.Num();
	}
	State.SetLabel(Name);
	State.counters["Triangles"] = Mesh.Triangles.Num();
	State.counters["Shapes"] = Shapes;
}
BENCHMARK(BM_GenerateCollisionPrimitives)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
} // namespace
