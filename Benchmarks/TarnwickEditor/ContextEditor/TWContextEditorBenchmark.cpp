// The context editor on generated characters:
// - Fit of a painted region of 50,176 triangles of a 100,352-triangle character (a 224 x 224 grid skinned to two bones,
//   the left half to the second), from FitSelected to the preview that the tick applies, the default capsule fit.
// - One 1280 x 800 frame of the context viewport of a 150-bone character: the root holds the same 100,352-triangle
//   grid and is selected, so its painted outline covers every one of those triangles; each of the other 149 bones is a
//   box with a fitted preview drawn as a translucent solid and as wires.
// - The end of a paint stroke on the one region of a character that is a grid of 1,002,528 triangles (flat, or bent
//   into a torus: a closed surface whose grid seams meet) or of 10,082 triangles, with its undo and redo: a stroke of
//   about 1,000 triangles that erases from the fully painted region, and one whose brush covers the whole grid (on
//   the torus, the half that faces the brush) on the empty region. Counters: EditCpuMs, UndoCpuMs and RedoCpuMs (the
//   game thread's CPU time), the triangles the stroke changed and the region's.
// - The 1M floor's region with its lower half painted (501,264 triangles): dabs of a stroke along the painted edge
//   that each add about 130 triangles (P50 and P95 of the game thread's CPU time per dab: alone, with the overlays
//   recorded after it, or with the frame drawn after it, as one viewport tick), one 1280 x 800 frame of its viewport (with the
//   outline, and without it for reference), and Grow, Shrink, Invert and Clear with their undo and redo (EditCpuMs, UndoCpuMs,
//   RedoCpuMs), after one untimed Grow; and the first Grow and Shrink of a newly opened editor of it, which build the
//   region's edge neighbours (EditMs, the wall time with the task workers' part, and EditCpuMs).
#include "Async/TaskGraphInterfaces.h"
#include "Batch/TWTestFixtures.h"
#include "ContextEditor/STWContextViewport.h"
#include "ContextEditor/TWContextCommands.h"
#include "ContextEditor/TWContextEditorToolkit.h"
#include "Editor/TWContextAssetEditor.h"
#include "Engine/SkeletalMesh.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Editor/TWHullDetails.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/PlatformTime.h"
#include "Editing/TWContextRegion.h"
#include "Import/SkeletalMeshImportBuilder.h"
#include "Materials/MaterialInterface.h"
#include "Rendering/SkeletalMeshLODImporterData.h"
#include "SceneManagement.h"
#include "Slate/SceneViewport.h"
#include "SlateCairoRenderer.h"
#include "StaticMeshEditor/TWStrokeProfile.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 ContextGridCells = 224;

void StartContextBenchmarkServices()
{
	if (!FTaskGraphInterface::IsRunning())
		FTaskGraphInterface::Startup();
	if (!FSlateApplication::IsInitialized())
	{
		FSlateApplication::Create();
		FSlateApplication::Get().InitializeRenderer(MakeShared<FSlateCairoRenderer>());
	}
	// The editor module registers the context commands at start-up, and the engine makes its default materials.
	TCommands<FTWContextCommands>::Register();
	UMaterialInterface::InitDefaultMaterials();
}

// A Cells x Cells grid of 1 cm squares in the XZ plane, two triangles each, whose points MoveVertex may place
// elsewhere; points left of the middle go to LeftBone, the others to RightBone.
void AppendSkinnedGrid(
	FSkeletalMeshImportData& Data, int32 Cells, int32 LeftBone, int32 RightBone,
	TFunctionRef<void(FVector3f&)> MoveVertex = [](FVector3f&) {})
{
	const int32 First = Data.Points.Num();
	for (int32 Row = 0; Row <= Cells; ++Row)
		for (int32 Column = 0; Column <= Cells; ++Column)
		{
			FVector3f Point(float(Column), 0.0f, float(Row));
			MoveVertex(Point);
			Data.Points.Add(Point);
			Data.Influences.Add({1.0f, Data.Points.Num() - 1, Column < Cells / 2 ? LeftBone : RightBone});
			SkeletalMeshImportData::FVertex& Wedge = Data.Wedges.AddDefaulted_GetRef();
			Wedge.VertexIndex = uint32(Data.Points.Num() - 1);
			Wedge.UVs[0] = FVector2f(float(Column) / Cells, float(Row) / Cells);
		}
	const auto Corner = [First, Cells](int32 Row, int32 Column) { return uint32(First + Row * (Cells + 1) + Column); };
	for (int32 Row = 0; Row < Cells; ++Row)
		for (int32 Column = 0; Column < Cells; ++Column)
		{
			const uint32 A = Corner(Row, Column), B = Corner(Row, Column + 1), C = Corner(Row + 1, Column + 1),
						 D = Corner(Row + 1, Column);
			for (const FIntVector& Fan : {FIntVector(A, B, C), FIntVector(A, C, D)})
			{
				SkeletalMeshImportData::FTriangle& Triangle = Data.Faces.AddDefaulted_GetRef();
				Triangle.WedgeIndex[0] = uint32(Fan.X);
				Triangle.WedgeIndex[1] = uint32(Fan.Y);
				Triangle.WedgeIndex[2] = uint32(Fan.Z);
				for (FVector3f& Normal : Triangle.TangentZ)
					Normal = FVector3f(0.0f, -1.0f, 0.0f);
			}
		}
}

// A new mesh each call, under a name of its own, so that a benchmark's repetitions each build theirs.
USkeletalMesh* BuildContextBenchmarkMesh(const FSkeletalMeshImportData& Data, const TCHAR* Name)
{
	USkeletalMesh* Mesh = NewObject<USkeletalMesh>(
		GetTransientPackage(), MakeUniqueObjectName(GetTransientPackage(), USkeletalMesh::StaticClass(), FName(Name)));
	FString Error;
	check(FSkeletalMeshImportBuilder::Build(Mesh, Data, Error));
	Mesh->AddToRoot();
	return Mesh;
}

void AddContextBenchmarkBone(FSkeletalMeshImportData& Data, const FString& Name, int32 Parent, const FVector3f& Location)
{
	SkeletalMeshImportData::FBone& Bone = Data.RefBonesBinary.AddDefaulted_GetRef();
	Bone.Name = Name;
	Bone.ParentIndex = Parent;
	Bone.BonePos.Transform = FTransform3f(FQuat4f::Identity, Location);
}

TSharedRef<FTWContextEditorToolkit> MakeContextBenchmarkEditor(UObject* Asset)
{
	UTWContextAssetEditor* AssetEditor = NewObject<UTWContextAssetEditor>(GetTransientPackage());
	AssetEditor->EditedAsset = Asset;
	AssetEditor->AddToRoot();
	const TSharedRef<FTWContextEditorToolkit> Toolkit =
		StaticCastSharedRef<FTWContextEditorToolkit>(AssetEditor->CreateToolkit().ToSharedRef());
	Toolkit->CreateWidgets();
	return Toolkit;
}

void BM_FitSelected50kOf100kTriangles(benchmark::State& State)
{
	StartContextBenchmarkServices();
	FSkeletalMeshImportData Data;
	Data.Materials.Add({TEXT("Skin")});
	AddContextBenchmarkBone(Data, TEXT("root"), INDEX_NONE, FVector3f(0.0f));
	AddContextBenchmarkBone(Data, TEXT("arm"), 0, FVector3f(0.0f));
	AppendSkinnedGrid(Data, ContextGridCells, 1, 0);
	const TSharedRef<FTWContextEditorToolkit> Editor =
		MakeContextBenchmarkEditor(BuildContextBenchmarkMesh(Data, TEXT("FitBenchmarkCharacter")));
	check(Editor->SelectRegionById(1));
	for (auto _ : State)
	{
		Editor->FitSelected();
		check(Editor->WaitUntilIdle(600.0));
		check(Editor->GetPreviewShapeCount(1) == 1);
	}
	State.counters["PaintedTriangles"] = Editor->GetSelectedTriangleCount();
	State.counters["CharacterTriangles"] = double(Data.Faces.Num());
}
BENCHMARK(BM_FitSelected50kOf100kTriangles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ContextViewportFrame150Regions(benchmark::State& State)
{
	StartContextBenchmarkServices();
	FSkeletalMeshImportData Data;
	Data.Materials.Add({TEXT("Skin")});
	AddContextBenchmarkBone(Data, TEXT("root"), INDEX_NONE, FVector3f(0.0f));
	AppendSkinnedGrid(Data, ContextGridCells, 0, 0);
	for (int32 Bone = 1; Bone < 150; ++Bone)
	{
		const FVector Centre(ContextGridCells * 0.5 + 140.0 * FMath::Cos(Bone * 0.042), -20.0,
							 ContextGridCells * 0.5 + 140.0 * FMath::Sin(Bone * 0.042));
		AddContextBenchmarkBone(Data, FString::Printf(TEXT("bone_%03d"), Bone), 0, FVector3f(Centre));
		TW::TestFixtures::AppendFixtureBox(Data, Centre, FVector(6.0), Bone);
	}
	const TSharedRef<FTWContextEditorToolkit> Editor =
		MakeContextBenchmarkEditor(BuildContextBenchmarkMesh(Data, TEXT("FrameBenchmarkCharacter")));
	for (int32 Bone = 1; Bone < 150; ++Bone)
	{
		check(Editor->SelectRegionById(Bone));
		Editor->FitSelected();
		check(Editor->WaitUntilIdle(600.0));
	}
	check(Editor->SelectRegionById(0));
	const TSharedRef<STWContextViewport> Viewport = SNew(STWContextViewport, TSharedPtr<FTWContextEditorToolkit>(Editor));
	const TSharedPtr<FSceneViewport> Scene = Viewport->GetSceneViewport();
	Scene->SetSizeXY(1280, 800);
	Viewport->FocusOnBox(Editor->GetAllRegionsBounds());
	Scene->Draw();
	for (auto _ : State)
	{
		Scene->Invalidate();
		Scene->Draw();
	}
	State.counters["Regions"] = Editor->GetRegionCount();
	State.counters["Previews"] = Editor->GetPreviewRegionCount();
	State.counters["OutlinedTriangles"] = Editor->GetSelectedTriangleCount();
}
BENCHMARK(BM_ContextViewportFrame150Regions)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

enum class EContextStrokeMesh : uint8
{
	Floor1M,
	Torus1M,
	Floor10k,
};

enum class EContextStroke : uint8
{
	Erase1kAtAll,
	PaintAll,
};

// The character of one root bone that holds the whole grid of the kind; built once.
USkeletalMesh* GetContextStrokeMesh(EContextStrokeMesh Kind)
{
	static USkeletalMesh* Meshes[3] = {};
	USkeletalMesh*& Mesh = Meshes[int32(Kind)];
	if (Mesh)
		return Mesh;
	const int32 Cells = Kind == EContextStrokeMesh::Floor10k ? 71 : 708;
	FSkeletalMeshImportData Data;
	Data.Materials.Add({TEXT("Skin")});
	AddContextBenchmarkBone(Data, TEXT("root"), INDEX_NONE, FVector3f(0.0f));
	if (Kind == EContextStrokeMesh::Torus1M)
	{
		// Around the Y axis: the grid's columns go round the ring, its rows round the tube [cm].
		AppendSkinnedGrid(Data, Cells, 0, 0,
						  [Cells](FVector3f& Point)
						  {
							  const double U = 2.0 * UE_DOUBLE_PI * Point.X / Cells;
							  const double V = 2.0 * UE_DOUBLE_PI * Point.Z / Cells;
							  const double Major = 200.0, Minor = 60.0;
							  const double Ring = Major + Minor * FMath::Cos(V);
							  Point = FVector3f(float(Ring * FMath::Cos(U)), float(Minor * FMath::Sin(V)),
												float(Ring * FMath::Sin(U)));
						  });
	}
	else
	{
		AppendSkinnedGrid(Data, Cells, 0, 0);
	}
	Mesh = BuildContextBenchmarkMesh(Data, *FString::Printf(TEXT("StrokeBenchmarkCharacter%d"), int32(Kind)));
	return Mesh;
}

void BM_ContextStrokeEnd(benchmark::State& State, EContextStrokeMesh Kind, EContextStroke Stroke)
{
	StartContextBenchmarkServices();
	USkeletalMesh* Mesh = GetContextStrokeMesh(Kind);
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeContextBenchmarkEditor(Mesh);
	check(Editor->SelectRegionById(0));
	const int32 Triangles = Editor->GetRegions()[0].Mesh.Triangles.Num();
	// Along +Y onto the middle of the grid, or onto the side of the torus's tube that faces -Y.
	const FVector Origin = Kind == EContextStrokeMesh::Torus1M
							   ? FVector(200.0, -500.0, 0.0)
							   : FVector(0.5 * (Kind == EContextStrokeMesh::Floor10k ? 71 : 708), -100.0,
										 0.5 * (Kind == EContextStrokeMesh::Floor10k ? 71 : 708));
	// [cm] About 1,000 triangles of the 1 cm grid, or wider than the grid and the torus.
	const double Radius = Stroke == EContextStroke::Erase1kAtAll ? 12.6 : 600.0;
	double EditCpuMs = 0.0, UndoCpuMs = 0.0, RedoCpuMs = 0.0;
	int32 Changed = 0;
	for (auto _ : State)
	{
		State.PauseTiming();
		GEditor->ResetTransaction(FText::FromString(TEXT("benchmark")));
		check(Editor->SetRegionPaint(0, Stroke == EContextStroke::Erase1kAtAll ? ETWRegionPaintAction::SelectAll
																			   : ETWRegionPaintAction::Clear));
		Editor->GetHullDetails()->BrushRadius = Radius;
		check(Editor->BeginPaintStroke());
		Editor->PaintAlongRay(Origin, FVector(0.0, 1.0, 0.0), Stroke == EContextStroke::Erase1kAtAll, false);
		const int32 Before = Editor->GetSelectedTriangleCount();
		State.ResumeTiming();
		double Start = FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0;
		Editor->EndPaintStroke();
		EditCpuMs += FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0 - Start;
		State.PauseTiming();
		Changed = FMath::Abs(Editor->GetSelectedTriangleCount() - Before);
		Start = FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0;
		check(GEditor->UndoTransaction());
		UndoCpuMs += FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0 - Start;
		Changed = FMath::Max(Changed, FMath::Abs(Editor->GetSelectedTriangleCount() - Before));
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
	GEditor->ResetTransaction(FText::FromString(TEXT("benchmark")));
}

#define TW_CONTEXT_STROKE(MeshKind, StrokeKind)                                                                                  \
	BENCHMARK_CAPTURE(BM_ContextStrokeEnd, MeshKind##_##StrokeKind, EContextStrokeMesh::MeshKind, EContextStroke::StrokeKind)    \
		->Unit(benchmark::kMillisecond)                                                                                          \
		->Iterations(2)
TW_CONTEXT_STROKE(Floor1M, Erase1kAtAll);
TW_CONTEXT_STROKE(Floor1M, PaintAll);
TW_CONTEXT_STROKE(Torus1M, Erase1kAtAll);
TW_CONTEXT_STROKE(Torus1M, PaintAll);
TW_CONTEXT_STROKE(Floor10k, Erase1kAtAll);
TW_CONTEXT_STROKE(Floor10k, PaintAll);
#undef TW_CONTEXT_STROKE

// An editor of the 1M floor with the lower half of its region painted in one undoable selection.
TSharedRef<FTWContextEditorToolkit> MakeHalfPaintedEditor()
{
	StartContextBenchmarkServices();
	const TSharedRef<FTWContextEditorToolkit> Editor =
		MakeContextBenchmarkEditor(GetContextStrokeMesh(EContextStrokeMesh::Floor1M));
	check(Editor->SelectRegionById(0));
	return Editor;
}

void PaintLowerHalf(FTWContextEditorToolkit& Editor)
{
	const FTWMesh& Mesh = Editor.GetRegions()[0].Mesh;
	TArray<int32> Half;
	for (int32 Index = 0; Index < Mesh.Triangles.Num() / 2; ++Index)
		Half.Add(Mesh.GetSourceTriangleId(Index));
	Editor.ApplyTriangleSelection(Half);
}

TSharedRef<STWContextViewport> MakeFloorViewport(const TSharedRef<FTWContextEditorToolkit>& Editor)
{
	const TSharedRef<STWContextViewport> Viewport = SNew(STWContextViewport, TSharedPtr<FTWContextEditorToolkit>(Editor));
	Viewport->GetSceneViewport()->SetSizeXY(1280, 800);
	Viewport->FocusOnBox(Editor->GetAllRegionsBounds());
	Viewport->GetSceneViewport()->Draw();
	return Viewport;
}

// Argument 1: each dab is followed by the overlays' draw into a recording interface, the editor thread's part of a
// frame before the renderer draws what was recorded; 2: by a whole frame of the viewport.
void BM_ContextDabHalfPainted(benchmark::State& State)
{
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeHalfPaintedEditor();
	const bool bRecord = State.range(0) == 1;
	const bool bDraw = State.range(0) == 2;
	const TSharedPtr<STWContextViewport> Viewport = bDraw ? MakeFloorViewport(Editor).ToSharedPtr() : nullptr;
	Editor->GetHullDetails()->BrushRadius = 12.6;
	constexpr int32 Dabs = 100;
	TArray<double> DabCpuMs;
	for (auto _ : State)
	{
		State.PauseTiming();
		GEditor->ResetTransaction(FText::FromString(TEXT("benchmark")));
		check(Editor->SetRegionPaint(0, ETWRegionPaintAction::Clear));
		PaintLowerHalf(*Editor);
		check(Editor->BeginPaintStroke());
		State.ResumeTiming();
		for (int32 Dab = 0; Dab < Dabs; ++Dab)
		{
			// 5 cm apart along the painted edge, from x = 104 to x = 599.
			const FVector Origin(104.0 + 5.0 * Dab, -100.0, 354.0);
			const double Start = FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0;
			Editor->PaintAlongRay(Origin, FVector(0.0, 1.0, 0.0), false, false);
			if (bRecord)
			{
				FPrimitiveDrawInterface PDI;
				Editor->DrawRegionOverlays(&PDI);
				benchmark::DoNotOptimize(PDI.Lines.Num() + PDI.Meshes.Num());
			}
			if (bDraw)
			{
				Viewport->GetSceneViewport()->Invalidate();
				Viewport->GetSceneViewport()->Draw();
			}
			DabCpuMs.Add(FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0 - Start);
		}
		State.PauseTiming();
		Editor->EndPaintStroke();
		State.ResumeTiming();
	}
	DabCpuMs.Sort();
	State.counters["P50DabCpuMs"] = TW::GetSortedPercentile(DabCpuMs, DabCpuMs.Num(), 0.5);
	State.counters["P95DabCpuMs"] = TW::GetSortedPercentile(DabCpuMs, DabCpuMs.Num(), 0.95);
	State.counters["Selected"] = Editor->GetSelectedTriangleCount();
	State.counters["Triangles"] = Editor->GetRegions()[0].Mesh.Triangles.Num();
	GEditor->ResetTransaction(FText::FromString(TEXT("benchmark")));
}
BENCHMARK(BM_ContextDabHalfPainted)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// Argument 0: the paint view switch is off, so the frame shows the mesh without the outline.
void BM_ContextFrameHalfPainted(benchmark::State& State)
{
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeHalfPaintedEditor();
	GEditor->ResetTransaction(FText::FromString(TEXT("benchmark")));
	check(Editor->SetRegionPaint(0, ETWRegionPaintAction::Clear));
	PaintLowerHalf(*Editor);
	Editor->GetHullDetails()->bShowPaint = State.range(0) != 0;
	const TSharedRef<STWContextViewport> Viewport = MakeFloorViewport(Editor);
	double FrameCpuMs = 0.0;
	for (auto _ : State)
	{
		const double Start = FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0;
		Viewport->GetSceneViewport()->Invalidate();
		Viewport->GetSceneViewport()->Draw();
		FrameCpuMs += FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0 - Start;
	}
	State.counters["FrameCpuMs"] = FrameCpuMs / double(State.iterations());
	State.counters["OutlinedTriangles"] = Editor->GetSelectedTriangleCount();
	GEditor->ResetTransaction(FText::FromString(TEXT("benchmark")));
}
BENCHMARK(BM_ContextFrameHalfPainted)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

enum class EContextSelectionEdit : uint8
{
	Grow,
	Shrink,
	Invert,
	Clear,
};

void BM_ContextSelectionEdit(benchmark::State& State, EContextSelectionEdit Edit)
{
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeHalfPaintedEditor();
	// The editor keeps what the first edit of the region builds (its edge neighbours); that edit is not timed.
	Editor->ModifySelection(ETWTriangleSelectionEdit::Grow);
	double EditCpuMs = 0.0, UndoCpuMs = 0.0, RedoCpuMs = 0.0;
	int32 Before = 0, After = 0;
	for (auto _ : State)
	{
		State.PauseTiming();
		GEditor->ResetTransaction(FText::FromString(TEXT("benchmark")));
		check(Editor->SetRegionPaint(0, ETWRegionPaintAction::Clear));
		PaintLowerHalf(*Editor);
		Before = Editor->GetSelectedTriangleCount();
		State.ResumeTiming();
		double Start = FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0;
		if (Edit == EContextSelectionEdit::Clear)
			check(Editor->SetRegionPaint(0, ETWRegionPaintAction::Clear));
		else
			Editor->ModifySelection(Edit == EContextSelectionEdit::Grow		? ETWTriangleSelectionEdit::Grow
									: Edit == EContextSelectionEdit::Shrink ? ETWTriangleSelectionEdit::Shrink
																			: ETWTriangleSelectionEdit::Invert);
		EditCpuMs += FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0 - Start;
		After = Editor->GetSelectedTriangleCount();
		Start = FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0;
		check(GEditor->UndoTransaction());
		UndoCpuMs += FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0 - Start;
		check(Editor->GetSelectedTriangleCount() == Before);
		Start = FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0;
		check(GEditor->RedoTransaction());
		RedoCpuMs += FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0 - Start;
		check(Editor->GetSelectedTriangleCount() == After);
	}
	const double Runs = double(State.iterations());
	State.counters["EditCpuMs"] = EditCpuMs / Runs;
	State.counters["UndoCpuMs"] = UndoCpuMs / Runs;
	State.counters["RedoCpuMs"] = RedoCpuMs / Runs;
	State.counters["Changed"] = FMath::Abs(After - Before);
	GEditor->ResetTransaction(FText::FromString(TEXT("benchmark")));
}
BENCHMARK_CAPTURE(BM_ContextSelectionEdit, Grow, EContextSelectionEdit::Grow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ContextSelectionEdit, Shrink, EContextSelectionEdit::Shrink)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ContextSelectionEdit, Invert, EContextSelectionEdit::Invert)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ContextSelectionEdit, Clear, EContextSelectionEdit::Clear)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ContextFirstSelectionEdit(benchmark::State& State, ETWTriangleSelectionEdit Edit)
{
	double EditMs = 0.0, EditCpuMs = 0.0;
	for (auto _ : State)
	{
		State.PauseTiming();
		const TSharedRef<FTWContextEditorToolkit> Editor = MakeHalfPaintedEditor();
		GEditor->ResetTransaction(FText::FromString(TEXT("benchmark")));
		check(Editor->SetRegionPaint(0, ETWRegionPaintAction::Clear));
		PaintLowerHalf(*Editor);
		State.ResumeTiming();
		const double Start = FPlatformTime::Seconds() * 1000.0;
		const double CpuStart = FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0;
		Editor->ModifySelection(Edit);
		EditCpuMs += FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0 - CpuStart;
		EditMs += FPlatformTime::Seconds() * 1000.0 - Start;
		State.PauseTiming();
		GEditor->ResetTransaction(FText::FromString(TEXT("benchmark")));
		State.ResumeTiming();
	}
	const double Runs = double(State.iterations());
	State.counters["EditMs"] = EditMs / Runs;
	State.counters["EditCpuMs"] = EditCpuMs / Runs;
}
BENCHMARK_CAPTURE(BM_ContextFirstSelectionEdit, Grow, ETWTriangleSelectionEdit::Grow)
	->Unit(benchmark::kMillisecond)
	->UseRealTime()
	->Iterations(3);
BENCHMARK_CAPTURE(BM_ContextFirstSelectionEdit, Shrink, ETWTriangleSelectionEdit::Shrink)
	->Unit(benchmark::kMillisecond)
	->UseRealTime()
	->Iterations(3);
} // namespace
