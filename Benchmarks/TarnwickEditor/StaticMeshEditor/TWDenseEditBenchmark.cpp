// Selection and hull edits of the Static Mesh collision editor on dense meshes, each with its undo and redo: a floor of
// 1,002,528 triangles, a torus of 1,002,528 triangles (a closed surface; the grid's seams meet), and a floor of 10,082
// triangles for the ratio. Each run opens the editor on one hull in the state the edit starts from (all selected for
// Shrink and Clear, nothing for Select All) and times the edit, then its undo and its redo, outside the setup. Add Hull
// runs with 1,000 hulls already in the list. Counters: EditMs, UndoMs, RedoMs, the undo record's size in KiB, and the
// mesh's triangles.
#include "Authoring/TWAuthoringData.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Editor/TransBuffer.h"
#include "HAL/PlatformTime.h"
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
};

UStaticMesh* GetDenseEditMesh(EDenseEditMesh Kind)
{
	static UStaticMesh* Meshes[3] = {};
	UStaticMesh*& Mesh = Meshes[int32(Kind)];
	if (Mesh)
		return Mesh;
	constexpr double CellSize = 10.0; // [cm], as the grid fixture lays them
	switch (Kind)
	{
		case EDenseEditMesh::Floor1M:
			Mesh = TWStaticMeshEditorBenchmark::MakeBenchmarkGridMesh(TEXT("DenseEditFloor1M"), 708, [](FVector3f&) {});
			break;
		case EDenseEditMesh::Floor10k:
			Mesh = TWStaticMeshEditorBenchmark::MakeBenchmarkGridMesh(TEXT("DenseEditFloor10k"), 71, [](FVector3f&) {});
			break;
		case EDenseEditMesh::Torus1M:
			Mesh = TWStaticMeshEditorBenchmark::MakeBenchmarkGridMesh(
				TEXT("DenseEditTorus1M"), 708,
				[](FVector3f& Position)
				{
					const double Extent = 708 * CellSize;
					const double U = 2.0 * UE_DOUBLE_PI * Position.X / Extent;
					const double V = 2.0 * UE_DOUBLE_PI * Position.Y / Extent;
					const double Major = 2000.0, Minor = 600.0;
					Position = FVector3f(float((Major + Minor * FMath::Cos(V)) * FMath::Cos(U)),
										 float((Major + Minor * FMath::Cos(V)) * FMath::Sin(U)), float(Minor * FMath::Sin(V)));
				});
			break;
	}
	return Mesh;
}

double MillisecondsOf(TFunctionRef<void()> Work)
{
	const double Start = FPlatformTime::Seconds();
	Work();
	return (FPlatformTime::Seconds() - Start) * 1000.0;
}

void BM_DenseEdit(benchmark::State& State, EDenseEditMesh Kind, EDenseEdit Edit)
{
	TWStaticMeshEditorBenchmark::StartEditorServices();
	UStaticMesh* Mesh = GetDenseEditMesh(Kind);
	double EditMs = 0.0, UndoMs = 0.0, RedoMs = 0.0, RecordKiB = 0.0;
	int32 Triangles = 0;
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
		if (Edit == EDenseEdit::Shrink || Edit == EDenseEdit::Clear || Edit == EDenseEdit::Invert ||
			Edit == EDenseEdit::DeleteHull)
			Editor->SelectAllTriangles();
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
			}
		};
		State.ResumeTiming();
		EditMs += MillisecondsOf(Run);
		State.PauseTiming();
		const FTransaction* Done = GEditor->Trans->GetTransaction(GEditor->Trans->GetQueueLength() - 1);
		RecordKiB = Done ? double(Done->DataSize()) / 1024.0 : 0.0;
		UndoMs += MillisecondsOf([]() { GEditor->UndoTransaction(); });
		RedoMs += MillisecondsOf([]() { GEditor->RedoTransaction(); });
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
	State.counters["RecordKiB"] = RecordKiB;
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
TW_DENSE_EDIT(Floor10k, SelectAll);
TW_DENSE_EDIT(Floor10k, Shrink);
TW_DENSE_EDIT(Floor10k, Clear);
TW_DENSE_EDIT(Floor10k, AddHullTo1000);
#undef TW_DENSE_EDIT
} // namespace
