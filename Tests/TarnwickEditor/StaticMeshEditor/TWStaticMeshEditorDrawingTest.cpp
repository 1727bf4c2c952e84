/*
 * Checks what the editor's collision preview draws by sending one frame to a recording draw
 * interface and comparing counts of fills, lines, points and mesh batches. The main test opens an
 * editor on two overlapping hulls and then flips switches on the shared details object, so a count
 * depends on the state left by the steps before it. The quality check overlays come last, because
 * they need a finished check and the closing hull edit puts that check out of date. A separate
 * test covers the helper that builds two axes across a normal.
 */
#include "Editor/TWHullDetails.h"
#include "SceneManagement.h"
#include "StaticMeshEditor/TWStaticMeshEditorJobsFixture.h"

using TWStaticMeshEditorJobsFixture::FTWStaticMeshEditorJobsTest;

namespace
{
struct FTWDrawnPreviewCounts
{
	// Expected values are written as positional lists such as {2, 96, 0, 0, 0}, so the order of
	// these fields must stay as it is.
	int32 Solids = 0;
	int32 WorldLines = 0;
	int32 ForegroundLines = 0;
	int32 Points = 0;
	int32 Meshes = 0; // mesh batches besides those of the element fills
	bool operator==(const FTWDrawnPreviewCounts&) const = default;
};

// GoogleTest finds this through argument-dependent lookup and prints it when a comparison of
// counts fails.
std::ostream& operator<<(std::ostream& Out, const FTWDrawnPreviewCounts& Counts)
{
	return Out << "solids " << Counts.Solids << ", world lines " << Counts.WorldLines << ", foreground lines "
			   << Counts.ForegroundLines << ", points " << Counts.Points << ", meshes " << Counts.Meshes;
}

// What one frame of the editor's preview drawing records.
FTWDrawnPreviewCounts DrawPreviewForCounts(FTWStaticMeshEditorToolkit& Editor)
{
	// A fresh recorder per call, so counts do not add up across frames.
	FPrimitiveDrawInterface PDI;
	Editor.DrawCollisionPreview(nullptr, &PDI);
	FTWDrawnPreviewCounts Counts;
	Counts.Solids = PDI.SolidElements.Num();
	// Any depth group other than the foreground one counts as a world line.
	for (const FRecordedLine& Line : PDI.Lines)
		++(Line.DepthPriorityGroup == SDPG_Foreground ? Counts.ForegroundLines : Counts.WorldLines);
	Counts.Points = PDI.Points.Num();
	// Every element fill is one recorded element and one mesh batch.
	Counts.Meshes = PDI.Meshes.Num() - PDI.SolidElements.Num();
	return Counts;
}
} // namespace

TEST_F(FTWStaticMeshEditorJobsTest, PreviewDrawingFollowsTheSwitchesHullVisibilityAndTheQAResults)
{
	// Two overlapping spheres; each draws one fill and three 16-segment circles.
	UStaticMesh* Mesh = MakeMesh(TEXT("SM_Draw"), 4);
	const FGuid Left = AddHull(Mesh, TEXT("Left"), {0, 1, 2, 3});
	AddHull(Mesh, TEXT("Right"), {2, 3, 4, 5});
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = Open(Mesh);
	Editor->Tick(0.0f);
	ASSERT_EQ(Editor->GetPreviewElementCount(), 2);
	UTWHullDetails* Details = Editor->GetHullDetails();
	EXPECT_EQ(DrawPreviewForCounts(*Editor), (FTWDrawnPreviewCounts{2, 96, 0, 0, 0}));

	// The brush ring: two rings of 48 segments in the foreground, only while brush painting is on over the mesh.
	Details->bPaintEnabled = true;
	Editor->UpdateBrushHover(FVector3d(15.0, 15.0, -50.0), FVector3d(0.0, 0.0, 1.0));
	EXPECT_EQ(DrawPreviewForCounts(*Editor), (FTWDrawnPreviewCounts{2, 96, 96, 0, 0}));
	// Painting stays enabled here, so the ring goes because of the interaction mode alone.
	Details->Interaction = ETWSelectionInteraction::Lasso;
	EXPECT_EQ(DrawPreviewForCounts(*Editor).ForegroundLines, 0);
	Details->bPaintEnabled = false;

	struct FCase
	{
		const TCHAR* Name;
		TFunction<void()> Set;
		TFunction<void()> Reset;
		FTWDrawnPreviewCounts Expected;
	};
	// Reset has to undo what Set did, since the cases share one editor and start from the same 2
	// fills and 96 lines. Solo is a toggle, so its Set and Reset are the same call.
	const TArray<FCase> Cases = {
		{TEXT("collision off"),
		 [Details]() { Details->bShowCollision = false; },
		 [Details]() { Details->bShowCollision = true; },
		 {}},
		{TEXT("fills off"), [Details]() { Details->bShowSolidCollision = false; },
		 [Details]() { Details->bShowSolidCollision = true; }, FTWDrawnPreviewCounts{0, 96, 0, 0, 0}},
		{TEXT("a hidden hull"), [&]() { Editor->SetHullHidden(Left, true); }, [&]() { Editor->SetHullHidden(Left, false); },
		 FTWDrawnPreviewCounts{1, 48, 0, 0, 0}},
		{TEXT("a soloed hull"), [&]() { Editor->ToggleHullSolo(Left); }, [&]() { Editor->ToggleHullSolo(Left); },
		 FTWDrawnPreviewCounts{1, 48, 0, 0, 0}},
		{TEXT("a stale hull"), [&]() { Editor->FindHull(Left)->bStale = true; },
		 [&]() { Editor->FindHull(Left)->bStale = false; }, FTWDrawnPreviewCounts{1, 48, 0, 0, 0}},
	};
	for (const FCase& Case : Cases)
	{
		Case.Set();
		EXPECT_EQ(DrawPreviewForCounts(*Editor), Case.Expected) << Case.Name;
		Case.Reset();
	}

	// QA overlays: the overlapping pair is highlighted by default; samples and faces on request; the heat map takes
	// the fills away.
	Editor->LaunchQualityCheck();
	Editor->Tick(0.0f);
	ASSERT_TRUE(Editor->IsQualityCurrent());
	ASSERT_EQ(Editor->GetQualityMetrics().OverlapPairs.Num(), 1);
	const int32 OverlapFills = Editor->GetOverlapShapeGeometry().Num();
	ASSERT_EQ(OverlapFills, 2);
	// The overlap shapes add 2 fills to the hulls' own 2, but no lines while the hull wires are
	// drawn.
	EXPECT_EQ(DrawPreviewForCounts(*Editor), (FTWDrawnPreviewCounts{2 + OverlapFills, 96, 0, 0, 0}));
	// The single pair has index 0, so index 1 highlights nothing and just the hull fills remain.
	Details->OverlapPairIndex = 1;
	EXPECT_EQ(DrawPreviewForCounts(*Editor).Solids, 2) << "no pair 1";
	Details->OverlapPairIndex = -1;
	Details->bShowCollision = false;
	EXPECT_EQ(DrawPreviewForCounts(*Editor), (FTWDrawnPreviewCounts{OverlapFills, 96, 0, 0, 0}))
		<< "the overlap elements get wires in the overlap colour";
	Details->bShowCollision = true;
	Details->bShowOverlapPairs = false;
	Details->bShowDistanceHeatmap = true;
	Details->bShowWalkableSamples = true;
	Details->bShowWalkableFaces = true;
	const int32 Samples = Editor->GetQualityMetrics().WalkablePoints.Num();
	ASSERT_GT(Samples, 0);
	ASSERT_TRUE(Editor->GetWalkableFacesMesh().IsValid());
	const int32 FaceBatches = Editor->GetWalkableFacesMesh()->Triangles.IsEmpty() ? 0 : 1;
	// Each sample adds one line and one point to the 96 hull lines; an empty face mesh adds no
	// batch.
	EXPECT_EQ(DrawPreviewForCounts(*Editor), (FTWDrawnPreviewCounts{0, 96 + Samples, 0, Samples, FaceBatches}));

	// A hull edit puts QA out of date: the overlays go and the fills come back.
	Editor->InvalidateHullResults(Left);
	// Only Right is still drawn: 1 fill and 3 x 16 = 48 lines. The heat map and walkable switches
	// are still on, but have no effect without a current check.
	EXPECT_EQ(DrawPreviewForCounts(*Editor), (FTWDrawnPreviewCounts{1, 48, 0, 0, 0}));
}

// Checks unit length and right angles to the normal and to each other, but not which way round A
// and B turn. The last normal is oblique and still of unit length: 0.36 + 0.64 = 1.
TEST(TWMakePerpendicularAxes, SpansThePlaneOfTheNormal)
{
	for (const FVector& Normal : {FVector(0, 0, 1), FVector(1, 0, 0), FVector(0, -1, 0), FVector(0.6, 0.0, 0.8)})
	{
		FVector A, B;
		TW::MakePerpendicularAxes(Normal, A, B);
		EXPECT_NEAR(A.Size(), 1.0, 1e-12);
		EXPECT_NEAR(B.Size(), 1.0, 1e-12);
		EXPECT_NEAR(FVector::DotProduct(A, Normal), 0.0, 1e-12);
		EXPECT_NEAR(FVector::DotProduct(B, Normal), 0.0, 1e-12);
		EXPECT_NEAR(FVector::DotProduct(A, B), 0.0, 1e-12);
	}
	// A zero normal has no plane to span; the result pinned here is that B comes out as zero.
	FVector A, B;
	TW::MakePerpendicularAxes(FVector::ZeroVector, A, B);
	EXPECT_EQ(B, FVector::ZeroVector);
}
