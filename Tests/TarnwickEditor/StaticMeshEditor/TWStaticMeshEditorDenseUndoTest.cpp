// Brush strokes and selection edits on a million-triangle hull: undo and redo chains land on the exact states the edits
// made, also across a fit's result and a bake, and each edit's undo record holds what it changed rather than the hull.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWAuthoringData.h"
#include "Core/Mesh/TWStaticMeshFixtures.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Editor/TWHullDetails.h"
#include "Editor/TransBuffer.h"
#include "Engine/StaticMesh.h"
#include "Async/TaskGraphInterfaces.h"
#include "Materials/MaterialInterface.h"
#include "PhysicsEngine/BodySetup.h"
#include "Misc/Crc.h"
#include "Settings/TWSettings.h"

#include <gtest/gtest.h>

namespace
{
// A 64-bit finalizer (SplitMix64's): equal inputs give equal values, near inputs far ones.
uint64 MixBits(uint64 Value)
{
	Value = (Value ^ (Value >> 30)) * 0xBF58476D1CE4E5B9ull;
	Value = (Value ^ (Value >> 27)) * 0x94D049BB133111EBull;
	return Value ^ (Value >> 31);
}

// The paint state of every hull of the mesh: ids, triangles, samples, weights by triangle id, stale state.
uint32 HashPaintState(UStaticMesh* Mesh)
{
	const UTWAuthoringData* Data = TW::FindAuthoringData(Mesh);
	uint32 Hash = 0;
	if (!Data)
		return Hash;
	for (const FTWHullDef& Hull : Data->Hulls)
	{
		Hash = FCrc::MemCrc32(&Hull.Id, sizeof(Hull.Id), Hash);
		Hash = FCrc::MemCrc32(Hull.Triangles.GetData(), Hull.Triangles.Num() * sizeof(int32), Hash);
		for (const FTWTriangleSample& Sample : Hull.PaintSamples)
		{
			const double Values[] = {double(Sample.SourceTriangleId),
									 Sample.Centroid.X,
									 Sample.Centroid.Y,
									 Sample.Centroid.Z,
									 Sample.Normal.X,
									 Sample.Normal.Y,
									 Sample.Normal.Z,
									 double(Sample.PaintWeight)};
			Hash = FCrc::MemCrc32(Values, sizeof(Values), Hash);
		}
		// The weights in any order: a sum of one mixed value per id and weight, with their count.
		uint64 WeightSum = 0;
		for (const TPair<int32, float>& Entry : Hull.PaintWeights)
		{
			uint32 WeightBits = 0;
			FMemory::Memcpy(&WeightBits, &Entry.Value, sizeof(WeightBits));
			WeightSum += MixBits((uint64(uint32(Entry.Key)) << 32) | WeightBits);
		}
		const uint64 Weights[] = {WeightSum, uint64(Hull.PaintWeights.Num())};
		Hash = FCrc::MemCrc32(Weights, sizeof(Weights), Hash);
		const int32 Flags[] = {Hull.bStale ? 1 : 0, Hull.UnmappedTriangleCount, Hull.UnmappedPaintSamples.Num()};
		Hash = FCrc::MemCrc32(Flags, sizeof(Flags), Hash);
	}
	return Hash;
}

// The paint state, each hull's type and the mesh's simple collision: its element count and each box's centre and
// extents.
uint32 HashPaintAndCollision(UStaticMesh* Mesh)
{
	uint32 Hash = HashPaintState(Mesh);
	if (const UTWAuthoringData* Data = TW::FindAuthoringData(Mesh))
	{
		for (const FTWHullDef& Hull : Data->Hulls)
			Hash = FCrc::MemCrc32(&Hull.Type, sizeof(Hull.Type), Hash);
	}
	if (const UBodySetup* BodySetup = Mesh->GetBodySetup())
	{
		const int32 Count = BodySetup->AggGeom.GetElementCount();
		Hash = FCrc::MemCrc32(&Count, sizeof(Count), Hash);
		for (const FKBoxElem& Box : BodySetup->AggGeom.BoxElems)
		{
			const double Values[] = {Box.Center.X, Box.Center.Y, Box.Center.Z, Box.X, Box.Y, Box.Z};
			Hash = FCrc::MemCrc32(Values, sizeof(Values), Hash);
		}
	}
	return Hash;
}
} // namespace

TEST(FTWStaticMeshEditorDenseUndo, StrokesAndSelectionEditsOnAMillionTrianglesUndoAndRedoExactlyAndRecordWhatChanged)
{
	UMaterialInterface::InitDefaultMaterials();
	GEditor->ResetTransaction(FText::FromString(TEXT("test")));
	UTWSettings* Settings = GetMutableDefault<UTWSettings>();
	const int32 OldThreshold = Settings->ProxyTriangleThreshold;
	Settings->ProxyTriangleThreshold = 2000000;
	// 708 x 708 cells: 1,002,528 triangles.
	UStaticMesh* Mesh = TWStaticMeshFixtures::MakeGridMesh(TEXT("SM_DenseUndo"), {708});
	Mesh->SetFlags(RF_Transactional);
	Mesh->AddToRoot();
	FTWStaticMeshEditorToolkit::OpenOrFocus(Mesh);
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = FTWStaticMeshEditorToolkit::FindOpenEditor(Mesh);
	ASSERT_TRUE(Editor.IsValid());
	ASSERT_EQ(Editor->GetAuthoringMesh().Triangles.Num(), 1002528);
	Editor->AddHull();
	// A brush of 130 cm covers about 1,000 triangles of the 10 cm grid.
	UTWHullDetails* Details = Editor->GetHullDetails();
	ASSERT_NE(Details, nullptr);
	Details->BrushRadius = 130.0;
	Details->bLiveFit = false;
	Editor->SetPaintEnabled(true);
	const auto Stroke = [&](const FVector3d& At, bool bErase)
	{
		ASSERT_TRUE(Editor->BeginPaintStroke(false));
		Editor->ApplyBrushAtRay(At + FVector3d(0.0, 0.0, 500.0), FVector3d(0.0, 0.0, -1.0), bErase, false);
		Editor->EndPaintStroke();
	};
	constexpr SIZE_T StrokeRecordBytes = 1 << 20;

	struct FStep
	{
		const TCHAR* Name;
		TFunction<void()> Edit;
		// Largest undo record [bytes] the edit may leave.
		SIZE_T MaxRecordBytes;
	};
	// A whole-hull edit records each triangle's id, flags and weight; its samples are the mesh's and are referred to.
	constexpr SIZE_T WholeHullRecordBytes = SIZE_T(1002528) * 16;
	const TArray<FStep> Steps = {
		{TEXT("Brush stroke"), [&]() { Stroke(FVector3d(1000.0, 1000.0, 0.0), false); }, StrokeRecordBytes},
		{TEXT("Second brush stroke"), [&]() { Stroke(FVector3d(1100.0, 1000.0, 0.0), false); }, StrokeRecordBytes},
		{TEXT("Erasing stroke"), [&]() { Stroke(FVector3d(1050.0, 1000.0, 0.0), true); }, StrokeRecordBytes},
		{TEXT("Select All"), [&]() { Editor->SelectAllTriangles(); }, WholeHullRecordBytes},
		{TEXT("Stroke on the whole hull"), [&]() { Stroke(FVector3d(3000.0, 3000.0, 0.0), true); }, StrokeRecordBytes},
		{TEXT("Shrink"), [&]() { Editor->GrowOrShrinkSelection(true); }, 1 << 20},
		{TEXT("Shrink again"), [&]() { Editor->GrowOrShrinkSelection(true); }, 1 << 20},
		{TEXT("Grow"), [&]() { Editor->GrowOrShrinkSelection(false); }, 1 << 20},
		{TEXT("Invert"), [&]() { Editor->InvertTriangleSelection(); }, WholeHullRecordBytes},
		{TEXT("Clear"), [&]() { Editor->ClearPaintedTriangles(); }, 1 << 20},
		{TEXT("Stroke on the empty hull"), [&]() { Stroke(FVector3d(2000.0, 2000.0, 0.0), false); }, StrokeRecordBytes},
		{TEXT("Invert of a stroke's disc"), [&]() { Editor->InvertTriangleSelection(); }, WholeHullRecordBytes},
		{TEXT("Grow"), [&]() { Editor->GrowOrShrinkSelection(false); }, 1 << 20},
		{TEXT("Select All again"), [&]() { Editor->SelectAllTriangles(); }, WholeHullRecordBytes},
		// The record holds the deleted hull itself: its triangles, samples and weights.
		{TEXT("Delete Hull"), [&]() { Editor->DeleteActiveHull(); }, SIZE_T(1002528) * 96},
	};
	TArray<uint32> Hashes = {HashPaintState(Mesh)};
	for (const FStep& Step : Steps)
	{
		const int32 QueueBefore = GEditor->Trans->GetQueueLength();
		Step.Edit();
		ASSERT_EQ(GEditor->Trans->GetQueueLength(), QueueBefore + 1) << Step.Name;
		const FTransaction* Done = GEditor->Trans->GetTransaction(GEditor->Trans->GetQueueLength() - 1);
		EXPECT_LE(Done->DataSize(), Step.MaxRecordBytes) << Step.Name;
		Hashes.Add(HashPaintState(Mesh));
		EXPECT_NE(Hashes.Last(), Hashes[Hashes.Num() - 2]) << Step.Name;
	}
	// Undo to the empty hull, redo to the end, then undo and redo half way: every state is the one the edit made.
	for (int32 Round = 0; Round < 2; ++Round)
	{
		for (int32 Index = Steps.Num() - 1; Index >= 0; --Index)
		{
			ASSERT_TRUE(GEditor->UndoTransaction());
			EXPECT_EQ(HashPaintState(Mesh), Hashes[Index]) << "undo of " << Steps[Index].Name;
		}
		for (int32 Index = 0; Index < Steps.Num(); ++Index)
		{
			ASSERT_TRUE(GEditor->RedoTransaction());
			EXPECT_EQ(HashPaintState(Mesh), Hashes[Index + 1]) << "redo of " << Steps[Index].Name;
		}
	}

	Editor->CloseWindow();
	Mesh->RemoveFromRoot();
	Settings->ProxyTriangleThreshold = OldThreshold;
	GEditor->ResetTransaction(FText::FromString(TEXT("test")));
}

TEST(FTWStaticMeshEditorDenseUndo, UndoAndRedoChainsOnAMillionTrianglesCrossAFitResultAndABake)
{
	UMaterialInterface::InitDefaultMaterials();
	GEditor->ResetTransaction(FText::FromString(TEXT("test")));
	FTaskGraphInterface::SetRunInlineForTesting(true);
	UTWSettings* Settings = GetMutableDefault<UTWSettings>();
	const int32 OldThreshold = Settings->ProxyTriangleThreshold;
	Settings->ProxyTriangleThreshold = 2000000;
	UStaticMesh* Mesh = TWStaticMeshFixtures::MakeGridMesh(TEXT("SM_DenseUndoBake"), {708});
	Mesh->SetFlags(RF_Transactional);
	Mesh->AddToRoot();
	FTWStaticMeshEditorToolkit::OpenOrFocus(Mesh);
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = FTWStaticMeshEditorToolkit::FindOpenEditor(Mesh);
	ASSERT_TRUE(Editor.IsValid());
	Editor->AddHull();
	UTWHullDetails* Details = Editor->GetHullDetails();
	Details->BrushRadius = 130.0;
	Details->bLiveFit = false;
	Editor->SetPaintEnabled(true);
	const auto Stroke = [&](const FVector3d& At, bool bErase)
	{
		ASSERT_TRUE(Editor->BeginPaintStroke(false));
		Editor->ApplyBrushAtRay(At + FVector3d(0.0, 0.0, 500.0), FVector3d(0.0, 0.0, -1.0), bErase, false);
		Editor->EndPaintStroke();
	};
	struct FStep
	{
		const TCHAR* Name;
		TFunction<void()> Edit;
		// Whether the step is an undo step of its own (a fit's result is not).
		bool bTransaction;
	};
	const TArray<FStep> Steps = {
		{TEXT("Box type"), [&]() { ASSERT_TRUE(Editor->SetActiveHullType(ETWHullType::Box)); }, true},
		{TEXT("Select All"), [&]() { Editor->SelectAllTriangles(); }, true},
		{TEXT("Erasing stroke"), [&]() { Stroke(FVector3d(2000.0, 2000.0, 0.0), true); }, true},
		{TEXT("Fit"),
		 [&]()
		 {
			 Editor->LaunchFit(false, false, false, nullptr);
			 for (int32 Tick = 0; Tick < 100 && Editor->IsJobRunning(); ++Tick)
				 Editor->Tick(0.0f);
			 ASSERT_FALSE(Editor->IsJobRunning());
			 ASSERT_TRUE(Editor->GetHullPreviewShapes().Contains(Editor->GetActiveHullId()));
		 },
		 false},
		{TEXT("Bake"), [&]() { Editor->Bake(); }, true},
		{TEXT("Stroke after the bake"), [&]() { Stroke(FVector3d(3000.0, 3000.0, 0.0), true); }, true},
		{TEXT("Shrink after the bake"), [&]() { Editor->GrowOrShrinkSelection(true); }, true},
	};
	// The state before each undo step and after the last.
	TArray<uint32> Hashes = {HashPaintAndCollision(Mesh)};
	TArray<FString> Names;
	for (const FStep& Step : Steps)
	{
		const int32 QueueBefore = GEditor->Trans->GetQueueLength();
		Step.Edit();
		ASSERT_EQ(GEditor->Trans->GetQueueLength(), QueueBefore + (Step.bTransaction ? 1 : 0)) << Step.Name;
		if (!Step.bTransaction)
		{
			continue;
		}
		Hashes.Add(HashPaintAndCollision(Mesh));
		Names.Add(Step.Name);
		EXPECT_NE(Hashes.Last(), Hashes[Hashes.Num() - 2]) << Step.Name;
	}
	ASSERT_GT(Mesh->GetBodySetup()->AggGeom.BoxElems.Num(), 0) << "the bake wrote the fitted box";
	for (int32 Round = 0; Round < 2; ++Round)
	{
		for (int32 Index = Names.Num() - 1; Index >= 0; --Index)
		{
			ASSERT_TRUE(GEditor->UndoTransaction());
			EXPECT_EQ(HashPaintAndCollision(Mesh), Hashes[Index]) << "undo of " << *Names[Index];
		}
		for (int32 Index = 0; Index < Names.Num(); ++Index)
		{
			ASSERT_TRUE(GEditor->RedoTransaction());
			EXPECT_EQ(HashPaintAndCollision(Mesh), Hashes[Index + 1]) << "redo of " << *Names[Index];
		}
	}

	Editor->CloseWindow();
	FTaskGraphInterface::SetRunInlineForTesting(false);
	Mesh->RemoveFromRoot();
	Settings->ProxyTriangleThreshold = OldThreshold;
	GEditor->ResetTransaction(FText::FromString(TEXT("test")));
}
