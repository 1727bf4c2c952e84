// Selection, paint and hull edits of the Static Mesh collision editor on dense meshes, each with its undo and redo: a
// floor of 1,002,528 triangles, a torus of 1,002,528 triangles (a closed surface; the grid's seams meet), and a floor
// of 10,082 triangles for the ratio. Each run opens the editor on one hull in the state the edit starts from (all
// selected for Shrink and Clear, nothing for Select All, a painted disc for the stroke rows) and times the edit, then
// its undo and its redo, outside the setup. Add Hull runs with 1,000 hulls already in the list. The stroke rows: the
// release of a stroke of about 169,000 triangles and of one that paints the whole mesh under a brush wider than it
// (on the torus, the half that faces the brush); the next press after it (its undo and redo are those of the short
// stroke the press opens); the release of a 1,000-triangle erasing stroke on a hull of about 17,000 and of all
// triangles; an empty transaction that only calls Modify on the authoring data while the hull holds about 188,000
// weights. The floors' strokes land in their middle, the torus's on the top of its tube. Counters: EditMs, UndoMs, RedoMs (wall)
// and EditCpuMs, UndoCpuMs, RedoCpuMs (the game thread's CPU time, which a loaded machine disturbs less), the undo record's size
// in KiB, the triangles the edit changed, and the mesh's triangles. BM_DenseStrokeUndoMemory holds 100 undo steps of
// 1,000-triangle strokes on the whole floor's hull and reports their records' memory in MiB.
#include "Authoring/TWAuthoringData.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Editor/TransBuffer.h"
#include "Editor/TWHullDetails.h"
#include "HAL/PlatformTime.h"
#include "ScopedTransaction.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"
#include "TWStaticMeshEditorBenchmarkSetup.h"

#include <benchmark/benchmark.h>

namespace
{
enum class EDenseEditMesh : uint8
{
	Floor1M,
	Torus1M,
	Floor10k,
};

enum class EDenseEdit : uint8
{
	SelectAll,
	Shrink,
	Clear,
	Invert,
	DeleteHull,
	AddHullTo1000,
	StrokeRelease169k,
	StrokeReleaseAll,
	NextPress,
	StrokeEnd1kAt17k,
	StrokeEnd1kAtAll,
	EmptyModify188k,
};

// [cm] Brush radii on the 10 cm grid (two triangles per 100 cm^2) and the centre of the 1M floor.
constexpr double Brush1k = 130.0;
constexpr double Brush17k = 520.0;
constexpr double Brush169k = 1640.0;
constexpr double Brush188k = 1730.0;
// [cm] Wider than the 1M floor from its middle to a corner (5,006 cm) and than the torus.
constexpr double BrushAll = 6000.0;

int32 CountPaintedTriangles(FTWStaticMeshEditorToolkit& Editor)
{
	const FTWHullDef* Hull = Editor.GetActiveHull();
	return Hull ? Hull->Triangles.Num() : 0;
}

UStaticMesh* GetDenseEditMesh(EDenseEditMesh Kind)
{
	static UStaticMesh* Meshes[3] = {};
	UStaticMesh*& Mesh = Meshes[int32(Kind)];
	if (Mesh)
		return Mesh;
	switch (Kind)
	{
		case EDenseEditMesh::Floor1M:
			Mesh = TWStaticMeshEditorBenchmark::MakeBenchmarkGridMesh(TEXT("DenseEditFloor1M"), 708, [](FVector3f&) {});
			break;
		case EDenseEditMesh::Floor10k:
			Mesh = TWStaticMeshEditorBenchmark::MakeBenchmarkGridMesh(TEXT("DenseEditFloor10k"), 71, [](FVector3f&) {});
			break;
		case EDenseEditMesh::Torus1M:
			Mesh = TWStaticMeshEditorBenchmark::MakeBenchmarkTorusMesh(TEXT("DenseEditTorus1M"), 708);
			break;
	}
	return Mesh;
}

// Runs Work; returns its wall time [ms] and adds its CPU time on this thread to CpuMs.
double MillisecondsOf(TFunctionRef<void()> Work, double& CpuMs)
{
	const double Start = FPlatformTime::Seconds();
	const double CpuStart = FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0;
	Work();
	CpuMs += FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0 - CpuStart;
	return (FPlatformTime::Seconds() - Start) * 1000.0;
}

void BM_DenseEdit(benchmark::State& State, EDenseEditMesh Kind, EDenseEdit Edit)
{
	TWStaticMeshEditorBenchmark::StartEditorServices();
	UStaticMesh* Mesh = GetDenseEditMesh(Kind);
	double EditMs = 0.0, UndoMs = 0.0, RedoMs = 0.0, RecordKiB = 0.0;
	double EditCpuMs = 0.0, UndoCpuMs = 0.0, RedoCpuMs = 0.0;
	int32 Triangles = 0, Changed = 0;
	for (auto _ : State)
	{
		State.PauseTiming();
		FTWStaticMeshEditorToolkit::OpenOrFocus(Mesh);
		const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = FTWStaticMeshEditorToolkit::FindOpenEditor(Mesh);
		check(Editor.IsValid());
		Triangles = Editor->GetAuthoringMesh().Triangles.Num();
		const int32 Hulls = Edit == EDenseEdit::AddHullTo1000 ? 1000 : 1;
		for (int32 Index = 0; Index < Hulls; ++Index)
			Editor->AddHull();
		UTWHullDetails* Details = Editor->GetHullDetails();
		Details->bLiveFit = false;
		Editor->SetPaintEnabled(true);
		// Straight down on the middle of a floor's XY extent, or on the top of the torus's tube.
		const double Middle = 5.0 * FMath::Sqrt(double(Triangles) / 2.0);
		const FVector3d DabOrigin =
			Kind == EDenseEditMesh::Torus1M ? FVector3d(2000.0, 0.0, 1500.0) : FVector3d(Middle, Middle, 500.0);
		const auto Dab = [&](double Radius, bool bErase)
		{
			Details->BrushRadius = Radius;
			Editor->ApplyBrushAtRay(DabOrigin, FVector3d(0.0, 0.0, -1.0), bErase, false);
		};
		const auto Stroke = [&](double Radius, bool bErase)
		{
			verify(Editor->BeginPaintStroke(false));
			Dab(Radius, bErase);
			Editor->EndPaintStroke();
		};
		if (Edit == EDenseEdit::Shrink || Edit == EDenseEdit::Clear || Edit == EDenseEdit::Invert ||
			Edit == EDenseEdit::DeleteHull || Edit == EDenseEdit::StrokeEnd1kAtAll)
			Editor->SelectAllTriangles();
		if (Edit == EDenseEdit::NextPress)
			Stroke(Brush169k, false);
		if (Edit == EDenseEdit::StrokeEnd1kAt17k)
			Stroke(Brush17k, false);
		if (Edit == EDenseEdit::EmptyModify188k)
			Stroke(Brush188k, false);
		if (Edit == EDenseEdit::StrokeRelease169k || Edit == EDenseEdit::StrokeReleaseAll)
		{
			verify(Editor->BeginPaintStroke(false));
			Dab(Edit == EDenseEdit::StrokeReleaseAll ? BrushAll : Brush169k, false);
		}
		if (Edit == EDenseEdit::StrokeEnd1kAt17k || Edit == EDenseEdit::StrokeEnd1kAtAll)
		{
			verify(Editor->BeginPaintStroke(false));
			Dab(Brush1k, true);
		}
		const int32 PaintedBefore = CountPaintedTriangles(*Editor);
		const TFunction<void()> Run = [&]()
		{
			switch (Edit)
			{
				case EDenseEdit::SelectAll:
					Editor->SelectAllTriangles();
					break;
				case EDenseEdit::Shrink:
					Editor->GrowOrShrinkSelection(true);
					break;
				case EDenseEdit::Clear:
					Editor->ClearPaintedTriangles();
					break;
				case EDenseEdit::Invert:
					Editor->InvertTriangleSelection();
					break;
				case EDenseEdit::DeleteHull:
					Editor->DeleteActiveHull();
					break;
				case EDenseEdit::AddHullTo1000:
					Editor->AddHull();
					break;
				case EDenseEdit::StrokeRelease169k:
				case EDenseEdit::StrokeReleaseAll:
				case EDenseEdit::StrokeEnd1kAt17k:
				case EDenseEdit::StrokeEnd1kAtAll:
					Editor->EndPaintStroke();
					break;
				case EDenseEdit::NextPress:
					verify(Editor->BeginPaintStroke(false));
					break;
				case EDenseEdit::EmptyModify188k:
				{
					FScopedTransaction Transaction(FText::FromString(TEXT("Modify")));
					TW::FindAuthoringData(Mesh)->Modify();
					break;
				}
			}
		};
		State.ResumeTiming();
		EditMs += MillisecondsOf(Run, EditCpuMs);
		State.PauseTiming();
		if (Edit == EDenseEdit::NextPress)
		{
			Dab(Brush1k, true);
			Editor->EndPaintStroke();
		}
		Changed = FMath::Abs(CountPaintedTriangles(*Editor) - PaintedBefore);
		const FTransaction* Done = GEditor->Trans->GetTransaction(GEditor->Trans->GetQueueLength() - 1);
		RecordKiB = Done ? double(Done->DataSize()) / 1024.0 : 0.0;
		UndoMs += MillisecondsOf([]() { GEditor->UndoTransaction(); }, UndoCpuMs);
		RedoMs += MillisecondsOf([]() { GEditor->RedoTransaction(); }, RedoCpuMs);
		Editor->CloseWindow();
		FSlateApplication::Get().Tick(0.0f);
		GEditor->ResetTransaction(FText::FromString(TEXT("benchmark")));
		if (UTWAuthoringData* Data = TW::FindAuthoringData(Mesh))
			Data->Hulls.Empty();
		State.ResumeTiming();
	}
	const double Runs = double(State.iterations());
	State.counters["EditMs"] = EditMs / Runs;
	State.counters["UndoMs"] = UndoMs / Runs;
	State.counters["RedoMs"] = RedoMs / Runs;
	State.counters["EditCpuMs"] = EditCpuMs / Runs;
	State.counters["UndoCpuMs"] = UndoCpuMs / Runs;
	State.counters["RedoCpuMs"] = RedoCpuMs / Runs;
	State.counters["RecordKiB"] = RecordKiB;
	State.counters["Changed"] = Changed;
	State.counters["Triangles"] = Triangles;
}

#define TW_DENSE_EDIT(MeshKind, EditKind)                                                                                        \
	BENCHMARK_CAPTURE(BM_DenseEdit, MeshKind##_##EditKind, EDenseEditMesh::MeshKind, EDenseEdit::EditKind)                       \
		->Unit(benchmark::kMillisecond)                                                                                          \
		->Iterations(2)
TW_DENSE_EDIT(Floor1M, SelectAll);
TW_DENSE_EDIT(Floor1M, Shrink);
TW_DENSE_EDIT(Floor1M, Clear);
TW_DENSE_EDIT(Floor1M, Invert);
TW_DENSE_EDIT(Floor1M, DeleteHull);
TW_DENSE_EDIT(Torus1M, SelectAll);
TW_DENSE_EDIT(Torus1M, Shrink);
TW_DENSE_EDIT(Torus1M, Clear);
TW_DENSE_EDIT(Torus1M, Invert);
TW_DENSE_EDIT(Torus1M, DeleteHull);
TW_DENSE_EDIT(Floor10k, SelectAll);
TW_DENSE_EDIT(Floor10k, Shrink);
TW_DENSE_EDIT(Floor10k, Clear);
TW_DENSE_EDIT(Floor10k, Invert);
TW_DENSE_EDIT(Floor10k, AddHullTo1000);
TW_DENSE_EDIT(Floor1M, StrokeRelease169k);
TW_DENSE_EDIT(Floor1M, StrokeReleaseAll);
TW_DENSE_EDIT(Floor1M, NextPress);
TW_DENSE_EDIT(Floor1M, StrokeEnd1kAt17k);
TW_DENSE_EDIT(Floor1M, StrokeEnd1kAtAll);
TW_DENSE_EDIT(Floor1M, EmptyModify188k);
TW_DENSE_EDIT(Torus1M, StrokeReleaseAll);
TW_DENSE_EDIT(Torus1M, StrokeEnd1kAtAll);
TW_DENSE_EDIT(Floor10k, StrokeReleaseAll);
TW_DENSE_EDIT(Floor10k, NextPress);
TW_DENSE_EDIT(Floor10k, StrokeEnd1kAtAll);
TW_DENSE_EDIT(Floor10k, DeleteHull);
#undef TW_DENSE_EDIT

// 100 erasing strokes of about 1,000 triangles each, side by side on the 1M floor's fully selected hull; the
// counter is the memory their undo records hold.
void BM_DenseStrokeUndoMemory(benchmark::State& State)
{
	TWStaticMeshEditorBenchmark::StartEditorServices();
	UStaticMesh* Mesh = GetDenseEditMesh(EDenseEditMesh::Floor1M);
	double RecordMiB = 0.0;
	for (auto _ : State)
	{
		FTWStaticMeshEditorToolkit::OpenOrFocus(Mesh);
		const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = FTWStaticMeshEditorToolkit::FindOpenEditor(Mesh);
		check(Editor.IsValid());
		Editor->AddHull();
		Editor->GetHullDetails()->bLiveFit = false;
		Editor->GetHullDetails()->BrushRadius = Brush1k;
		Editor->SelectAllTriangles();
		Editor->SetPaintEnabled(true);
		const int32 First = GEditor->Trans->GetQueueLength();
		for (int32 Step = 0; Step < 100; ++Step)
		{
			const double X = 300.0 + 300.0 * (Step % 20), Y = 300.0 + 300.0 * (Step / 20);
			verify(Editor->BeginPaintStroke(false));
			Editor->ApplyBrushAtRay(FVector3d(X, Y, 500.0), FVector3d(0.0, 0.0, -1.0), true, false);
			Editor->EndPaintStroke();
		}
		SIZE_T Bytes = 0;
		for (int32 Index = First; Index < GEditor->Trans->GetQueueLength(); ++Index)
			Bytes += GEditor->Trans->GetTransaction(Index)->DataSize();
		RecordMiB = double(Bytes) / (1024.0 * 1024.0);
		Editor->CloseWindow();
		FSlateApplication::Get().Tick(0.0f);
		GEditor->ResetTransaction(FText::FromString(TEXT("benchmark")));
		if (UTWAuthoringData* Data = TW::FindAuthoringData(Mesh))
			Data->Hulls.Empty();
	}
	State.counters["RecordMiB"] = RecordMiB;
}
BENCHMARK(BM_DenseStrokeUndoMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
