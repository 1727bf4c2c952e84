#include "Authoring/TWTriangleSample.h"
#include "Components/StaticMeshComponent.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Geometry/TWTriangleNeighborTable.h"
#include "Core/Mesh/TWStaticMeshFixtures.h"
#include "EdModeInteractiveToolsContext.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "EditorModeManager.h"
#include "HAL/PlatformTime.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "InteractiveToolManager.h"
#include "LevelEditor.h"
#include "Math/PerspectiveMatrix.h"
#include "Math/RotationMatrix.h"
#include "Mode/TWEdMode.h"
#include "Mode/TWMeshAuthoringTool.h"
#include "Editing/TWModeHullOperations.h"
#include "Modules/ModuleManager.h"
#include "StaticMeshEditor/TWStaticMeshEditorBenchmarkSetup.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"

#include <benchmark/benchmark.h>

namespace
{
// A flat grid of about Triangles triangles (two per cell), 1 cm cells.
FTWMesh MakeModeBenchmarkGrid(int32 Triangles)
{
	const int32 Cells = FMath::Max(1, FMath::RoundToInt32(FMath::Sqrt(Triangles / 2.0)));
	FTWMesh Mesh;
	for (int32 Y = 0; Y <= Cells; ++Y)
		for (int32 X = 0; X <= Cells; ++X)
			Mesh.Vertices.Add(FVector3d(X, Y, 0.0));
	for (int32 Y = 0; Y < Cells; ++Y)
		for (int32 X = 0; X < Cells; ++X)
		{
			const int32 A = Y * (Cells + 1) + X;
			Mesh.Triangles.Add(FIntVector3(A, A + 1, A + Cells + 2));
			Mesh.Triangles.Add(FIntVector3(A, A + Cells + 2, A + Cells + 1));
		}
	return Mesh;
}

// Split of a hull painted with min(100k, all) triangles in two halves with a gap between them, then the merge of
// the two pieces back into one hull.
void BM_SplitAndMerge100kPainted(benchmark::State& State)
{
	const FTWMesh Mesh = MakeModeBenchmarkGrid(int32(State.range(0)));
	const TMap<int32, FTWTriangleSample> Samples = TW::BuildTriangleSampleMap(Mesh);
	FTWTriangleNeighborTable Neighbors;
	Mesh.BuildTriangleNeighbors(Neighbors);
	const int32 Painted = FMath::Min(100000, Mesh.Triangles.Num());
	TArray<int32> Ids;
	for (int32 Triangle = 0; Triangle < Painted; ++Triangle)
		if (Triangle < Painted / 2 - 2000 || Triangle > Painted / 2 + 2000)
			Ids.Add(Triangle);
	FTWHullDef Hull;
	Hull.Name = TEXT("Hull_01");
	Hull.AssignPaint(Samples, Ids);
	for (auto _ : State)
	{
		TArray<FTWHullDef> Hulls = {Hull};
		int32 Pieces = 0;
		FText Error;
		if (!TW::SplitHull(Hulls, Hull.Id, Mesh, Neighbors, Samples, Pieces, Error) || Pieces < 2)
			State.SkipWithError("split failed");
		FGuid Merged;
		if (!TW::MergeHulls(Hulls, TW::GetHullIds(Hulls), Samples, Merged, Error))
			State.SkipWithError("merge failed");
		benchmark::DoNotOptimize(Hulls);
	}
	State.counters["PaintedTriangles"] = double(Ids.Num());
}
BENCHMARK(BM_SplitAndMerge100kPainted)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One lasso pick of 1,000 points over a Paint tool on a Static Mesh component of a grid of 10k, 100k and a million
// triangles: press, 999 drags and the release, which tests every centroid against the outline (on the task workers,
// as in the editor) and commits the selection.
void BM_LassoPick1000PointsOn1MTriangles(benchmark::State& State)
{
	TWStaticMeshEditorBenchmark::StartEditorServices();
	const int32 Cells = int32(State.range(0));
	UWorld* World = UWorld::CreateWorld(EWorldType::Editor, FName(*FString::Printf(TEXT("ModeBenchmarkWorld%d"), Cells)));
	UStaticMesh* Mesh = TWStaticMeshFixtures::MakeGridMesh(*FString::Printf(TEXT("ModeBenchmarkGrid%d"), Cells), {Cells});
	AStaticMeshActor* Actor = World->SpawnActor<AStaticMeshActor>();
	Actor->GetStaticMeshComponent()->SetStaticMesh(Mesh);
	UTWMeshAuthoringTool* Tool = NewObject<UTWMeshAuthoringTool>(GetTransientPackage());
	Tool->Component = Actor->GetStaticMeshComponent();
	Tool->Operation = ETWModeOperation::Paint;
	Tool->Setup();
	Tool->BrushProperties->Interaction = ETWSelectionInteraction::Lasso;
	Tool->BrushProperties->bFrontFacesOnly = false;
	// A view straight down onto the grid (10 cm cells) from one grid width above its centre, 1000 x 1000 pixels with
	// a 90 degree field of view: the lasso's circle of 300 pixels holds all but the corners of the grid.
	const double Extent = 10.0 * Cells;
	const FVector Eye(0.5 * Extent, 0.5 * Extent, Extent);
	const FMatrix ViewRotation = FInverseRotationMatrix(FRotator(-90.0, 0.0, 0.0)) *
								 FMatrix(FPlane(0, 0, 1, 0), FPlane(1, 0, 0, 0), FPlane(0, 1, 0, 0), FPlane(0, 0, 0, 1));
	FMatrix ToEye = FMatrix::Identity;
	ToEye.SetOrigin(-Eye);
	const FMatrix View = ToEye * ViewRotation;
	const FMatrix Projection = FReversedZPerspectiveMatrix(FMath::DegreesToRadians(45.0), 1.0, 1.0, 10.0);
	Tool->SetLastView(View * Projection, FIntRect(0, 0, 1000, 1000), Eye);
	const FRay Down(Eye, FVector(0, 0, -1));
	for (auto _ : State)
	{
		Tool->OnClickPress(FInputDeviceRay(Down, FVector2D(500.0 + 300.0, 500.0)));
		for (int32 Point = 1; Point < 1000; ++Point)
		{
			const double Angle = UE_TWO_PI * Point / 1000.0;
			Tool->OnClickDrag(
				FInputDeviceRay(Down, FVector2D(500.0 + 300.0 * FMath::Cos(Angle), 500.0 + 300.0 * FMath::Sin(Angle))));
		}
		Tool->OnClickRelease(FInputDeviceRay(Down, FVector2D(800.0, 500.0)));
		benchmark::DoNotOptimize(Tool->WorkingHulls[0].Triangles.Num());
	}
	State.counters["Selected"] = double(Tool->WorkingHulls[0].Triangles.Num());
	State.counters["Triangles"] = double(Tool->GetAuthoringMesh().Triangles.Num());
	Tool->Shutdown(EToolShutdownType::Cancel);
}
BENCHMARK(BM_LassoPick1000PointsOn1MTriangles)->Arg(71)->Arg(224)->Arg(707)->Unit(benchmark::kMillisecond)->Iterations(3);

enum class EModeStrokeMesh : uint8
{
	Floor1M,
	Torus1M,
	Floor10k,
};

enum class EModeStroke : uint8
{
	Erase1kAtAll,
	PaintAll,
};

UStaticMesh* GetModeStrokeMesh(EModeStrokeMesh Kind)
{
	static UStaticMesh* Meshes[3] = {};
	UStaticMesh*& Mesh = Meshes[int32(Kind)];
	if (Mesh)
		return Mesh;
	const int32 Cells = Kind == EModeStrokeMesh::Floor10k ? 71 : 708;
	const FString Name = FString::Printf(TEXT("ModeStrokeMesh%d"), int32(Kind));
	Mesh = Kind == EModeStrokeMesh::Torus1M ? TWStaticMeshEditorBenchmark::MakeBenchmarkTorusMesh(*Name, Cells)
											: TWStaticMeshEditorBenchmark::MakeBenchmarkGridMesh(*Name, Cells, [](FVector3f&) {});
	return Mesh;
}

// The release of a Paint tool's stroke in the level editor's mode, with its undo and redo, on a Static Mesh actor of a
// floor of 1,002,528 triangles, a torus of as many (a closed surface; the grid's seams meet) or a floor of 10,082: a
// stroke of about 1,000 triangles that erases from the fully selected hull, and one whose brush covers the whole mesh
// (on the torus, the half that faces it) on the empty hull. The floors' strokes land in their middle, the torus's on
// the top of its tube. Counters: EditCpuMs, UndoCpuMs, RedoCpuMs (the game thread's CPU time), the triangles the
// stroke changed and the mesh's.
void BM_ModeStrokeRelease(benchmark::State& State, EModeStrokeMesh Kind, EModeStroke Stroke)
{
	TWStaticMeshEditorBenchmark::StartEditorServices();
	UStaticMesh* Mesh = GetModeStrokeMesh(Kind);
	FLevelEditorModule& LevelEditor = FModuleManager::LoadModuleChecked<FLevelEditorModule>(TEXT("LevelEditor"));
	FEditorModeTools& Modes = LevelEditor.GetFirstLevelEditor()->GetEditorModeManager();
	UWorld* World =
		UWorld::CreateWorld(EWorldType::Editor, FName(*FString::Printf(TEXT("ModeStrokeWorld%d%d"), int32(Kind), int32(Stroke))));
	AStaticMeshActor* Actor = World->SpawnActor<AStaticMeshActor>();
	Actor->GetStaticMeshComponent()->SetStaticMesh(Mesh);
	GEditor->SelectNone(false);
	GEditor->SelectActor(Actor, true, true);
	Modes.ActivateMode(UTWEdMode::ModeId);
	UTWEdMode* Mode = Cast<UTWEdMode>(Modes.GetActiveScriptableMode(UTWEdMode::ModeId));
	check(Mode && Mode->GetInteractiveToolsContext()->StartTool(TEXT("TWPaint")));
	UTWMeshAuthoringTool* Tool = Cast<UTWMeshAuthoringTool>(Mode->GetToolManager()->GetActiveTool(EToolSide::Mouse));
	check(Tool);
	const int32 Triangles = Tool->GetAuthoringMesh().Triangles.Num();
	const double Middle = 5.0 * (Kind == EModeStrokeMesh::Floor10k ? 71 : 708);
	const FRay Down(Kind == EModeStrokeMesh::Torus1M ? FVector(2000.0, 0.0, 1500.0) : FVector(Middle, Middle, 500.0),
					FVector(0.0, 0.0, -1.0));
	// [cm] About 1,000 triangles of the 10 cm grid, or wider than the floor from its middle and than the torus.
	Tool->BrushProperties->Radius = Stroke == EModeStroke::Erase1kAtAll ? 130.0 : 6000.0;
	double EditCpuMs = 0.0, UndoCpuMs = 0.0, RedoCpuMs = 0.0;
	int32 Changed = 0;
	for (auto _ : State)
	{
		State.PauseTiming();
		Tool->ExecuteToolAction(Stroke == EModeStroke::Erase1kAtAll ? ETWModeToolAction::SelectAll : ETWModeToolAction::Clear);
		GEditor->ResetTransaction(FText::FromString(TEXT("benchmark")));
		Tool->OnUpdateModifierState(1, Stroke == EModeStroke::Erase1kAtAll);
		Tool->OnClickPress(FInputDeviceRay(Down));
		const int32 Before = Tool->WorkingHulls[0].Triangles.Num();
		State.ResumeTiming();
		double Start = FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0;
		Tool->OnClickRelease(FInputDeviceRay(Down));
		EditCpuMs += FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0 - Start;
		State.PauseTiming();
		Tool->OnUpdateModifierState(1, false);
		Changed = FMath::Abs(Tool->WorkingHulls[0].Triangles.Num() - Before);
		Start = FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0;
		check(GEditor->UndoTransaction());
		UndoCpuMs += FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0 - Start;
		Start = FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0;
		check(GEditor->RedoTransaction());
		RedoCpuMs += FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0 - Start;
		State.ResumeTiming();
	}
	const double Runs = double(State.iterations());
	State.counters["EditCpuMs"] = EditCpuMs / Runs;
	State.counters["UndoCpuMs"] = UndoCpuMs / Runs;
	State.counters["RedoCpuMs"] = RedoCpuMs / Runs;
	State.counters["Changed"] = Changed;
	State.counters["Triangles"] = Triangles;
	Mode->GetInteractiveToolsContext()->EndTool(EToolShutdownType::Cancel);
	Modes.DeactivateAllModes();
	GEditor->SelectNone(false);
	GEditor->ResetTransaction(FText::FromString(TEXT("benchmark")));
}

#define TW_MODE_STROKE(MeshKind, StrokeKind)                                                                                     \
	BENCHMARK_CAPTURE(BM_ModeStrokeRelease, MeshKind##_##StrokeKind, EModeStrokeMesh::MeshKind, EModeStroke::StrokeKind)         \
		->Unit(benchmark::kMillisecond)                                                                                          \
		->Iterations(2)
TW_MODE_STROKE(Floor1M, Erase1kAtAll);
TW_MODE_STROKE(Floor1M, PaintAll);
TW_MODE_STROKE(Torus1M, Erase1kAtAll);
TW_MODE_STROKE(Torus1M, PaintAll);
TW_MODE_STROKE(Floor10k, Erase1kAtAll);
TW_MODE_STROKE(Floor10k, PaintAll);
#undef TW_MODE_STROKE
} // namespace
