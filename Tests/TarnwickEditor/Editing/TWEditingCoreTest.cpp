// The editing core on small meshes built in code: the winding rule and the facing test, box and lasso picks with
// and without Front Faces Only from perspective and orthographic viewers, the edit of a selection by a pick, the
// whole-selection edits with the editors' cached neighbours, hull copies under both mirror rules, and the severity
// of hull warnings.
#include "Async/TaskGraphInterfaces.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Geometry/TWTriangleNeighborTable.h"
#include "Core/Geometry/TWTriangleNormal.h"
#include "Editing/TWHullCopy.h"
#include "Editing/TWHullWarning.h"
#include "Editing/TWScreenPolygonPick.h"
#include "Editing/TWTriangleSelection.h"
#include "TWEditingCoreTestMeshes.h"

#include <gtest/gtest.h>

namespace
{
// Projects mesh space onto the XY plane: one unit is 100 pixels.
bool ProjectEditingCoreTop(const FVector3d& Point, FVector2D& OutPixel)
{
	OutPixel = FVector2D(Point.X * 100.0, Point.Y * 100.0);
	return true;
}

// Face f of the cube holds triangles 2f and 2f + 1, so {0, 4} gives 0, 1, 8, 9. The list is sorted
// because the tests compare it with a pick's result element by element, order included.
TArray<int32> EditingCoreFaceTriangles(std::initializer_list<int32> Faces)
{
	TArray<int32> Triangles;
	for (const int32 Face : Faces)
	{
		Triangles.Add(2 * Face);
		Triangles.Add(2 * Face + 1);
	}
	Triangles.Sort();
	return Triangles;
}
} // namespace

TEST(TWTriangleNormal, ACubeWoundByTheEngineRuleFacesOutward)
{
	const FTWMesh Cube = TWEditingCoreTest::MakeUnitCube();
	const FVector3d Center(0.5, 0.5, 0.5);
	for (int32 Triangle = 0; Triangle < Cube.Triangles.Num(); ++Triangle)
	{
		const FIntVector3& T = Cube.Triangles[Triangle];
		// The cube is convex and Center lies inside it, so the line from Center to a centroid
		// leaves through that triangle's face. A positive dot product with the normal therefore
		// means an outward winding; on the +X face it is 0.5.
		const FVector3d Centroid = (Cube.Vertices[T.X] + Cube.Vertices[T.Y] + Cube.Vertices[T.Z]) / 3.0;
		const FVector3d Normal = TW::ComputeTriangleNormal(Cube, Triangle);
		EXPECT_NEAR(Normal.Size(), 1.0, 1e-12) << Triangle;
		EXPECT_GT(Normal.Dot(Centroid - Center), 0.0) << "triangle " << Triangle << " faces inward";
	}
	// Three points on one line have no direction to normalize. The result must be exactly zero,
	// not a NaN from a division by zero length.
	EXPECT_EQ(TW::ComputeTriangleNormal(FVector3d(0, 0, 0), FVector3d(1, 0, 0), FVector3d(2, 0, 0)), FVector3d::ZeroVector);
	// (c - a) x (b - a): seen from +Z, a triangle that faces +Z runs clockwise.
	EXPECT_EQ(TW::ComputeTriangleNormal(FVector3d(0, 0, 0), FVector3d(0, 1, 0), FVector3d(1, 0, 0)), FVector3d(0, 0, 1));
}

TEST(TWScreenPolygonPick, PicksByCentroidInsideTheOutlineAndFrontFacesFaceTheViewer)
{
	const FTWMesh Cube = TWEditingCoreTest::MakeUnitCube();
	// The cube covers pixels 0 to 100 on both axes. Centroids of the side faces land on that rim,
	// and the margin of 10 keeps them clear of the outline, so no result hangs on how a point on
	// an edge is treated.
	const TArray<FVector2D> Box = {{-10, -10}, {110, -10}, {110, 110}, {-10, 110}};
	// A lasso around the +X half of the top view only: it holds the centroids of the +X face and the half of the top
	// and bottom faces' triangles whose centroids lie at x > 0.5.
	const TArray<FVector2D> RightLasso = {{60, -10}, {110, -10}, {110, 110}, {60, 110}};
	const TArray<FVector2D> Beside = {{200, 200}, {300, 200}, {300, 300}};
	// The eye is in front of the plane z = 1 but behind the planes of the four sides, as its x and
	// y of 0.5 lie between 0 and 1. Only the top faces it.
	const FTWPickViewer Above = FTWPickViewer::MakePerspective(FVector3d(0.5, 0.5, 10.0));
	const FTWPickViewer Below = FTWPickViewer::MakePerspective(FVector3d(0.5, 0.5, -10.0));
	// The sides' normals are at right angles to this direction, so their dot product with it is
	// zero, which must count as not facing.
	const FTWPickViewer DownOrtho = FTWPickViewer::MakeOrthographic(FVector3d(0.0, 0.0, -1.0));
	const FTWPickViewer SideEye = FTWPickViewer::MakePerspective(FVector3d(10.0, 0.5, 10.0));
	const TArray<int32> All = EditingCoreFaceTriangles({0, 1, 2, 3, 4, 5});
	TArray<int32> RightOfTop;
	for (const int32 Triangle : All)
	{
		const FIntVector3& T = Cube.Triangles[Triangle];
		// A centroid's x on this cube is 0, 1/3, 2/3 or 1, so 0.6, the lasso's left edge at pixel
		// 60, splits them with room to spare. Six triangles pass: both of the +X face and one each
		// of the +Y, -Y, +Z and -Z faces.
		if ((Cube.Vertices[T.X].X + Cube.Vertices[T.Y].X + Cube.Vertices[T.Z].X) / 3.0 > 0.6)
			RightOfTop.Add(Triangle);
	}
	struct FCase
	{
		const TCHAR* Name;
		const TArray<FVector2D>* Polygon;
		FTWPickViewer Viewer;
		bool bFrontFacesOnly;
		TArray<int32> Expected;
	};
	const FCase Cases[] = {
		{TEXT("box, every face"), &Box, Above, false, All},
		{TEXT("box from above, front faces: the top only"), &Box, Above, true, EditingCoreFaceTriangles({4})},
		{TEXT("box from below, front faces: the bottom only"), &Box, Below, true, EditingCoreFaceTriangles({5})},
		{TEXT("orthographic from above: the sides are edge-on"), &Box, DownOrtho, true, EditingCoreFaceTriangles({4})},
		{TEXT("eye above and to +X: the top and the +X side"), &Box, SideEye, true, EditingCoreFaceTriangles({0, 4})},
		{TEXT("lasso over the +X half"), &RightLasso, Above, false, RightOfTop},
		{TEXT("lasso beside the mesh"), &Beside, Above, false, {}},
	};
	for (const FCase& Case : Cases)
	{
		const TArray<int32> Picked =
			TW::PickTrianglesInScreenPolygon(Cube, *Case.Polygon, ProjectEditingCoreTop, Case.Viewer, Case.bFrontFacesOnly);
		EXPECT_EQ(Picked, Case.Expected) << Case.Name;
	}
	EXPECT_TRUE(TW::PickTrianglesInScreenPolygon(Cube, TArray<FVector2D>{{0, 0}, {100, 100}}, ProjectEditingCoreTop, Above, false)
					.IsEmpty())
		<< "two points enclose nothing";
	// The same box and flags picked the whole cube above, so the empty result comes from the
	// failed projection alone.
	const auto Unprojectable = [](const FVector3d&, FVector2D&) { return false; };
	EXPECT_TRUE(TW::PickTrianglesInScreenPolygon(Cube, Box, Unprojectable, Above, false).IsEmpty());
}

// A pick of a mesh of many triangles is tested in blocks on the task workers: it lists exactly what one pass over the
// triangles in order lists, for a star-shaped lasso with and without Front Faces Only, on a grid with a folded half.
TEST(TWScreenPolygonPick, APickInBlocksOnTheWorkersListsWhatOnePassLists)
{
	// The task graph is shared by the whole process. This flag also decides about the shutdown at
	// the end, so a graph that was already running is left alone.
	const bool bStartedPool = !FTaskGraphInterface::IsRunning();
	if (bStartedPool)
		FTaskGraphInterface::Startup(2, 1);
	// 160 x 160 cells of 0.1 units (51,200 triangles); the +Y half is wound the other way, so it faces down.
	constexpr int32 Cells = 160;
	FTWMesh Grid;
	for (int32 Y = 0; Y <= Cells; ++Y)
		for (int32 X = 0; X <= Cells; ++X)
			Grid.Vertices.Add(FVector3d(0.1 * X, 0.1 * Y, 0.0));
	for (int32 Y = 0; Y < Cells; ++Y)
		for (int32 X = 0; X < Cells; ++X)
		{
			// Vertices are stored row by row, 161 to a row. A is the cell's corner at the smallest
			// X and Y, A + 1 its neighbour in X, A + Cells + 1 the one in Y and A + Cells + 2 the
			// opposite corner.
			const int32 A = Y * (Cells + 1) + X;
			const bool bFlipped = Y >= Cells / 2;
			// In the unflipped order c - a runs along X and b - a along the diagonal, so (c - a) x
			// (b - a) points to +Z. Swapping the last two indices turns it to -Z.
			Grid.Triangles.Add(bFlipped ? FIntVector3(A, A + 1, A + Cells + 2) : FIntVector3(A, A + Cells + 2, A + 1));
			Grid.Triangles.Add(bFlipped ? FIntVector3(A, A + Cells + 2, A + Cells + 1)
										: FIntVector3(A, A + Cells + 1, A + Cells + 2));
		}
	TArray<FVector2D> Star;
	for (int32 Point = 0; Point < 40; ++Point)
	{
		// Even points lie 700 pixels from the grid's middle and odd ones 300, which makes twenty
		// spikes. The outline is concave, so a pick that tested only its bounds would list too
		// much.
		const double Angle = UE_TWO_PI * Point / 40.0, Radius = Point % 2 ? 300.0 : 700.0;
		Star.Add(FVector2D(800.0 + Radius * FMath::Cos(Angle), 800.0 + Radius * FMath::Sin(Angle)));
	}
	const auto InsideStar = [&Star](const FVector2D& P)
	{
		bool bInside = false;
		for (int32 Edge = 0; Edge < Star.Num(); ++Edge)
		{
			const FVector2D& A = Star[Edge];
			const FVector2D& B = Star[(Edge + 1) % Star.Num()];
			// Counts the edges crossed by a ray towards +X; an odd count means inside. Two edges
			// that pass through a corner at the ray's height count it once, and level edges fail
			// the first test, so the division never meets B.Y - A.Y = 0.
			if ((A.Y > P.Y) != (B.Y > P.Y) && P.X < (B.X - A.X) * (P.Y - A.Y) / (B.Y - A.Y) + A.X)
				bInside = !bInside;
		}
		return bInside;
	};
	const FTWPickViewer Above = FTWPickViewer::MakePerspective(FVector3d(8.0, 8.0, 20.0));
	for (const bool bFrontFacesOnly : {false, true})
	{
		TArray<int32> Expected;
		for (int32 Triangle = 0; Triangle < Grid.Triangles.Num(); ++Triangle)
		{
			// The expected list uses the same facing test as the library offers, so this compares
			// the listing and its order; the cube test above covers which faces count as front.
			if (bFrontFacesOnly && !TW::IsTriangleFacingViewer(Grid, Triangle, Above.Location, true))
				continue;
			const FIntVector3& T = Grid.Triangles[Triangle];
			FVector2D Pixel;
			ProjectEditingCoreTop((Grid.Vertices[T.X] + Grid.Vertices[T.Y] + Grid.Vertices[T.Z]) / 3.0, Pixel);
			if (InsideStar(Pixel))
				Expected.Add(Triangle);
		}
		// Keeps two empty lists from passing as equal. The star covers about 657,000 square pixels
		// and a triangle 50, so some 13,100 centroids are inside, and about 6,600 without the half
		// that faces down.
		ASSERT_GT(Expected.Num(), 5000);
		EXPECT_EQ(TW::PickTrianglesInScreenPolygon(Grid, Star, ProjectEditingCoreTop, Above, bFrontFacesOnly), Expected)
			<< (bFrontFacesOnly ? "front faces only" : "every face");
	}
	if (bStartedPool)
		FTaskGraphInterface::Shutdown();
}

TEST(TWScreenPolygonPick, APickAddsOrErasesSourceIdsAndTheirWeights)
{
	FTWMesh Cube = TWEditingCoreTest::MakeUnitCube();
	for (int32 Triangle = 0; Triangle < Cube.Triangles.Num(); ++Triangle)
		Cube.SourceTriangleIds.Add(100 + Triangle / 2); // two triangles of a face share one source id
	const auto Sorted = [](const TSet<int32>& Set)
	{
		TArray<int32> Ids = Set.Array();
		Ids.Sort();
		return Ids;
	};
	TSet<int32> Selection = {100, 103};
	TMap<int32, float> Weights;
	Weights.Add(100, 0.25f);
	Weights.Add(103, 1.0f);
	// Triangles 0 and 1 both map to id 100 and triangle 4 to id 102. Id 100 is already selected at
	// 0.25 and must rise to 1, while the unpicked 103 stays.
	TW::ApplyPickedTriangles(Cube, {0, 1, 4}, false, Selection, &Weights);
	EXPECT_EQ(Sorted(Selection), TArray<int32>({100, 102, 103}));
	EXPECT_EQ(Weights.FindRef(100), 1.0f) << "a picked id is painted at full weight";
	EXPECT_EQ(Weights.FindRef(102), 1.0f);
	// Triangle 6 alone erases id 103, though triangle 7 carries it too: the selection holds source
	// ids, not triangles.
	TW::ApplyPickedTriangles(Cube, {6}, true, Selection, &Weights);
	EXPECT_EQ(Sorted(Selection), TArray<int32>({100, 102}));
	EXPECT_FALSE(Weights.Contains(103));
	TSet<int32> Plain = {101};
	TW::ApplyPickedTriangles(Cube, {2, 3}, true, Plain, nullptr);
	EXPECT_TRUE(Plain.IsEmpty());
}

TEST(FTWTriangleSelection, EditsWithCachedNeighboursMatchTheSelfContainedForm)
{
	const FTWMesh Cube = TWEditingCoreTest::MakeUnitCube();
	FTWTriangleNeighborTable Neighbors;
	Cube.BuildTriangleNeighbors(Neighbors);
	const TArray<int32> Seeds[] = {{}, {8}, {8, 9}, {0, 1, 2, 3, 8, 9}, EditingCoreFaceTriangles({0, 1, 2, 3, 4, 5})};
	for (const TArray<int32>& Seed : Seeds)
	{
		for (const ETWTriangleSelectionEdit Edit :
			 {ETWTriangleSelectionEdit::Invert, ETWTriangleSelectionEdit::Grow, ETWTriangleSelectionEdit::Shrink})
		{
			EXPECT_EQ(TW::ModifyTriangleSelection(Cube, Neighbors, Seed, Edit), TW::ModifyTriangleSelection(Cube, Seed, Edit))
				<< int32(Edit) << " of " << Seed.Num();
		}
		// The result must not depend on the seed: even the empty one yields the twelve triangles
		// in ascending order.
		EXPECT_EQ(TW::ModifyTriangleSelection(Cube, Neighbors, Seed, ETWTriangleSelectionEdit::SelectAll),
				  EditingCoreFaceTriangles({0, 1, 2, 3, 4, 5}));
	}
}

TEST(TWHullCopy, ACopyIsUnlinkedAndKeepsTheMirrorAxisOnlyWhereAsked)
{
	FTWHullDef Source;
	Source.Id = FGuid::NewGuid();
	Source.Name = TEXT("Leg_R");
	Source.bLocked = true;
	Source.MirrorOf = FGuid::NewGuid();
	Source.MirrorAxis = ETWMirrorAxis::X;
	Source.MirrorUnmatchedCount = 3;
	Source.Triangles = {1, 2};
	FTWShape Shape;
	// The shape names its owner by id. A copy that kept this value would still belong to the
	// source, so the loop checks it against Copy.Id.
	Shape.HullId = Source.Id;
	Shape.Name = Source.Name;
	Source.ImportedShapes.Add(Shape);
	struct FCase
	{
		ETWHullCopyMirror Mirror;
		bool bRenameShapes;
		ETWMirrorAxis Axis;
		int32 Unmatched;
		FName ShapeName;
	};
	// Clearing the axis also resets the unmatched count from 3 to 0, and keeping the axis keeps
	// the 3. MirrorOf is dropped in both cases.
	const FCase Cases[] = {
		{ETWHullCopyMirror::ClearAxis, false, ETWMirrorAxis::None, 0, TEXT("Leg_R")},
		{ETWHullCopyMirror::KeepAxis, true, ETWMirrorAxis::X, 3, TEXT("Leg_R_Copy")},
	};
	for (const FCase& Case : Cases)
	{
		const FTWHullDef Copy =
			TW::MakeHullCopy(Source, TEXT("Leg_R_Copy"), FLinearColor::Green, Case.Mirror, Case.bRenameShapes);
		EXPECT_TRUE(Copy.Id.IsValid());
		EXPECT_NE(Copy.Id, Source.Id);
		EXPECT_EQ(Copy.Name, FName(TEXT("Leg_R_Copy")));
		EXPECT_EQ(Copy.Color, FLinearColor::Green);
		EXPECT_FALSE(Copy.bLocked);
		EXPECT_FALSE(Copy.MirrorOf.IsValid());
		EXPECT_EQ(Copy.MirrorAxis, Case.Axis);
		EXPECT_EQ(Copy.MirrorUnmatchedCount, Case.Unmatched);
		EXPECT_EQ(Copy.Triangles, Source.Triangles);
		ASSERT_EQ(Copy.ImportedShapes.Num(), 1);
		EXPECT_EQ(Copy.ImportedShapes[0].HullId, Copy.Id);
		EXPECT_EQ(Copy.ImportedShapes[0].Name, Case.ShapeName);
	}
}

TEST(TWHullWarning, StalePaintAndFailedFitsAreErrorsAndTheRestWarnings)
{
	struct FCase
	{
		ETWHullWarning Warnings;
		ETWHullWarningSeverity Severity;
	};
	// The values are flags and can be combined, and the worst one decides: FitFailed with Empty is
	// an error although Empty alone is a warning.
	const FCase Cases[] = {
		{ETWHullWarning::None, ETWHullWarningSeverity::None},
		{ETWHullWarning::Empty, ETWHullWarningSeverity::Warning},
		{ETWHullWarning::OverVertexCap | ETWHullWarning::MirrorUnmatched, ETWHullWarningSeverity::Warning},
		{ETWHullWarning::Stale, ETWHullWarningSeverity::Error},
		{ETWHullWarning::FitFailed | ETWHullWarning::Empty, ETWHullWarningSeverity::Error},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(TW::GetHullWarningSeverity(Case.Warnings), Case.Severity) << int32(Case.Warnings);
	}
}
