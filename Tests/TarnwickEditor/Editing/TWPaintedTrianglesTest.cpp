// The editing core's look-up of painted source ids on a mesh whose ids repeat, as the editors' fits and splits use it,
// and the fit of one hull: single shapes, decompositions, the hull's identity on every shape, refusals and cancels.
#include "Core/Geometry/TWMesh.h"
#include "Editing/TWHullFit.h"
#include "Editing/TWPaintedTriangles.h"
#include "TWEditingCoreTestMeshes.h"

#include <gtest/gtest.h>

TEST(FTWPaintedTriangles, PaintedIdsMapToEveryLocalTriangleAndAMissingIdMapsNothing)
{
	FTWMesh Mesh;
	Mesh.Vertices = {FVector3d(0, 0, 0), FVector3d(1, 0, 0), FVector3d(0, 1, 0)};
	Mesh.Triangles = {FIntVector3(0, 1, 2), FIntVector3(0, 2, 1), FIntVector3(1, 0, 2), FIntVector3(2, 1, 0)};
	// Id 40 sits on triangles 0 and 2, so one painted id can stand for several triangles. Painting
	// {40, 40} gives {0, 2}: repeats collapse, and the answer is in ascending triangle order, not
	// paint order.
	Mesh.SourceTriangleIds = {40, 7, 40, 3};
	struct FCase
	{
		const TCHAR* Name;
		TArray<int32> Ids;
		// Mapping is all or nothing, while finding skips what it can't place. For {7, 8}, id 8 is
		// on no triangle, so the map returns false with an empty list, but the find still returns
		// triangle 1.
		bool bMapped;
		TArray<int32> Local; // MapPaintToLocalTriangles
		TArray<int32> Found; // FindTrianglesWithSourceIds
	};
	const FCase Cases[] = {
		{TEXT("every triangle of a repeated id, ascending"), {3, 40, 7}, true, {0, 1, 2, 3}, {0, 1, 2, 3}},
		{TEXT("an id painted twice"), {40, 40}, true, {0, 2}, {0, 2}},
		{TEXT("no paint"), {}, true, {}, {}},
		{TEXT("an id the mesh lost maps nothing"), {7, 8}, false, {}, {1}},
		{TEXT("only lost ids"), {8, 9}, false, {}, {}},
	};
	for (const FCase& Case : Cases)
	{
		// Filled with junk first, so the empty results below prove that the call clears its
		// output, both on failure and when there is no paint.
		TArray<int32> Local = {99, 98};
		EXPECT_EQ(TW::MapPaintToLocalTriangles(Mesh, Case.Ids, Local), Case.bMapped) << Case.Name;
		EXPECT_EQ(Local, Case.Local) << Case.Name << ": a failure leaves no partial output";
		EXPECT_EQ(TW::FindTrianglesWithSourceIds(Mesh, Case.Ids), Case.Found) << Case.Name;
	}
	FTWHullDef Hull;
	// A hull's triangles are source ids, not indices: 7 is triangle 1 and 40 is triangles 0 and 2,
	// which gives {0, 1, 2}.
	Hull.Triangles = {7, 40};
	EXPECT_EQ(TW::FindHullTriangleIndices(Mesh, Hull), TArray<int32>({0, 1, 2}));
}

TEST(FTWHullFit, OneHullFitsWithItsIdentityOnEveryShapeAndReportsErrorsAndCancels)
{
	const FTWMesh Cube = TWEditingCoreTest::MakeUnitCube();
	TArray<int32> All;
	for (int32 Triangle = 0; Triangle < Cube.Triangles.Num(); ++Triangle)
	{
		All.Add(Triangle);
	}
	FTWHullDef Hull;
	// A fresh guid can't equal a default one, so a shape whose id was never set fails the check
	// below.
	Hull.Id = FGuid::NewGuid();
	Hull.Name = TEXT("Crate_Top");
	Hull.CollisionEnabled = ECollisionEnabled::QueryOnly;
	Hull.bContributeToMass = false;
	// The primitive backend needs no solver session; the cube is one box to it.
	Hull.Decomposition.BackendName = TEXT("Primitives");
	struct FCase
	{
		const TCHAR* Name;
		ETWHullType Type;
		bool bDecompose;
		bool bContained;
		bool bCancel;
		bool bShapes;
		bool bError;
	};
	// AutoDecompose is accepted only together with bDecompose. Without it the fit returns an error
	// and no shapes, but does not count as cancelled.
	const FCase Cases[] = {
		{TEXT("box"), ETWHullType::Box, false, false, false, true, false},
		{TEXT("contained sphere"), ETWHullType::Sphere, false, true, false, true, false},
		{TEXT("convex"), ETWHullType::Convex, false, false, false, true, false},
		{TEXT("decomposition"), ETWHullType::AutoDecompose, true, false, false, true, false},
		{TEXT("a single-shape fit refuses AutoDecompose"), ETWHullType::AutoDecompose, false, false, false, false, true},
		{TEXT("cancelled fit"), ETWHullType::Box, false, false, true, false, true},
		{TEXT("cancelled decomposition"), ETWHullType::Box, true, false, true, false, true},
	};
	for (const FCase& Case : Cases)
	{
		Hull.Type = Case.Type;
		FTWHullFitOptions Options;
		Options.bDecompose = Case.bDecompose;
		Options.bContained = Case.bContained;
		FTWCancellationToken Cancel;
		if (Case.bCancel)
		{
			// Cancelled before the fit starts, so the outcome doesn't depend on timing. A cancel
			// must set bCancelled, leave no shapes and still fill in an error text.
			Cancel.Cancel();
		}
		const FTWCollisionResult Result = TW::FitHullTriangles(Cube, All, Hull, Options, Cancel, FTWGenerationProgress());
		EXPECT_EQ(Result.bCancelled, Case.bCancel) << Case.Name;
		EXPECT_EQ(Result.Shapes.IsEmpty(), !Case.bShapes) << Case.Name << ": " << *Result.Error;
		EXPECT_EQ(Result.Error.IsEmpty(), !Case.bError) << Case.Name << ": " << *Result.Error;
		// The single-shape path names itself "Fit" even when it refuses or is cancelled. A
		// decomposition's backend name is not compared.
		if (!Case.bDecompose)
		{
			EXPECT_EQ(Result.BackendUsed, FName(TEXT("Fit"))) << Case.Name;
		}
		// With no shapes this loop checks nothing, so the emptiness check above is what keeps a
		// fit without output from passing.
		for (const FTWShape& Shape : Result.Shapes)
		{
			EXPECT_EQ(Shape.HullId, Hull.Id) << Case.Name;
			EXPECT_EQ(Shape.Name, Hull.Name) << Case.Name << ": the hull's name replaces a decomposition's element names";
			EXPECT_EQ(Shape.CollisionEnabled, ECollisionEnabled::QueryOnly) << Case.Name;
			EXPECT_FALSE(Shape.bContributeToMass) << Case.Name;
		}
		// Only a single-shape fit promises exactly one shape; a decomposition just has to return
		// some.
		if (Case.bShapes && !Case.bDecompose)
		{
			EXPECT_EQ(Result.Shapes.Num(), 1) << Case.Name;
		}
	}
}
