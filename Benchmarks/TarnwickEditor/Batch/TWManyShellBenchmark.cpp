// The Prop recipe on one mesh at a time, on one worker with the solver's helpers: the twelve benchmark meshes of the
// golden runs and three meshes of the kinds users find slowest, made of hundreds of separate shells: a swarm of 600
// small closed boxes (7,200 triangles), a creature whose skin is 320 open patches with open seams between them and
// whose limbs are open tubes (4,640 triangles), and a lamp whose shade is an open cone hung with 240 thin open
// strands (4,684 triangles). The counters give the process CPU seconds of all threads, the wall seconds, the
// elements and the mesh's shells; the label names the mesh and the hash of its elements' vertices, so runs of two builds
// show whether they reached the same collision.
#include "TWBatchBenchmarkSetup.h"
#include "Batch/TWBenchmarkMeshes.h"
#include "Batch/TWRecipeRunner.h"
#include "Core/Geometry/TWMeshComponents.h"
#include "Core/Decomposition/TWShapeHash.h"
#include "Core/Geometry/TWMesh.h"
#include "HAL/PlatformTime.h"
#include "Recipes/TWCollisionRecipe.h"
#include "UObject/Package.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace TWManyShellBenchmark
{
constexpr double Pi = 3.14159265358979323846;

void AddQuad(FTWMesh& Mesh, int32 A, int32 B, int32 C, int32 D)
{
	Mesh.Triangles.Add(FIntVector3(A, B, C));
	Mesh.Triangles.Add(FIntVector3(A, C, D));
}

void AppendBox(FTWMesh& Mesh, const FVector3d& Min, const FVector3d& Max)
{
	const int32 Base = Mesh.Vertices.Num();
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		Mesh.Vertices.Add(FVector3d(Corner & 1 ? Max.X : Min.X, Corner & 2 ? Max.Y : Min.Y, Corner & 4 ? Max.Z : Min.Z));
	}
	AddQuad(Mesh, Base + 0, Base + 2, Base + 3, Base + 1);
	AddQuad(Mesh, Base + 4, Base + 5, Base + 7, Base + 6);
	AddQuad(Mesh, Base + 0, Base + 1, Base + 5, Base + 4);
	AddQuad(Mesh, Base + 2, Base + 6, Base + 7, Base + 3);
	AddQuad(Mesh, Base + 0, Base + 4, Base + 6, Base + 2);
	AddQuad(Mesh, Base + 1, Base + 3, Base + 7, Base + 5);
}

// An open tube of Segments sides and Rings rings along Axis from Start, of the given radius: no caps.
void AppendOpenTube(FTWMesh& Mesh, const FVector3d& Start, const FVector3d& Axis, double Radius, int32 Segments, int32 Rings)
{
	const FVector3d Direction = Axis.GetSafeNormal();
	const FVector3d Side = (std::abs(Direction.Z) < 0.9 ? FVector3d::CrossProduct(Direction, FVector3d(0.0, 0.0, 1.0))
														 : FVector3d::CrossProduct(Direction, FVector3d(1.0, 0.0, 0.0)))
							   .GetSafeNormal();
	const FVector3d Up = FVector3d::CrossProduct(Direction, Side);
	const int32 Base = Mesh.Vertices.Num();
	for (int32 Ring = 0; Ring <= Rings; ++Ring)
	{
		const FVector3d Centre = Start + Axis * (double(Ring) / Rings);
		for (int32 Segment = 0; Segment < Segments; ++Segment)
		{
			const double Angle = 2.0 * Pi * Segment / Segments;
			Mesh.Vertices.Add(Centre + Radius * (std::cos(Angle) * Side + std::sin(Angle) * Up));
		}
	}
	for (int32 Ring = 0; Ring < Rings; ++Ring)
	{
		for (int32 Segment = 0; Segment < Segments; ++Segment)
		{
			const int32 Next = (Segment + 1) % Segments;
			AddQuad(Mesh, Base + Ring * Segments + Segment, Base + Ring * Segments + Next, Base + (Ring + 1) * Segments + Next,
					Base + (Ring + 1) * Segments + Segment);
		}
	}
}

// 600 boxes of 2 to 8 cm scattered through a 200 cm cube: 600 closed shells, some of them overlapping.
FTWMesh MakeShellSwarm()
{
	FTWMesh Mesh;
	std::mt19937 Random(7);
	std::uniform_real_distribution<double> Position(0.0, 200.0);
	std::uniform_real_distribution<double> Size(2.0, 8.0);
	for (int32 Box = 0; Box < 600; ++Box)
	{
		const FVector3d Min(Position(Random), Position(Random), Position(Random));
		AppendBox(Mesh, Min, Min + FVector3d(Size(Random), Size(Random), Size(Random)));
	}
	return Mesh;
}

// An ellipsoid body of 16 x 20 patches, each a separate open 2 x 2 grid (the seams between patches are open), and
// four legs, a neck and a tail as open tubes.
FTWMesh MakeOpenSeamCreature()
{
	FTWMesh Mesh;
	constexpr int32 Rows = 16;
	constexpr int32 Columns = 20;
	auto BodyPoint = [](double U, double V)
	{
		const double Theta = Pi * U;
		const double Phi = 2.0 * Pi * V;
		return FVector3d(60.0 * std::sin(Theta) * std::cos(Phi), 25.0 * std::sin(Theta) * std::sin(Phi),
						 80.0 + 30.0 * std::cos(Theta));
	};
	for (int32 Row = 0; Row < Rows; ++Row)
	{
		for (int32 Column = 0; Column < Columns; ++Column)
		{
			const int32 Base = Mesh.Vertices.Num();
			for (int32 J = 0; J <= 2; ++J)
			{
				for (int32 I = 0; I <= 2; ++I)
				{
					Mesh.Vertices.Add(BodyPoint((Row + 0.5 * J) / Rows, (Column + 0.5 * I) / Columns));
				}
			}
			for (int32 J = 0; J < 2; ++J)
			{
				for (int32 I = 0; I < 2; ++I)
				{
					AddQuad(Mesh, Base + J * 3 + I, Base + J * 3 + I + 1, Base + (J + 1) * 3 + I + 1, Base + (J + 1) * 3 + I);
				}
			}
		}
	}
	for (const double X : {-40.0, 40.0})
	{
		for (const double Y : {-12.0, 12.0})
		{
			AppendOpenTube(Mesh, FVector3d(X, Y, 0.0), FVector3d(0.0, 0.0, 65.0), 6.0, 16, 12);
		}
	}
	AppendOpenTube(Mesh, FVector3d(55.0, 0.0, 90.0), FVector3d(25.0, 0.0, 40.0), 7.0, 16, 12);
	AppendOpenTube(Mesh, FVector3d(-58.0, 0.0, 85.0), FVector3d(-40.0, 0.0, -10.0), 3.0, 8, 10);
	return Mesh;
}

// A closed base box, an open stem tube, an open conical shade of 64 x 8 quads and 240 thin open strands of 6 x 1
// quads hanging from the shade's rim.
FTWMesh MakeThinTubeLamp()
{
	FTWMesh Mesh;
	AppendBox(Mesh, FVector3d(-20.0, -20.0, 0.0), FVector3d(20.0, 20.0, 4.0));
	AppendOpenTube(Mesh, FVector3d(0.0, 0.0, 4.0), FVector3d(0.0, 0.0, 120.0), 1.5, 16, 24);
	const int32 Base = Mesh.Vertices.Num();
	constexpr int32 Segments = 64;
	constexpr int32 Rings = 8;
	for (int32 Ring = 0; Ring <= Rings; ++Ring)
	{
		const double Radius = 12.0 + 23.0 * Ring / Rings;
		const double Z = 150.0 - 30.0 * Ring / Rings;
		for (int32 Segment = 0; Segment < Segments; ++Segment)
		{
			const double Angle = 2.0 * Pi * Segment / Segments;
			Mesh.Vertices.Add(FVector3d(Radius * std::cos(Angle), Radius * std::sin(Angle), Z));
		}
	}
	for (int32 Ring = 0; Ring < Rings; ++Ring)
	{
		for (int32 Segment = 0; Segment < Segments; ++Segment)
		{
			const int32 Next = (Segment + 1) % Segments;
			AddQuad(Mesh, Base + Ring * Segments + Segment, Base + Ring * Segments + Next, Base + (Ring + 1) * Segments + Next,
					Base + (Ring + 1) * Segments + Segment);
		}
	}
	for (int32 Strand = 0; Strand < 240; ++Strand)
	{
		const double Angle = 2.0 * Pi * Strand / 240;
		const FVector3d Top(35.5 * std::cos(Angle), 35.5 * std::sin(Angle), 119.5);
		AppendOpenTube(Mesh, Top, FVector3d(0.0, 0.0, -(8.0 + 4.0 * (Strand % 3))), 0.25, 6, 1);
	}
	return Mesh;
}

} // namespace TWManyShellBenchmark

namespace
{
// The golden runs' benchmark meshes in name order, then the three many-shell meshes.
const TArray<TPair<FName, FTWMesh>>& GetMeshesOneByOne()
{
	static const TArray<TPair<FName, FTWMesh>> Meshes = []
	{
		TArray<TPair<FName, FTWMesh>> All;
		for (TPair<FName, FTWMesh>& Entry : TW::Benchmark::BuildBenchmarkMeshes())
		{
			All.Add(MoveTemp(Entry));
		}
		All.Sort([](const TPair<FName, FTWMesh>& A, const TPair<FName, FTWMesh>& B) { return A.Key.LexicalLess(B.Key); });
		All.Emplace(TEXT("ShellSwarm"), TWManyShellBenchmark::MakeShellSwarm());
		All.Emplace(TEXT("OpenSeamCreature"), TWManyShellBenchmark::MakeOpenSeamCreature());
		All.Emplace(TEXT("ThinTubeLamp"), TWManyShellBenchmark::MakeThinTubeLamp());
		return All;
	}();
	return Meshes;
}

void BM_PropRecipeOnMesh(benchmark::State& State)
{
	StartEngineOnce();
	const TPair<FName, FTWMesh>& Entry = GetMeshesOneByOne()[State.range(0)];
	UTWCollisionRecipe* Recipe = UTWCollisionRecipe::CreatePresetRecipe(GetTransientPackage(), TEXT("Prop"));
	Recipe->AddToRoot();
	int32 Elements = 0;
	uint64 Hash = 0;
	FString Error;
	const double Start = FPlatformTime::Seconds();
	const double StartCpu = FPlatformTime::GetProcessCPUTimeSeconds();
	for (auto _ : State)
	{
		const FTWCollisionResult Result = FTWRecipeRunner::RunRecipe(Entry.Value, Recipe->Steps, FTWCancellationToken());
		Elements = Result.Shapes.Num();
		Hash = TW::HashShapes(Result.Shapes);
		Error = Result.Error;
	}
	const double Iterations = double(FMath::Max<int64>(State.iterations(), 1));
	Recipe->RemoveFromRoot();
	TArray<int32> TriangleGroup;
	TArray<TArray<int32>> GroupTriangles;
	TW::FindTriangleGroups(Entry.Value, TriangleGroup, GroupTriangles);
	State.counters["CpuS"] = (FPlatformTime::GetProcessCPUTimeSeconds() - StartCpu) / Iterations;
	State.counters["WallS"] = (FPlatformTime::Seconds() - Start) / Iterations;
	State.counters["Elements"] = Elements;
	State.counters["Triangles"] = Entry.Value.Triangles.Num();
	State.counters["Shells"] = GroupTriangles.Num();
	State.SetLabel(TCHAR_TO_UTF8(*(Entry.Key.ToString() + FString::Printf(TEXT(" %016llx"), static_cast<unsigned long long>(Hash)) +
								   (Error.IsEmpty() ? FString() : TEXT(": ") + Error))));
}
BENCHMARK(BM_PropRecipeOnMesh)->DenseRange(0, 14)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
