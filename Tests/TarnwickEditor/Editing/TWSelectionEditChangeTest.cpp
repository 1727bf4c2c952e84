// The records of the whole-selection edits: whichever way a record is built (from the triangles that flip, or from
// the whole assignment), replaying it lands on the hull that assigning the edit's result writes, and back.
#include "Authoring/TWHullPaintChange.h"
#include "Authoring/TWHullTestUtils.h"
#include "Core/Mesh/TWMeshFixtures.h"
#include "Editing/TWEditorSourceMesh.h"
#include "Editing/TWSelectionEditChange.h"

#include <gtest/gtest.h>

#include <random>

TEST(TWSelectionEditChange, RecordsReplayTheAssignmentOfTheEditsResult)
{
	FTWEditorSourceMesh Source;
	FString Error;
	ASSERT_TRUE(Source.SetAuthoringMesh(TWMeshFixtures::MakeGrid(8), Error)) << *Error;
	const FTWMesh& Mesh = Source.GetAuthoringMesh();
	// A fixed seed makes mt19937 give the same numbers on every platform, so a failing case
	// repeats. About two thirds of the triangles end up painted.
	std::mt19937 Random(11);
	TArray<int32> Painted;
	for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
	{
		if (Random() % 3 != 0)
			Painted.Add(Triangle);
	}
	struct FCase
	{
		const TCHAR* Name;
		// Runs after the paint is assigned, so it can bend the hull into states that a plain
		// assignment does not leave.
		TFunction<void(FTWHullDef&)> Prepare;
		// The record holds the triangles that flip alone.
		bool bFlipsOnly;
	};
	const TArray<FCase> Cases = {
		{TEXT("as assigned"), [](FTWHullDef&) {}, true},
		{TEXT("empty"), [](FTWHullDef& H) { H.ClearPaint(); }, true},
		{TEXT("a soft weight"),
		 [](FTWHullDef& H)
		 {
			 // A weight is stored both by id and in the sample, so the two must change together.
			 // Index 3 is used in both arrays to reach the same triangle.
			 H.PaintWeights[H.Triangles[3]] = 0.75f;
			 H.PaintSamples[3].PaintWeight = 0.75f;
		 },
		 false},
		{TEXT("a weight on an unselected triangle"), [](FTWHullDef& H) { H.PaintWeights.Add(1, 0.25f); }, false},
	};
	const ETWTriangleSelectionEdit Edits[] = {ETWTriangleSelectionEdit::SelectAll, ETWTriangleSelectionEdit::Invert,
											  ETWTriangleSelectionEdit::Grow, ETWTriangleSelectionEdit::Shrink};
	for (const FCase& Case : Cases)
	{
		FTWHullDef Before;
		Before.AssignPaint(Source.GetTriangleSampleMap(), Painted);
		Case.Prepare(Before);
		for (const ETWTriangleSelectionEdit Edit : Edits)
		{
			const TArray<int32> Result = TW::ModifyTriangleSelection(Mesh, Source.GetTriangleNeighbors(), Before.Triangles, Edit);
			// Starts from a copy of Before, so every field that the assignment leaves alone also
			// has to match after the replay.
			FTWHullDef Expected = Before;
			Expected.AssignPaint(Source.GetTriangleSampleMap(), Result);
			const TUniquePtr<FTWHullPaintChange> Change = TW::MakeSelectionEditChange(Before, Source, Edit);
			if (Case.bFlipsOnly && Edit != ETWTriangleSelectionEdit::SelectAll)
			{
				// Counts the triangles in exactly one of the two selections: from {1, 2, 3} to {2,
				// 3, 4}, 1 and 4 flip, so the count is 2.
				const TSet<int32> Was(Before.Triangles), Now(Result);
				EXPECT_EQ(Change->GetChangedTriangleCount(), Was.Difference(Now).Num() + Now.Difference(Was).Num())
					<< Case.Name << ", edit " << int32(Edit);
			}
			// One record is replayed forward, back and forward on the same hull. The last pass
			// shows that undoing leaves the record intact for another redo.
			FTWHullDef Replayed = Before;
			Change->ApplyTo(Replayed, true);
			EXPECT_TRUE(TWTest::SameHulls({Replayed}, {Expected})) << Case.Name << ", edit " << int32(Edit) << ": redo";
			Change->ApplyTo(Replayed, false);
			EXPECT_TRUE(TWTest::SameHulls({Replayed}, {Before})) << Case.Name << ", edit " << int32(Edit) << ": undo";
			Change->ApplyTo(Replayed, true);
			EXPECT_TRUE(TWTest::SameHulls({Replayed}, {Expected})) << Case.Name << ", edit " << int32(Edit) << ": redo again";
		}
	}
}
