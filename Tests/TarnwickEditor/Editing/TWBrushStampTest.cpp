// One stamp of the editors' brush on meshes built in code: radius and falloff, soft weights that add up
// and erase, the Connected Only and Front Faces Only filters, mirrored stamps, the click interactions and floods,
// and the texts and statistics of a stroke.
#include "Editing/TWBrushStamp.h"

#include "Authoring/TWHullDef.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Geometry/TWTriangleNormal.h"
#include "Core/Queries/TWTriangleTree.h"
#include "Editing/TWScreenPolygonIndex.h"
#include "Editing/TWScreenPolygonPick.h"
#include "StaticMeshEditor/TWStrokeProfile.h"
#include "Editing/TWTriangleCentroidGrid.h"
#include "Core/Geometry/TWTriangleNeighborTable.h"

#include <gtest/gtest.h>
#include <random>

namespace
{
// Appends a Cells x Cells grid of Size cm quads from Origin in the XY plane; bUp: normals along +Z by the engine's
// winding rule, else along -Z. Returns the first triangle index of the grid.
int32 AppendBrushStampGrid(FTWMesh& Mesh, const FVector3d& Origin, int32 Cells, double Size, bool bUp)
{
	// Both counts are taken before anything is appended, so a grid can join a mesh that already
	// holds others. Index() offsets by the first, and callers name the grid's triangles by the
	// second.
	const int32 FirstVertex = Mesh.Vertices.Num();
	const int32 FirstTriangle = Mesh.Triangles.Num();
	// X runs fastest, which Index() relies on. With Cells = 2 there are 9 vertices, and Index(1,
	// 2) is FirstVertex + 2 * 3 + 1 = FirstVertex + 7.
	for (int32 Y = 0; Y <= Cells; ++Y)
		for (int32 X = 0; X <= Cells; ++X)
			Mesh.Vertices.Add(Origin + FVector3d(X * Size, Y * Size, 0.0));
	auto Index = [&](int32 X, int32 Y) { return FirstVertex + Y * (Cells + 1) + X; };
	for (int32 Y = 0; Y < Cells; ++Y)
		for (int32 X = 0; X < Cells; ++X)
		{
			// Each quad is split along the diagonal P00-P11. The half with P01 comes first and the
			// half with P10 second, whichever way the grid faces, so quad (X, Y) owns triangles 2
			// * (Y * Cells + X) and the one after. In a 2 x 2 grid of 10 cm quads from the origin,
			// (7, 3) lies in quad 0 below the diagonal and so on triangle 1.
			const int32 P00 = Index(X, Y), P10 = Index(X + 1, Y), P01 = Index(X, Y + 1), P11 = Index(X + 1, Y + 1);
			Mesh.Triangles.Add(bUp ? FIntVector3(P00, P01, P11) : FIntVector3(P00, P11, P01));
			Mesh.Triangles.Add(bUp ? FIntVector3(P00, P11, P10) : FIntVector3(P00, P10, P11));
		}
	return FirstTriangle;
}

// A mesh with the lookups a stamp needs and the stroke it paints into. Fill Mesh first and then
// call Build; Tree and Neighbors are made from the mesh at that moment, so triangles or vertices
// changed later need another Build. Stroke gathers the results of successive stamps until a test
// assigns a new state.
struct FBrushStampFixture
{
	FTWMesh Mesh;
	FTWTriangleTree Tree;
	FTWTriangleNeighborTable Neighbors;
	FTWPaintStrokeState Stroke;

	void Build()
	{
		FString Error;
		// ASSERT_TRUE returns from Build alone, not from the calling test, and needs a function
		// that returns void. A failed tree leaves Neighbors unfilled.
		ASSERT_TRUE(Tree.Build(Mesh, Error)) << *Error;
		Mesh.BuildTriangleNeighbors(Neighbors);
	}
	// A stamp straight down onto (X, Y).
	FTWStampResult Stamp(const FTWBrushSettings& Settings, double X, double Y, bool bErase = false, bool bFlood = false,
						 const FTWTriangleCentroidGrid* Grid = nullptr)
	{
		// The ray starts at Z = 100, above the meshes stamped this way, and points along -Z. With
		// Grid left null the stamp has just the tree to search with.
		return TW::ApplyStrokeStamp(Stroke, Mesh, Tree, Neighbors, Settings, FVector3d(X, Y, 100.0), FVector3d(0.0, 0.0, -1.0),
									bErase, bFlood, Grid);
	}
	// The exact distance from a point to a triangle, measured without the tree or a grid, so that
	// the tests have a reference that does not depend on the searches they check. Triangle is an
	// index into the mesh, not a source id.
	double DistanceTo(int32 Triangle, const FVector3d& Point) const
	{
		const FIntVector3& T = Mesh.Triangles[Triangle];
		return FVector3d::Distance(Point,
								   TW::ClosestPointOnTriangle(Point, Mesh.Vertices[T.X], Mesh.Vertices[T.Y], Mesh.Vertices[T.Z]));
	}
	TArray<int32> Selected() const
	{
		// The set's order follows the order in which triangles were painted. Sorting makes it
		// comparable with the ascending lists the tests expect. The values are source ids where
		// the mesh has them.
		TArray<int32> Result = Stroke.Triangles.Array();
		Result.Sort();
		return Result;
	}
	TArray<int32> Range(int32 First, int32 Count) const
	{
		TArray<int32> Result;
		for (int32 Index = First; Index < First + Count; ++Index)
			Result.Add(Index);
		return Result;
	}
};

FTWBrushSettings MakeBrushStampSettings(double Radius, double Falloff)
{
	FTWBrushSettings Settings;
	Settings.Radius = Radius;
	Settings.Falloff = Falloff;
	return Settings;
}
} // namespace

// With a radius of 10 the expected limits follow from the falloff: full weight reaches 10 * (1 -
// Falloff), and half weight lies midway between there and the radius. Falloff 0.5 gives 5 and 7.5,
// falloff 1 gives 0 and 5, and falloff 0 puts both at 10.
TEST(TWBrushStamp, FalloffFadesTheWeightFromTheInnerRadiusAndHalfWeightSelects)
{
	struct FCase
	{
		double Falloff;
		double FullWithin;	 // [cm] weight 1 up to here
		double SelectWithin; // [cm] selected up to here
	};
	const FCase Cases[] = {{0.5, 5.0, 7.5}, {0.0, 10.0, 10.0}, {1.0, 0.0, 5.0}};
	for (const FCase& Case : Cases)
	{
		FBrushStampFixture Fixture;
		// The grid spans -20 to 20, so the 10 cm disc around (0.3, 0.2) never reaches a border.
		AppendBrushStampGrid(Fixture.Mesh, FVector3d(-20.0, -20.0, 0.0), 40, 1.0, true);
		Fixture.Build();
		// The point lies on no grid line and no quad diagonal, so the ray meets the inside of one
		// triangle and not an edge shared by two.
		const FTWStampResult Result = Fixture.Stamp(MakeBrushStampSettings(10.0, Case.Falloff), 0.3, 0.2);
		ASSERT_TRUE(Result.bHit);
		EXPECT_TRUE(Result.bChanged);
		const FVector3d Point(0.3, 0.2, 0.0);
		for (int32 Triangle = 0; Triangle < Fixture.Mesh.Triangles.Num(); ++Triangle)
		{
			const double Distance = Fixture.DistanceTo(Triangle, Point);
			// Looking the weight up by triangle index works because this mesh has no source ids.
			const float* Weight = Fixture.Stroke.Weights.Find(Triangle);
			if (Distance > 10.0 + 1e-9)
			{
				EXPECT_EQ(Weight, nullptr) << "triangle " << Triangle;
				continue;
			}
			// Triangles within a millionth of a centimetre of a limit are skipped, because
			// rounding could put them on either side. At falloff 0 the two limits coincide.
			if (FMath::Abs(Distance - Case.SelectWithin) < 1e-6 || FMath::Abs(Distance - 10.0) < 1e-6)
				continue;
			// At falloff 1 the full-weight limit is 0, so this applies just to a triangle at
			// distance 0.
			if (Distance <= Case.FullWithin)
			{
				// A missing entry reads as 0 and fails the comparison, so a triangle the stamp
				// overlooked is caught as well.
				EXPECT_EQ(Weight ? *Weight : 0.0f, 1.0f) << "falloff " << Case.Falloff << " at " << Distance;
			}

			EXPECT_EQ(Fixture.Stroke.Triangles.Contains(Triangle), Distance < Case.SelectWithin)
				<< "falloff " << Case.Falloff << " at " << Distance;
		}
		EXPECT_EQ(Fixture.Stroke.Stamps, 1);
		EXPECT_EQ(Fixture.Stroke.Summary.Hits, 1);
		// The grid is one connected sheet facing the ray, so neither filter has anything to leave
		// out and the two counts agree.
		EXPECT_EQ(Fixture.Stroke.Summary.Eligible, Fixture.Stroke.Summary.Candidates);
	}
}

// Two paint stamps and two erase stamps on the same spot take the probe's weight through w, 2w, w
// and 0. With w at about 0.35 that is 0.35, 0.7, 0.35 and no entry, crossing the half-weight
// threshold once in each direction.
TEST(TWBrushStamp, SoftStampsAddUpAndEraseTakesThemBackKeepingTheSoftWeight)
{
	FBrushStampFixture Fixture;
	AppendBrushStampGrid(Fixture.Mesh, FVector3d(-20.0, -20.0, 0.0), 40, 1.0, true);
	Fixture.Build();
	const FTWBrushSettings Settings = MakeBrushStampSettings(10.0, 1.0);
	// A triangle about 6.5 cm out gets a weight below half from one full-falloff stamp.
	int32 Probe = INDEX_NONE;
	// The loop condition ends the search at the first triangle between 6.2 and 6.8 cm from the
	// stamp's centre.
	for (int32 Triangle = 0; Triangle < Fixture.Mesh.Triangles.Num() && Probe == INDEX_NONE; ++Triangle)
		if (FMath::Abs(Fixture.DistanceTo(Triangle, FVector3d(0.0, 0.0, 0.0)) - 6.5) < 0.3)
			Probe = Triangle;
	ASSERT_NE(Probe, INDEX_NONE);
	(void)Fixture.Stamp(Settings, 0.0, 0.0);
	const float One = Fixture.Stroke.Weights.FindRef(Probe);
	// The two bounds make the rest of the test meaningful: above a quarter, two stamps pass one
	// half; below a half, one stamp does not select and the sum of two stays under full weight.
	ASSERT_GT(One, 0.25f);
	ASSERT_LT(One, 0.5f);
	EXPECT_FALSE(Fixture.Stroke.Triangles.Contains(Probe));
	(void)Fixture.Stamp(Settings, 0.0, 0.0);
	EXPECT_FLOAT_EQ(Fixture.Stroke.Weights.FindRef(Probe), 2.0f * One);
	EXPECT_TRUE(Fixture.Stroke.Triangles.Contains(Probe));
	(void)Fixture.Stamp(Settings, 0.0, 0.0, true);
	EXPECT_FLOAT_EQ(Fixture.Stroke.Weights.FindRef(Probe), One);
	EXPECT_FALSE(Fixture.Stroke.Triangles.Contains(Probe)) << "below half leaves the selection";
	(void)Fixture.Stamp(Settings, 0.0, 0.0, true);
	EXPECT_FALSE(Fixture.Stroke.Weights.Contains(Probe)) << "weight 0 removes the entry";
	// Triangles nearer the centre come back to nothing too. One that gets 0.8 is full after two
	// stamps, and two erasures of 0.8 take away more than it can hold.
	EXPECT_TRUE(Fixture.Stroke.Triangles.IsEmpty());
	EXPECT_TRUE(Fixture.Stroke.Weights.IsEmpty());
}

TEST(TWBrushStamp, ConnectedOnlyAndFrontFacesOnlyLeaveOutWhatTheyFilterAndCountIt)
{
	// Two shells side by side with a 1 cm gap, and under the first a second layer facing down (a thin wall).
	FBrushStampFixture Fixture;
	// Each 4 x 4 grid adds 32 triangles, so the shells take 0 to 31 and 32 to 63 and the lower
	// layer 64 to 95. They share no vertices, which makes them three separate parts.
	const int32 A = AppendBrushStampGrid(Fixture.Mesh, FVector3d(0.0, 0.0, 0.0), 4, 1.0, true);
	const int32 B = AppendBrushStampGrid(Fixture.Mesh, FVector3d(5.0, 0.0, 0.0), 4, 1.0, true);
	const int32 Under = AppendBrushStampGrid(Fixture.Mesh, FVector3d(0.0, 0.0, -0.5), 4, 1.0, false);
	Fixture.Build();
	struct FCase
	{
		const TCHAR* Name;
		bool bConnectedOnly;
		bool bFrontFacesOnly;
		TArray<int32> Expected;
		// A triangle is counted under one reason at most, and being disconnected comes first. See
		// the "both filters" case, where the lower layer fails both tests.
		int32 LeftOutDisconnected;
		int32 LeftOutBackFacing;
	};
	TArray<int32> AB = Fixture.Range(A, 32);
	AB.Append(Fixture.Range(B, 32));
	// The seed lies on the first shell. With both filters on, the second shell and the lower layer
	// make 64 disconnected triangles, and none remains to be counted as facing away. With
	// Connected Only off, the 32 downward triangles move to the back-facing count.
	const FCase Cases[] = {
		{TEXT("both filters"), true, true, Fixture.Range(A, 32), 64, 0},
		{TEXT("front faces only"), false, true, AB, 0, 32},
		{TEXT("connected only"), true, false, Fixture.Range(A, 32), 64, 0},
		{TEXT("no filter"), false, false,
		 [&]
		 {
			 TArray<int32> All = AB;
			 All.Append(Fixture.Range(Under, 32));
			 All.Sort();
			 return All;
		 }(),
		 0, 0},
	};
	FTWTriangleCentroidGrid Grid;
	Grid.Build(Fixture.Mesh);
	for (const FCase& Case : Cases)
	{
		// The Connected Only walk reaches the triangles in one order from the seed, with the grid's findings too.
		TArray<int32> TreeChanges;
		// The tree pass has to run first, as it fills TreeChanges for the grid pass to compare
		// with.
		for (const bool bGrid : {false, true})
		{
			const char* Query = bGrid ? " (grid)" : " (tree)";
			// Selection and summary counts add up over a stroke, so each pass starts from an empty
			// state.
			Fixture.Stroke = FTWPaintStrokeState();
			// From (2.2, 2.1) the farthest corner is about 7 cm away, so a 20 cm radius covers all
			// 96 triangles. Falloff 0 gives each one full weight, which leaves the filters alone
			// to decide the selection.
			FTWBrushSettings Settings = MakeBrushStampSettings(20.0, 0.0);
			Settings.bConnectedOnly = Case.bConnectedOnly;
			Settings.bFrontFacesOnly = Case.bFrontFacesOnly;
			(void)Fixture.Stamp(Settings, 2.2, 2.1, false, false, bGrid ? &Grid : nullptr);
			EXPECT_EQ(Fixture.Selected(), Case.Expected) << Case.Name << Query;
			EXPECT_EQ(Fixture.Stroke.Summary.Candidates, 96) << Case.Name << Query;
			EXPECT_EQ(Fixture.Stroke.Summary.Eligible, Case.Expected.Num()) << Case.Name << Query;
			EXPECT_EQ(Fixture.Stroke.Summary.LeftOutDisconnected, Case.LeftOutDisconnected) << Case.Name << Query;
			EXPECT_EQ(Fixture.Stroke.Summary.LeftOutBackFacing, Case.LeftOutBackFacing) << Case.Name << Query;
			if (!bGrid)
			{
				TreeChanges = Fixture.Stroke.ChangedIds;
			}
			else if (Case.bConnectedOnly)
			{
				EXPECT_EQ(Fixture.Stroke.ChangedIds, TreeChanges) << Case.Name;
			}
		}
	}
}

TEST(TWBrushStamp, FrontFacesOnlyKeepsNearlyEdgeOnTrianglesByTheSignOfTheirUnitNormal)
{
	// Under a floor seed, walls along a slanted stamp direction that lean a hair's breadth either way off it or contain
	// it, and a triangle too small to have a normal: each is kept exactly when its unit normal's dot has the seed's sign.
	const FVector3d Direction = FVector3d(0.3, 0.0, -1.0).GetSafeNormal();
	FBrushStampFixture Fixture;
	AppendBrushStampGrid(Fixture.Mesh, FVector3d(-1.0, -1.0, 0.0), 2, 1.0, true);
	// The leans run down to the size of double rounding and are mirrored in sign around an exact
	// 0, so the kept set depends on how the sign of a nearly vanishing dot is worked out.
	const double Leans[] = {1e-3, 1e-9, 1e-13, 1e-16, 0.0, -1e-16, -1e-13, -1e-9, -1e-3};
	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Leans)); ++Index)
	{
		// Nine walls stand 0.2 cm apart, from X = -0.8 to 0.8.
		const double X = -0.8 + 0.2 * Index;
		const int32 First = Fixture.Mesh.Vertices.Num();
		const FVector3d Corner(X, 0.3, -0.2);
		// One edge of the wall runs along the stamp direction plus the lean in X, the other along
		// Y. The cross product of the two, dotted with the direction, reduces to 0.6 * lean *
		// Direction.Z up to the winding's sign. A lean of 1e-3 gives about 0.0006, and a lean of 0
		// gives 0.
		Fixture.Mesh.Vertices.Append(
			{Corner, Corner + Direction + FVector3d(Leans[Index], 0.0, 0.0), Corner + FVector3d(0.0, 0.6, 0.0)});
		// The same wall is added with both windings, so for a lean that is not 0 one copy faces
		// the ray and the other faces away.
		Fixture.Mesh.Triangles.Add(FIntVector3(First, First + 1, First + 2));
		Fixture.Mesh.Triangles.Add(FIntVector3(First, First + 2, First + 1));
	}
	const int32 Tiny = Fixture.Mesh.Vertices.Num();
	// The legs are 0.00005 cm long, so the cross product is about 2.5e-9.
	Fixture.Mesh.Vertices.Append({FVector3d(0.1, 0.1, -0.3), FVector3d(0.10005, 0.1, -0.3), FVector3d(0.1, 0.10005, -0.3)});
	Fixture.Mesh.Triangles.Add(FIntVector3(Tiny, Tiny + 1, Tiny + 2));
	Fixture.Build();
	FTWTriangleCentroidGrid Grid;
	Grid.Build(Fixture.Mesh);
	FTWBrushSettings Settings = MakeBrushStampSettings(5.0, 0.0);
	// The walls and the tiny triangle share no vertices with the floor. With Connected Only on
	// they would be left out as disconnected before their facing mattered.
	Settings.bConnectedOnly = false;
	// Triangle 0 stands in for the triangle the ray hits, since the floor is flat and all its
	// triangles have the same normal.
	const double SeedDot = TW::ComputeTriangleNormal(Fixture.Mesh, 0).Dot(Direction);
	TArray<int32> Expected;
	for (int32 Triangle = 0; Triangle < Fixture.Mesh.Triangles.Num(); ++Triangle)
	{
		const double Dot = TW::ComputeTriangleNormal(Fixture.Mesh, Triangle).Dot(Direction);
		// The rule treats 0 unevenly. A seed dot of 0 goes with the negative side, while a
		// triangle whose own dot is 0 is dropped whichever side the seed is on. This seed faces
		// the ray, so triangles with a negative dot are kept.
		if ((SeedDot > 0.0 && Dot > 0.0) || (SeedDot <= 0.0 && Dot < 0.0))
			Expected.Add(Triangle);
	}
	// There are 8 floor triangles, 18 wall triangles and the tiny one, 27 in all. The bounds allow
	// 9 to 18 kept, so at least one triangle beyond the floor is kept and at least nine are left
	// out.
	ASSERT_GT(Expected.Num(), 8);
	ASSERT_LT(Expected.Num(), Fixture.Mesh.Triangles.Num() - 8) << "the walls fall on both sides";
	for (const bool bGrid : {false, true})
	{
		// Fixture.Stamp shoots straight down, so the slanted stamp is called directly. Its origin
		// is 100 cm back along the direction from (0.1, 0.2, 0), which makes that floor point the
		// hit.
		Fixture.Stroke = FTWPaintStrokeState();
		(void)TW::ApplyStrokeStamp(Fixture.Stroke, Fixture.Mesh, Fixture.Tree, Fixture.Neighbors, Settings,
								   FVector3d(0.1, 0.2, 0.0) - Direction * 100.0, Direction, false, false, bGrid ? &Grid : nullptr);
		EXPECT_EQ(Fixture.Selected(), Expected) << (bGrid ? "grid" : "tree");
		// The 5 cm radius reaches the whole mesh, so what is not kept must have been counted as
		// facing away.
		EXPECT_EQ(Fixture.Stroke.Summary.LeftOutBackFacing, Fixture.Mesh.Triangles.Num() - Expected.Num()) << (bGrid ? "grid" : "tree");
	}
}

TEST(TWBrushStamp, MirroredStampsPaintTheOtherSideOnlyWithinTheRadiusOfTheMesh)
{
	FBrushStampFixture Symmetric;
	AppendBrushStampGrid(Symmetric.Mesh, FVector3d(-20.0, -5.0, 0.0), 40, 1.0, true);
	Symmetric.Build();
	// Falloff 0 makes the stamp a hard disc, so being selected is the same as lying within 2 cm of
	// a centre.
	FTWBrushSettings Settings = MakeBrushStampSettings(2.0, 0.0);
	Settings.bMirrorX = true;
	(void)Symmetric.Stamp(Settings, 10.3, 0.4);
	int32 Right = 0, Left = 0;
	for (const int32 Triangle : Symmetric.Stroke.Triangles)
	{
		// The two centres are 20.6 cm apart, far more than two radii, so no triangle can be
		// counted on both sides.
		const bool bRight = Symmetric.DistanceTo(Triangle, FVector3d(10.3, 0.4, 0.0)) <= 2.0;
		const bool bLeft = Symmetric.DistanceTo(Triangle, FVector3d(-10.3, 0.4, 0.0)) <= 2.0;
		EXPECT_TRUE(bRight || bLeft) << "triangle " << Triangle << " is under neither stamp";
		Right += bRight ? 1 : 0;
		Left += bLeft ? 1 : 0;
	}
	EXPECT_GT(Right, 0);
	EXPECT_GT(Left, 0);
	// The mirror copy belongs to the stamp that made it and does not add a hit of its own.
	EXPECT_EQ(Symmetric.Stroke.Summary.Hits, 1);

	FBrushStampFixture OneSided;
	// This mesh spans X from 5 to 25, so the mirrored centre at -10.3 has nothing within 2 cm.
	AppendBrushStampGrid(OneSided.Mesh, FVector3d(5.0, -5.0, 0.0), 20, 1.0, true);
	OneSided.Build();
	(void)OneSided.Stamp(Settings, 10.3, 0.4);
	const int32 Painted = OneSided.Stroke.Triangles.Num();
	EXPECT_GT(Painted, 0);
	// The second stroke, without the mirror, gives the reference count. It needs an empty state,
	// or the first stroke's paint would still be in it.
	OneSided.Stroke = FTWPaintStrokeState();
	Settings.bMirrorX = false;
	(void)OneSided.Stamp(Settings, 10.3, 0.4);
	EXPECT_EQ(OneSided.Stroke.Triangles.Num(), Painted) << "the mirrored point is 15 cm from the mesh: nothing there";
}

TEST(TWBrushStamp, MirroredStampsAddUpAsTheStampAndItsMirrorCopyOneAfterTheOther)
{
	// The mirror copy searches beside the stamp; its contributions must land after the stamp's, as if the two were
	// stamped one after the other. The discs overlap across x = 0, so some triangles get both.
	struct FCase
	{
		const TCHAR* Name;
		bool bGrid;
		double Falloff;
		bool bConnectedOnly;
	};
	const FCase Cases[] = {{TEXT("tree, soft, connected"), false, 0.6, true},
						   {TEXT("tree, soft, every triangle"), false, 0.6, false},
						   {TEXT("grid, soft, connected"), true, 0.6, true},
						   {TEXT("grid, soft, every triangle"), true, 0.8, false},
						   {TEXT("grid, hard"), true, 0.0, false}};
	for (const FCase& Case : Cases)
	{
		FBrushStampFixture Mirrored, Serial;
		for (FBrushStampFixture* Fixture : {&Mirrored, &Serial})
		{
			AppendBrushStampGrid(Fixture->Mesh, FVector3d(-10.0, -10.0, 0.0), 20, 1.0, true);
			Fixture->Build();
		}
		FTWTriangleCentroidGrid Grid;
		// One grid serves both fixtures, because their meshes are built by the same calls and are
		// identical.
		Grid.Build(Mirrored.Mesh);
		const FTWTriangleCentroidGrid* UsedGrid = Case.bGrid ? &Grid : nullptr;
		FTWBrushSettings Settings = MakeBrushStampSettings(3.0, Case.Falloff);
		Settings.bConnectedOnly = Case.bConnectedOnly;
		FTWBrushSettings MirrorSettings = Settings;
		MirrorSettings.bMirrorX = true;
		const FVector3d Down(0.0, 0.0, -1.0);
		Mirrored.Stroke.StartChangeLog();
		Serial.Stroke.StartChangeLog();
		// Steps 0 to 13 paint and 14 to 19 erase. X grows from 0.2 to 3.05, so the 3 cm discs
		// around X and -X start almost on top of each other and have just parted at the last step.
		for (int32 Step = 0; Step < 20; ++Step)
		{
			const bool bErase = Step >= 14;
			const double X = 0.2 + 0.15 * Step;
			const double Y = 0.3 * Step - 3.0;
			const FTWStampResult Both = TW::ApplyStrokeStamp(Mirrored.Stroke, Mirrored.Mesh, Mirrored.Tree, Mirrored.Neighbors,
															 MirrorSettings, FVector3d(X, Y, 100.0), Down, bErase, false, UsedGrid);
			// The serial stroke stamps X before -X. The order shows in the result: new entries
			// join the weights in the order they are painted, and a triangle under both discs adds
			// its two shares in that order.
			const FTWStampResult First = TW::ApplyStrokeStamp(Serial.Stroke, Serial.Mesh, Serial.Tree, Serial.Neighbors, Settings,
															  FVector3d(X, Y, 100.0), Down, bErase, false, UsedGrid);
			const FTWStampResult Second = TW::ApplyStrokeStamp(Serial.Stroke, Serial.Mesh, Serial.Tree, Serial.Neighbors, Settings,
															   FVector3d(-X, Y, 100.0), Down, bErase, false, UsedGrid);
			EXPECT_EQ(Both.bChanged, First.bChanged || Second.bChanged) << Case.Name << " step " << Step;
		}
		EXPECT_GT(Mirrored.Stroke.Weights.Num(), 40) << Case.Name;
		EXPECT_EQ(Mirrored.Selected(), Serial.Selected()) << Case.Name;
		EXPECT_EQ(Mirrored.Stroke.Weights.Num(), Serial.Stroke.Weights.Num()) << Case.Name;
		// The weights are compared exactly, not within a tolerance. Together with the equal counts
		// above, this makes the two maps equal entry by entry.
		for (const TPair<int32, float>& Weight : Serial.Stroke.Weights)
			EXPECT_EQ(Mirrored.Stroke.Weights.FindRef(Weight.Key), Weight.Value) << Case.Name << " id " << Weight.Key;
		if (!Case.bConnectedOnly)
		{
			// The order of the changes shows too, in the weights' order and in the overlay's log of selection flips,
			// where it does not hang on the seed (the Connected Only walk starts from the seed, which the mirror copy
			// finds as the nearest triangle and the second ray as the one it hits).
			TArray<int32> MirroredOrder, SerialOrder;
			Mirrored.Stroke.Weights.GetKeys(MirroredOrder);
			Serial.Stroke.Weights.GetKeys(SerialOrder);
			EXPECT_EQ(MirroredOrder, SerialOrder) << Case.Name;
			EXPECT_EQ(Mirrored.Stroke.OverlayChangedIds, Serial.Stroke.OverlayChangedIds) << Case.Name;
		}
		TArray<int32> MirroredChanges = Mirrored.Stroke.ChangedIds, SerialChanges = Serial.Stroke.ChangedIds;
		// The order of the changed ids may differ between the strokes, and an id may come up more
		// than once, so sorted lists without duplicates are compared.
		TW::SortUniqueTriangleIds(MirroredChanges);
		TW::SortUniqueTriangleIds(SerialChanges);
		EXPECT_EQ(MirroredChanges, SerialChanges) << Case.Name;
		// Candidates and eligible triangles are counted for the mirror copy as well, so they match
		// the two serial stamps. Hits are not compared: a mirrored pair counts one hit, while the
		// serial stroke has two.
		EXPECT_EQ(Mirrored.Stroke.Summary.Candidates, Serial.Stroke.Summary.Candidates) << Case.Name;
		EXPECT_EQ(Mirrored.Stroke.Summary.Eligible, Serial.Stroke.Summary.Eligible) << Case.Name;
		EXPECT_EQ(Mirrored.Stroke.Summary.LeftOutDisconnected, Serial.Stroke.Summary.LeftOutDisconnected) << Case.Name;
	}
}

TEST(TWBrushStamp, GridStampsListEachChangedIdOnceUntilTheListIsTakenAway)
{
	// What happens to the stroke's list of changed ids between two overlapping soft stamps on a grid.
	enum class EBetween
	{
		Kept,
		MovedAway,
		Emptied, // a new stroke
		MovedAwayAndRefilled, // taken away, and an edit outside the stamps lists ids of its own
	};
	struct FCase
	{
		const TCHAR* Name;
		EBetween Between;
	};
	const FCase Cases[] = {{TEXT("kept"), EBetween::Kept},
						   {TEXT("moved away"), EBetween::MovedAway},
						   {TEXT("emptied by a new stroke"), EBetween::Emptied},
						   {TEXT("moved away and refilled"), EBetween::MovedAwayAndRefilled}};
	for (const FCase& Case : Cases)
	{
		FBrushStampFixture Fixture;
		AppendBrushStampGrid(Fixture.Mesh, FVector3d(-10.0, -10.0, 0.0), 20, 1.0, true);
		Fixture.Build();
		FTWTriangleCentroidGrid Grid;
		Grid.Build(Fixture.Mesh);
		// The high falloff leaves most of the disc below full weight, so the second stamp changes
		// triangles that the first has already listed.
		const FTWBrushSettings Settings = MakeBrushStampSettings(3.0, 0.8);
		const FVector3d Down(0.0, 0.0, -1.0);
		FTWPaintStrokeState& Stroke = Fixture.Stroke;
		(void)TW::ApplyStrokeStamp(Stroke, Fixture.Mesh, Fixture.Tree, Fixture.Neighbors, Settings, FVector3d(0.0, 0.0, 100.0), Down,
								   false, false, &Grid);
		const int32 FirstListed = Stroke.ChangedIds.Num();
		ASSERT_GT(FirstListed, 10) << Case.Name;
		TArray<int32> Taken;
		switch (Case.Between)
		{
			case EBetween::Kept:
				break;
			case EBetween::MovedAway:
				// Moving the array out leaves the stroke's list empty while its weights stay. The
				// next stamp must list an id again even though it was listed before the move.
				Taken = MoveTemp(Stroke.ChangedIds);
				break;
			case EBetween::Emptied:
				Stroke.ResetStroke();
				break;
			case EBetween::MovedAwayAndRefilled:
				Taken = MoveTemp(Stroke.ChangedIds);
				// The refill is twice as long as the list taken away, so the length alone does not
				// show that the old entries are gone. The mesh has 800 triangles, so ids from 1000
				// up cannot be mistaken for its own.
				for (int32 Id = 0; Id < 2 * FirstListed; ++Id)
					Stroke.ChangedIds.Add(1000 + Id);
				break;
		}
		// Copied after the switch, so it holds what the second stamp starts from, whatever the
		// case did to the stroke.
		const TMap<int32, float> Before = Stroke.Weights;
		(void)TW::ApplyStrokeStamp(Stroke, Fixture.Mesh, Fixture.Tree, Fixture.Neighbors, Settings, FVector3d(0.5, 0.3, 100.0), Down,
								   false, false, &Grid);
		// Every id the second stamp changed is listed.
		int32 Changed = 0;
		for (const TPair<int32, float>& Weight : Stroke.Weights)
		{
			// FindRef gives 0 for an id that had no weight, so newly painted triangles count as
			// changed too.
			if (Before.FindRef(Weight.Key) != Weight.Value)
			{
				++Changed;
				EXPECT_TRUE(Stroke.ChangedIds.Contains(Weight.Key)) << Case.Name << ": id " << Weight.Key;
			}
		}
		EXPECT_GT(Changed, 10) << Case.Name;
		if (Case.Between == EBetween::Kept)
		{
			// A repeated id would make the sorted copy shorter than the list itself.
			TArray<int32> Unique = Stroke.ChangedIds;
			TW::SortUniqueTriangleIds(Unique);
			EXPECT_EQ(Unique.Num(), Stroke.ChangedIds.Num()) << "no id is listed twice";
		}
	}
}

TEST(TWBrushStamp, ClickInteractionsAndFloodsPaintWholeSetsAtFullWeight)
{
	FBrushStampFixture Fixture;
	const int32 A = AppendBrushStampGrid(Fixture.Mesh, FVector3d(0.0, 0.0, 0.0), 2, 10.0, true);
	const int32 B = AppendBrushStampGrid(Fixture.Mesh, FVector3d(30.0, 0.0, 0.0), 2, 10.0, true);
	Fixture.Build();
	// Triangle 1 of shell A is under (7, 3); slots and islands split each shell by triangle parity.
	Fixture.Mesh.MaterialSlots.Init(0, 16);
	// The attributes are filled in after Build; the stamp is handed the mesh and neither the tree
	// nor the neighbor table has to be rebuilt for them. The value -1 stands for no island or
	// group.
	Fixture.Mesh.UVIslands.Init(-1, 16);
	Fixture.Mesh.Polygroups.Init(-1, 16);
	for (int32 Index = 0; Index < 16; ++Index)
	{
		Fixture.Mesh.MaterialSlots[Index] = Index % 2;
		// Islands follow the shells: triangles 0 to 7 are island 4 and 8 to 15 are island 5. Slots
		// alternate instead, so a slot's set reaches over both shells.
		Fixture.Mesh.UVIslands[Index] = Index < 8 ? 4 : 5;
	}
	// Group 7 has one triangle in each shell, so picking it has to cross the gap between parts
	// that are not connected.
	Fixture.Mesh.Polygroups[1] = 7;
	Fixture.Mesh.Polygroups[9] = 7;
	TArray<int32> OddSlots, ShellA = Fixture.Range(A, 8);
	for (int32 Index = 1; Index < 16; Index += 2)
		OddSlots.Add(Index);
	FVector3d Hit;
	int32 Seed = -1;
	// The expected sets below depend on triangle 1 being the seed, so the ray is checked by itself
	// first.
	ASSERT_TRUE(Fixture.Tree.Raycast(FVector3d(7, 3, 100), FVector3d(0, 0, -1), Hit, Seed, 1e9));
	ASSERT_EQ(Seed, 1);
	struct FCase
	{
		const TCHAR* Name;
		ETWSelectionInteraction Interaction;
		bool bFlood;
		TArray<int32> Expected;
		bool bNoAttribute;
	};
	// The seed is triangle 1 in each case. A flood takes the seed's whole shell whatever the
	// interaction is, as the last two rows show: the same Triangle interaction that selects {1} by
	// a click selects 8 triangles by a flood.
	const FCase Cases[] = {
		{TEXT("triangle"), ETWSelectionInteraction::Triangle, false, {1}, false},
		{TEXT("connected"), ETWSelectionInteraction::Connected, false, ShellA, false},
		{TEXT("material slot"), ETWSelectionInteraction::MaterialSlot, false, OddSlots, false},
		{TEXT("uv island"), ETWSelectionInteraction::UVIsland, false, ShellA, false},
		{TEXT("polygroup"), ETWSelectionInteraction::Polygroup, false, {1, 9}, false},
		{TEXT("ctrl flood with the triangle interaction"), ETWSelectionInteraction::Triangle, true, ShellA, false},
		{TEXT("ctrl flood with the brush"), ETWSelectionInteraction::Brush, true, ShellA, false},
	};
	for (const FCase& Case : Cases)
	{
		Fixture.Stroke = FTWPaintStrokeState();
		// The brush is kept small and fully soft on purpose. Triangle 1 alone lies within 0.5 cm
		// of (7, 3), so larger sets and weights of exactly 1 show that these interactions use
		// neither radius nor falloff.
		FTWBrushSettings Settings = MakeBrushStampSettings(0.5, 1.0);
		Settings.Interaction = Case.Interaction;
		const FTWStampResult Result = Fixture.Stamp(Settings, 7.0, 3.0, false, Case.bFlood);
		EXPECT_EQ(Fixture.Selected(), Case.Expected) << Case.Name;
		EXPECT_EQ(Result.bNoAttribute, Case.bNoAttribute) << Case.Name;
		for (const TPair<int32, float>& Weight : Fixture.Stroke.Weights)
			EXPECT_EQ(Weight.Value, 1.0f) << Case.Name;
	}
	// A seed without attribute data changes nothing and says so.
	Fixture.Mesh.MaterialSlots.Reset();
	Fixture.Stroke = FTWPaintStrokeState();
	FTWBrushSettings Settings;
	Settings.Interaction = ETWSelectionInteraction::MaterialSlot;
	// The ray still hits triangle 1, but the slot array is now empty, so there is no value to
	// match.
	FTWStampResult Result = Fixture.Stamp(Settings, 7.0, 3.0);
	EXPECT_TRUE(Result.bNoAttribute);
	EXPECT_FALSE(Result.bChanged);
	EXPECT_TRUE(Fixture.Stroke.Triangles.IsEmpty());
	Settings.Interaction = ETWSelectionInteraction::Polygroup;
	// In the second shell (33, 7) is the local point (3, 7), above the diagonal of its first quad.
	// That is triangle 8, whose group is -1.
	Result = Fixture.Stamp(Settings, 33.0, 7.0);
	EXPECT_TRUE(Result.bNoAttribute) << "polygroup -1 is no group";
	// A miss counts a stamp and nothing else.
	Result = Fixture.Stamp(Settings, 200.0, 200.0);
	EXPECT_FALSE(Result.bHit);
	// The count runs from the state made after the slots were emptied: the slot click, the group
	// click and the miss. The first two hit the mesh even though they painted nothing.
	EXPECT_EQ(Fixture.Stroke.Stamps, 3);
	EXPECT_EQ(Fixture.Stroke.Summary.Hits, 2);
	(void)B;
}

// The point (7, 3) is on triangle 1 of the single quad, and the stroke must hold that triangle's
// source id, 41, and not its index.
TEST(TWBrushStamp, SourceIdsAreStoredWhenTheMeshHasThem)
{
	FBrushStampFixture Fixture;
	AppendBrushStampGrid(Fixture.Mesh, FVector3d(0.0, 0.0, 0.0), 1, 10.0, true);
	Fixture.Mesh.SourceTriangleIds = {40, 41};
	Fixture.Build();
	FTWBrushSettings Settings = MakeBrushStampSettings(1.0, 0.0);
	Settings.Interaction = ETWSelectionInteraction::Triangle;
	(void)Fixture.Stamp(Settings, 7.0, 3.0);
	EXPECT_EQ(Fixture.Selected(), TArray<int32>{41});
}

// A grid of 1 cm quads, an unwelded soup of overlapping random triangles of up to 6 cm (long edges beside short ones),
// a degenerate triangle and a sliver far out; with SharedIds every id is given to two triangles.
FBrushStampFixture MakeBrushStampSoupFixture(bool bSharedIds)
{
	// The parts are added in a fixed order that other tests use: triangles 0 to 799 are the floor,
	// 800 to 1099 the random ones, 1100 the degenerate one and 1101 the sliver.
	FBrushStampFixture Fixture;
	AppendBrushStampGrid(Fixture.Mesh, FVector3d(-10.0, -10.0, 0.0), 20, 1.0, true);
	// The fixed seed makes repeated calls give the same mesh, which tests that compare two
	// fixtures need. No test expects particular random coordinates.
	std::mt19937 Random(36);
	std::uniform_real_distribution<double> Corner(-12.0, 12.0), Offset(-3.0, 3.0);
	for (int32 Index = 0; Index < 300; ++Index)
	{
		const FVector3d A(Corner(Random), Corner(Random), 0.5 * Corner(Random));
		const int32 First = Fixture.Mesh.Vertices.Num();
		Fixture.Mesh.Vertices.Add(A);
		Fixture.Mesh.Vertices.Add(A + FVector3d(Offset(Random), Offset(Random), Offset(Random)));
		Fixture.Mesh.Vertices.Add(A + FVector3d(Offset(Random), Offset(Random), Offset(Random)));
		Fixture.Mesh.Triangles.Add(FIntVector3(First, First + 1, First + 2));
	}
	const int32 First = Fixture.Mesh.Vertices.Num();
	// The first three points lie on one line, so their triangle has no area and no normal. The
	// sliver runs from X = 40 to 90 and is 0.1 cm wide at one end, so its centroid is far from
	// much of its length.
	Fixture.Mesh.Vertices.Append({FVector3d(1.0, 1.0, 1.0), FVector3d(2.0, 2.0, 2.0), FVector3d(3.0, 3.0, 3.0),
								  FVector3d(40.0, 0.0, 0.0), FVector3d(40.0, 0.1, 0.0), FVector3d(90.0, 0.0, 0.0)});
	Fixture.Mesh.Triangles.Add(FIntVector3(First, First + 1, First + 2));
	Fixture.Mesh.Triangles.Add(FIntVector3(First + 3, First + 4, First + 5));
	if (bSharedIds)
	{
		// Neighboring indices are paired: triangles 6 and 7 both get id 3. The 1102 triangles use
		// the ids 0 to 550, and the degenerate triangle shares the last one with the sliver.
		for (int32 Index = 0; Index < Fixture.Mesh.Triangles.Num(); ++Index)
			Fixture.Mesh.SourceTriangleIds.Add(Index / 2);
	}
	Fixture.Build();
	return Fixture;
}

TEST(FTWTriangleCentroidGrid, RadiusQueriesFindWhatTheTriangleTreeFinds)
{
	const FBrushStampFixture Fixture = MakeBrushStampSoupFixture(false);
	FTWTriangleCentroidGrid Grid;
	Grid.Build(Fixture.Mesh);
	ASSERT_TRUE(Grid.Covers(Fixture.Mesh));
	struct FCase
	{
		FVector3d Point;
		double Radius;
	};
	// Inside, on a vertex, far off the bounds, under the sliver, with radii from zero past the whole mesh.
	const FCase Cases[] = {{FVector3d(0.3, 0.2, 0.0), 2.0},	   {FVector3d(0.0, 0.0, 0.0), 0.0},
						   {FVector3d(5.5, -3.0, 1.0), 4.0},   {FVector3d(-30.0, 0.0, 0.0), 19.0},
						   {FVector3d(65.0, 0.5, 0.0), 1.0},   {FVector3d(0.0, 0.0, 50.0), 49.0},
						   {FVector3d(1.0, -2.0, 0.0), 500.0}, {FVector3d(1.0, 1.0, 1.0), -1.0}};
	TArray<int32> FromGrid, FromTree;
	TArray<double> SquaredDistances;
	// The point (65, 0.5, 0) shows why a search by centroid alone is not enough. The sliver's
	// centroid is at X = 56.7, more than 8 cm away, yet the sliver itself passes within half a
	// centimetre, inside the radius of 1. For the negative radius the two searches simply have to
	// agree.
	for (const FCase& Case : Cases)
	{
		// Grid results are appended by the callback and must be cleared for each case. The tree's
		// list is neither cleared nor sorted here, so the comparison relies on the tree query
		// replacing its contents and giving ascending indices.
		FromGrid.Reset();
		SquaredDistances.Reset();
		Grid.ForEachTriangleWithinDistance(Fixture.Mesh, Case.Point, Case.Radius,
										   [&](int32 Triangle, double SquaredDistance)
										   {
											   FromGrid.Add(Triangle);
											   SquaredDistances.Add(SquaredDistance);
										   });
		Fixture.Tree.FindTrianglesWithinDistance(Case.Point, Case.Radius, FromTree);
		ASSERT_EQ(SquaredDistances.Num(), FromGrid.Num());
		// Distances are matched to triangles by position, so this has to happen before FromGrid is
		// sorted.
		for (int32 Index = 0; Index < FromGrid.Num(); ++Index)
			EXPECT_EQ(FMath::Sqrt(SquaredDistances[Index]), Fixture.DistanceTo(FromGrid[Index], Case.Point));
		FromGrid.Sort();
		EXPECT_EQ(FromGrid, FromTree) << "radius " << Case.Radius << " at " << *Case.Point.ToString();
	}
	// The longest edge has to take in the sliver, or a search by centroid could pass it over when
	// just its far end is near the point.
	EXPECT_GT(Grid.MaxLongestEdge, 40.0) << "the sliver is 50 cm long";
}

// A grid covers the mesh it was built from and no mesh whose triangle count or source ids differ, the count the same
// or not: grid stamps would paint the ids the grid holds.
TEST(FTWTriangleCentroidGrid, CoversOnlyAMeshWithItsTrianglesAndSourceIds)
{
	const FBrushStampFixture Shared = MakeBrushStampSoupFixture(true);
	FTWTriangleCentroidGrid Grid;
	Grid.Build(Shared.Mesh);
	struct FCase
	{
		const TCHAR* Label;
		TFunction<void(FTWMesh&)> Change;
		bool bCovered;
	};
	// The second case changes one value and no count: triangle 7 goes from id 3 to 1003, so
	// comparing array sizes would miss it.
	const FCase Cases[] = {
		{TEXT("the same mesh"), [](FTWMesh&) {}, true},
		{TEXT("one id changed"), [](FTWMesh& Mesh) { Mesh.SourceTriangleIds[7] += 1000; }, false},
		{TEXT("ids given up for the triangles' own"), [](FTWMesh& Mesh) { Mesh.SourceTriangleIds.Empty(); }, false},
		{TEXT("one id fewer"), [](FTWMesh& Mesh) { Mesh.SourceTriangleIds.Pop(); }, false},
		{TEXT("a triangle fewer"), [](FTWMesh& Mesh) { Mesh.Triangles.Pop(); }, false},
	};
	for (const FCase& Case : Cases)
	{
		// Each case changes its own copy, so the mesh the grid was built from stays as it was.
		FTWMesh Mesh = Shared.Mesh;
		Case.Change(Mesh);
		EXPECT_EQ(Grid.Covers(Mesh), Case.bCovered) << Case.Label;
	}
	const FBrushStampFixture Own = MakeBrushStampSoupFixture(false);
	Grid.Build(Own.Mesh);
	EXPECT_TRUE(Grid.Covers(Own.Mesh));
	FTWMesh Given = Own.Mesh;
	// Without source ids a triangle goes by its index. Giving out Index + 1 moves each id by one,
	// so triangle 0 is now 1 and none matches what the grid took.
	for (int32 Index = 0; Index < Given.Triangles.Num(); ++Index)
		Given.SourceTriangleIds.Add(Index + 1);
	EXPECT_FALSE(Grid.Covers(Given)) << "ids given where the grid took the triangles' own";
}

// A stroke on a mesh whose source ids changed after its grid was built paints the mesh's ids, not the grid's.
TEST(FTWTriangleCentroidGrid, AStrokeDoesNotPaintTheIdsOfAGridBuiltBeforeTheIdsChanged)
{
	FBrushStampFixture Fixture = MakeBrushStampSoupFixture(true);
	FTWTriangleCentroidGrid Grid;
	Grid.Build(Fixture.Mesh);
	// The old ids end at 550 and the new ones start at 1000. The ranges do not overlap, so an id
	// below 1000 in the stroke can have come just from the outdated grid.
	for (int32& Id : Fixture.Mesh.SourceTriangleIds)
		Id += 1000;
	const FTWStampResult Result = Fixture.Stamp(MakeBrushStampSettings(3.0, 0.8), 0.3, 0.2, false, false, &Grid);
	ASSERT_TRUE(Result.bHit);
	ASSERT_GT(Fixture.Stroke.Triangles.Num(), 0);
	for (const int32 Id : Fixture.Stroke.Triangles)
		EXPECT_GE(Id, 1000);
}

// With the whole-cell flag set, the grid may report a triangle without measuring it. It then
// passes a negative number whose size is an upper bound on the squared distance: -4 means at most
// 2 cm away. A value of 0 or more is the exact squared distance.
TEST(FTWTriangleCentroidGrid, WholeCellQueriesFindTheSameSetAndBoundWhatTheyLeaveUnmeasured)
{
	FBrushStampFixture Floor;
	AppendBrushStampGrid(Floor.Mesh, FVector3d(-10.0, -10.0, 0.0), 20, 1.0, true);
	Floor.Build();
	const FBrushStampFixture Soup = MakeBrushStampSoupFixture(false);
	const FBrushStampFixture* const Fixtures[] = {&Floor, &Soup};
	for (const FBrushStampFixture* Fixture : Fixtures)
	{
		FTWTriangleCentroidGrid Grid;
		Grid.Build(Fixture->Mesh);
		ASSERT_TRUE(Grid.Covers(Fixture->Mesh));
		const double Size = Grid.DenseCellSize;
		// A grid corner 4 cells along X and 5 along Y from the dense origin, so the radii below
		// can be set in whole cells.
		const FVector3d Corner = Grid.DenseOrigin + FVector3d(4.0 * Size, 5.0 * Size, 0.0);
		struct FCase
		{
			FVector3d Point;
			double Radius;
		};
		// On a cell corner and a cell border with radii that reach exactly to far cell corners (the cells there lie
		// within the radius only but for rounding), just past them and short of them; inside and off the mesh.
		const double ToFarCorner = FMath::Sqrt(9.0 + 4.0) * Size;
		// From a cell corner, the corner 3 cells across and 2 up is sqrt(13), about 3.606, cells
		// away. Scaling the radius by 1 plus or minus 1e-12 puts that corner just inside or just
		// outside, where rounding could wrongly take in a whole cell.
		const FCase Cases[] = {{Corner, 3.0 * Size},
							   {Corner, ToFarCorner},
							   {Corner, ToFarCorner * (1.0 + 1e-12)},
							   {Corner, ToFarCorner * (1.0 - 1e-12)},
							   {Corner + FVector3d(0.5 * Size, 0.0, 0.0), 2.5 * Size},
							   {FVector3d(0.3, 0.2, 0.0), 6.0},
							   {FVector3d(-12.0, 3.0, 1.0), 9.0},
							   {FVector3d(1.0, -2.0, 0.0), 500.0}};
		// Counted over all cases of a fixture. If it stayed at 0, no cell would have been taken
		// whole and the checks on the bound would have tested nothing.
		int32 Unmeasured = 0;
		for (const FCase& Case : Cases)
		{
			TArray<int32> Found, FromTree;
			Grid.ForEachTriangleWithinDistance(
				Fixture->Mesh, Case.Point, Case.Radius,
				[&](int32 Triangle, double SquaredDistance)
				{
					Found.Add(Triangle);
					const double Measured = FTWTriangleCentroidGrid::MeasureSquaredDistance(Fixture->Mesh, Triangle, Case.Point);
					if (SquaredDistance < 0.0)
					{
						++Unmeasured;
						EXPECT_LE(Measured, -SquaredDistance) << "triangle " << Triangle;
						// The bound must itself lie within the radius, since it is the sole ground
						// for reporting the triangle without measuring it.
						EXPECT_LE(-SquaredDistance, Case.Radius * Case.Radius) << "triangle " << Triangle;
					}
					else
					{
						EXPECT_EQ(SquaredDistance, Measured) << "triangle " << Triangle;
					}
				},
				true);
			// The walk in three bands of rows, joined in order, is the walk.
			TArray<int32> Banded;
			// Integer division gives bands that meet without gap or overlap. Seven rows split into
			// 0 to 2, 2 to 4 and 4 to 7, with the end left out; with fewer than three rows some
			// bands are empty.
			const int32 Rows = Grid.CountQueryRows(Case.Point, Case.Radius);
			for (int32 Band = 0; Band < 3; ++Band)
			{
				Grid.ForEachTriangleWithinDistance(
					Fixture->Mesh, Case.Point, Case.Radius, [&](int32 Triangle, double) { Banded.Add(Triangle); }, true,
					Rows * Band / 3, Rows * (Band + 1) / 3);
			}
			// This compares the order as well, so it must come before Found is sorted for the
			// comparison with the tree.
			EXPECT_EQ(Banded, Found) << "radius " << Case.Radius << " at " << *Case.Point.ToString();
			Fixture->Tree.FindTrianglesWithinDistance(Case.Point, Case.Radius, FromTree);
			Found.Sort();
			EXPECT_EQ(Found, FromTree) << "radius " << Case.Radius << " at " << *Case.Point.ToString();
		}
		EXPECT_GT(Unmeasured, 0);
	}
}

TEST(FTWTriangleCentroidGrid, CellFacingHoldsForEveryTriangleOfTheCellOrIsLeftUntold)
{
	// A flat floor, a ridge whose slopes rise 1 in 2 each way (cells on the ridge line hold both slopes), and the soup
	// (random triangles over the floor, and a degenerate one).
	FBrushStampFixture Floor, Ridge;
	AppendBrushStampGrid(Floor.Mesh, FVector3d(-10.0, -10.0, 0.0), 20, 1.0, true);
	AppendBrushStampGrid(Ridge.Mesh, FVector3d(-10.0, -10.0, 0.0), 20, 1.0, true);
	// Vertices at X = -10 and 10 rise to 5 and those at X = 0 stay at 0. Neither this mesh nor the
	// floor gets a tree, because the grid is built from the mesh alone.
	for (FVector3d& Vertex : Ridge.Mesh.Vertices)
		Vertex.Z = 0.5 * FMath::Abs(Vertex.X);
	const FBrushStampFixture Soup = MakeBrushStampSoupFixture(false);
	// A direction at this angle, about 26.6 degrees, runs along the slope on the positive X side,
	// so the dot with that slope's normal vanishes but for rounding. The other slope's dot is
	// about 0.8 in size, so its cells can still be told.
	const double SlopeEdgeOn = FMath::Atan(0.5);
	struct FCase
	{
		const TCHAR* Name;
		const FTWMesh* Mesh;
		FVector3d Direction;
		// Leaving a cell untold is allowed, so the per-triangle check alone would pass if no cell
		// were ever told. The lower bound rules that out, and the upper bound demands silence
		// where the facing is too close to call.
		int32 MinTold; // at least this many cells have their facing told
		int32 MaxTold; // at most this many
	};
	const int32 All = TNumericLimits<int32>::Max();
	// The floor cases enclose the margin. A direction whose dot with the floor's normal is about
	// 1e-4 in size must leave all cells untold, while one at about 1e-2 must still have at least
	// 100 told.
	const FCase Cases[] = {
		{TEXT("floor, down"), &Floor.Mesh, FVector3d(0.0, 0.0, -1.0), 100, All},
		{TEXT("floor, up, long direction"), &Floor.Mesh, FVector3d(0.0, 0.0, 25.0), 100, All},
		{TEXT("floor, edge-on"), &Floor.Mesh, FVector3d(1.0, 0.0, 0.0), 0, 0},
		{TEXT("floor, a ten-thousandth off edge-on"), &Floor.Mesh, FVector3d(1.0, 0.0, -1e-4), 0, 0},
		{TEXT("floor, a hundredth off edge-on"), &Floor.Mesh, FVector3d(1.0, 0.0, -1e-2), 100, All},
		{TEXT("ridge, down"), &Ridge.Mesh, FVector3d(0.0, 0.0, -1.0), 100, All},
		{TEXT("ridge, edge-on to the right slope"), &Ridge.Mesh,
		 FVector3d(FMath::Cos(SlopeEdgeOn), 0.0, FMath::Sin(SlopeEdgeOn)), 1, All},
		{TEXT("ridge, just past edge-on to the right slope"), &Ridge.Mesh,
		 FVector3d(FMath::Cos(SlopeEdgeOn + 1e-3), 0.0, FMath::Sin(SlopeEdgeOn + 1e-3)), 1, All},
		{TEXT("soup, down"), &Soup.Mesh, FVector3d(0.0, 0.0, -1.0), 1, All},
		{TEXT("soup, oblique"), &Soup.Mesh, FVector3d(0.3, -0.5, 0.8), 1, All},
		{TEXT("zero direction"), &Floor.Mesh, FVector3d::ZeroVector, 0, 0}};
	for (const FCase& Case : Cases)
	{
		FTWTriangleCentroidGrid Grid;
		Grid.Build(*Case.Mesh);
		const double Size = Case.Direction.Size();
		// GetCellFacing is given a unit vector, so the 25-long direction is scaled first. A zero
		// direction is passed on as zero and not divided by its own length.
		const FVector3d Unit = Size > 0.0 ? Case.Direction / Size : FVector3d::ZeroVector;
		int32 Told = 0;
		// DenseStarts has one entry more than there are cells. The triangles of a cell fill the
		// slots from its own start up to the next cell's start, and equal starts mean an empty
		// cell.
		for (int32 Cell = 0; Cell + 1 < Grid.DenseStarts.Num(); ++Cell)
		{
			if (Grid.DenseStarts[Cell] == Grid.DenseStarts[Cell + 1])
				continue;
			// A positive answer promises that all dots in the cell are above 0, a negative one
			// that all are below 0, and 0 promises nothing.
			const int32 Facing = Grid.GetCellFacing(Cell, Unit);
			if (Facing == 0)
				continue;
			++Told;
			for (int32 Slot = Grid.DenseStarts[Cell]; Slot < Grid.DenseStarts[Cell + 1]; ++Slot)
			{
				const int32 Triangle = Grid.DenseTriangles[Slot];
				const double Dot = TW::ComputeTriangleNormal(*Case.Mesh, Triangle).Dot(Unit);
				// Both comparisons are strict, so an edge-on triangle in a told cell fails the
				// test.
				EXPECT_TRUE(Facing > 0 ? Dot > 0.0 : Dot < 0.0)
					<< Case.Name << ": cell " << Cell << " told " << Facing << ", triangle " << Triangle << " dot " << Dot;
			}
		}
		EXPECT_GE(Told, Case.MinTold) << Case.Name;
		EXPECT_LE(Told, Case.MaxTold) << Case.Name;
	}
	// The soup's degenerate triangle leaves its cell untold whatever the direction.
	FTWTriangleCentroidGrid Grid;
	Grid.Build(Soup.Mesh);
	// The degenerate triangle is appended just before the sliver, which makes it the last but one.
	const int32 Degenerate = Soup.Mesh.Triangles.Num() - 2;
	for (int32 Cell = 0; Cell + 1 < Grid.DenseStarts.Num(); ++Cell)
		for (int32 Slot = Grid.DenseStarts[Cell]; Slot < Grid.DenseStarts[Cell + 1]; ++Slot)
			if (Grid.DenseTriangles[Slot] == Degenerate)
			{
				EXPECT_EQ(Grid.GetCellFacing(Cell, FVector3d(0.0, 0.0, -1.0)), 0);
				EXPECT_EQ(Grid.GetCellFacing(Cell, FVector3d(0.0, 0.0, 1.0)), 0);
			}
}

TEST(TWBrushStamp, StrokesThroughTheCentroidGridMatchStrokesThroughTheTree)
{
	struct FCase
	{
		const TCHAR* Name;
		bool bSharedIds;
		double Falloff;
		bool bConnectedOnly;
		bool bMirrorX;
		double Radius; // [cm] wide enough for whole cells under the brush
	};
	// The 3 cm cases work mostly by measuring single triangles, while the wide ones also take in
	// cells as a whole. Shared ids let two triangles contribute to one weight, which must come out
	// the same whichever search found them.
	const FCase Cases[] = {{TEXT("soft, connected"), false, 0.5, true, false, 3.0},
						   {TEXT("soft, mirrored, every triangle"), false, 0.7, false, true, 3.0},
						   {TEXT("hard, shared ids"), true, 0.0, true, true, 3.0},
						   {TEXT("soft, shared ids"), true, 1.0, false, false, 3.0},
						   {TEXT("wide soft, connected"), false, 0.5, true, false, 7.0},
						   {TEXT("wide soft, mirrored, shared ids"), true, 0.3, false, true, 6.0}};
	for (const FCase& Case : Cases)
	{
		// Both calls use the same random seed, so the two strokes run on equal meshes and any
		// difference comes from the search.
		FBrushStampFixture ByTree = MakeBrushStampSoupFixture(Case.bSharedIds);
		FBrushStampFixture ByGrid = MakeBrushStampSoupFixture(Case.bSharedIds);
		FTWTriangleCentroidGrid Grid;
		Grid.Build(ByGrid.Mesh);
		FTWBrushSettings Settings = MakeBrushStampSettings(Case.Radius, Case.Falloff);
		Settings.bConnectedOnly = Case.bConnectedOnly;
		Settings.bMirrorX = Case.bMirrorX;
		// Paint across, then erase back part of the way, so weights add up, saturate and fall back.
		for (int32 Step = 0; Step < 24; ++Step)
		{
			// Steps 0 to 15 paint from X = -7 to 5. Steps 16 to 23 erase from X = 6 back to -0.3
			// while Y keeps rising, so part of the paint is only partly erased and part is not
			// touched.
			const bool bErase = Step >= 16;
			const double X = bErase ? 6.0 - 0.9 * (Step - 16) : -7.0 + 0.8 * Step;
			const FVector3d Origin(X, 0.37 * Step - 3.0, 100.0), Down(0.0, 0.0, -1.0);
			const FTWStampResult A = TW::ApplyStrokeStamp(ByTree.Stroke, ByTree.Mesh, ByTree.Tree, ByTree.Neighbors, Settings,
														  Origin, Down, bErase, false);
			const FTWStampResult B = TW::ApplyStrokeStamp(ByGrid.Stroke, ByGrid.Mesh, ByGrid.Tree, ByGrid.Neighbors, Settings,
														  Origin, Down, bErase, false, &Grid);
			EXPECT_EQ(A.bChanged, B.bChanged) << Case.Name << " step " << Step;
		}
		EXPECT_GT(ByTree.Stroke.Weights.Num(), 20) << Case.Name;
		EXPECT_EQ(ByGrid.Selected(), ByTree.Selected()) << Case.Name;
		EXPECT_EQ(ByGrid.Stroke.Weights.Num(), ByTree.Stroke.Weights.Num()) << Case.Name;
		// The match is exact. A missing id reads as 0 and so differs from any weight above 0, and
		// the equal counts rule out extra entries on the grid side.
		for (const TPair<int32, float>& Weight : ByTree.Stroke.Weights)
			EXPECT_EQ(ByGrid.Stroke.Weights.FindRef(Weight.Key), Weight.Value) << Case.Name << " id " << Weight.Key;
		EXPECT_EQ(ByGrid.Stroke.Summary.Candidates, ByTree.Stroke.Summary.Candidates) << Case.Name;
		EXPECT_EQ(ByGrid.Stroke.Summary.Eligible, ByTree.Stroke.Summary.Eligible) << Case.Name;
		EXPECT_EQ(ByGrid.Stroke.Summary.LeftOutDisconnected, ByTree.Stroke.Summary.LeftOutDisconnected) << Case.Name;
		EXPECT_EQ(ByGrid.Stroke.Summary.LeftOutBackFacing, ByTree.Stroke.Summary.LeftOutBackFacing) << Case.Name;
	}
}

TEST(TWBrushStamp, AStrokeStateKeptBetweenStrokesPaintsAsANewOneDoes)
{
	// The same state paints one stroke after the other, each beside a new state: across meshes of the same and of
	// another id count, paint a stroke starts from (as after an undo), radius and mirror changes, a polygon pick in
	// the stroke, stamps through the tree between grid stamps and the changed ids taken away at its end.
	FBrushStampFixture Soup = MakeBrushStampSoupFixture(false);
	// The fixture comes already built, but its tree still holds the old vertex positions, so
	// moving the vertices calls for the second Build below.
	FBrushStampFixture Moved = MakeBrushStampSoupFixture(false);
	for (FVector3d& Vertex : Moved.Mesh.Vertices)
		Vertex += FVector3d(1.3, -0.7, 0.0);
	Moved.Build();
	FBrushStampFixture Shared = MakeBrushStampSoupFixture(true);
	struct FCase
	{
		const TCHAR* Name;
		FBrushStampFixture* Fixture;
		double Radius;
		bool bMirrorX;
		bool bStartPainted; // starts from the paint the last stroke left
		bool bPickMidway;
		bool bTakeChangedIds;
		bool bTreeMidway = false; // a few stamps of the stroke leave the grid out
	};
	const FCase Cases[] = {{TEXT("first stroke"), &Soup, 3.0, false, false, false, true},
						   {TEXT("again from its paint, mirrored"), &Soup, 3.0, true, true, false, false},
						   {TEXT("wider, picked midway"), &Soup, 6.0, false, true, true, true},
						   {TEXT("a moved mesh of the same id count"), &Moved, 4.0, true, false, false, true},
						   {TEXT("shared ids, from paint of another mesh"), &Shared, 3.0, true, true, true, false},
						   {TEXT("through the tree midway, mirrored"), &Shared, 4.0, true, true, false, true, true},
						   {TEXT("back on the first mesh"), &Soup, 2.0, false, false, false, true}};
	// Declared outside the loop, so whatever one stroke leaves behind in it is there when the next
	// begins. That leftover state is what the test compares against new ones.
	FTWPaintStrokeState Kept;
	TMap<int32, float> LastWeights;
	TSet<int32> LastSelection;
	for (const FCase& Case : Cases)
	{
		FBrushStampFixture& Fixture = *Case.Fixture;
		FTWTriangleCentroidGrid Grid;
		Grid.Build(Fixture.Mesh);
		// The start paint is filtered by this count, so a count of 0 would drop all of it and the
		// cases that start painted would test nothing.
		ASSERT_GT(Grid.DenseIdCount, 0) << Case.Name;
		// Beside them, a state that paints every stamp through the tree: the grid stamps must paint what it paints.
		FTWPaintStrokeState Fresh, TreeOnly;
		// The kept state is cleared but not replaced. The other two are newly made for each case
		// and need no reset.
		Kept.ResetStroke();
		for (FTWPaintStrokeState* Stroke : {&Kept, &Fresh, &TreeOnly})
		{
			if (Case.bStartPainted)
			{
				// Ids past the mesh's count leave the stroke on the tree.
				for (const TPair<int32, float>& Weight : LastWeights)
					if (Weight.Key < Grid.DenseIdCount)
						Stroke->Weights.Add(Weight.Key, Weight.Value);
				for (const int32 Id : LastSelection)
					if (Id < Grid.DenseIdCount)
						Stroke->Triangles.Add(Id);
			}
			// Called once the start paint is in place, so all three states begin their logs from
			// the same point.
			Stroke->StartChangeLog();
		}
		FTWBrushSettings Settings = MakeBrushStampSettings(Case.Radius, 0.6);
		Settings.bMirrorX = Case.bMirrorX;
		for (int32 Step = 0; Step < 12; ++Step)
		{
			const bool bErase = Step >= 8;
			// Steps 0 to 7 paint from X = -6 to 1.7. Steps 8 to 11 erase from -3 to -6, back over
			// the side where the stroke began.
			const FVector3d Origin(bErase ? 5.0 - Step : -6.0 + 1.1 * Step, 0.4 * Step - 2.0, 100.0), Down(0.0, 0.0, -1.0);
			for (FTWPaintStrokeState* Stroke : {&Kept, &Fresh, &TreeOnly})
			{
				// The pick changes the paint by a route other than a stamp. The grid stamps after
				// it must build on the picked triangles and not on weights remembered from before.
				if (Case.bPickMidway && Step == 5)
				{
					TW::ApplyPickedTrianglesToStroke(Fixture.Mesh, {3, 40, 41, 300}, false, *Stroke);
					Stroke->StartChangeLog();
				}
				// In the case that asks for it, steps 4, 5 and 6 go through the tree, with grid
				// stamps both before and after. The third state never gets the grid.
				const bool bTree = Stroke == &TreeOnly || (Case.bTreeMidway && Step >= 4 && Step < 7);
				(void)TW::ApplyStrokeStamp(*Stroke, Fixture.Mesh, Fixture.Tree, Fixture.Neighbors, Settings, Origin, Down, bErase,
										   false, bTree ? nullptr : &Grid);
			}
		}
		EXPECT_GT(Kept.Weights.Num(), 10) << Case.Name;
		TArray<int32> KeptIds, FreshIds;
		TArray<float> KeptWeights, FreshWeights;
		// Keys and values are compared as arrays, so a map with equal entries in another order
		// fails.
		Kept.Weights.GenerateKeyArray(KeptIds);
		Kept.Weights.GenerateValueArray(KeptWeights);
		Fresh.Weights.GenerateKeyArray(FreshIds);
		Fresh.Weights.GenerateValueArray(FreshWeights);
		EXPECT_EQ(KeptIds, FreshIds) << Case.Name << ": weights in the same order";
		EXPECT_EQ(KeptWeights, FreshWeights) << Case.Name;
		EXPECT_EQ(Kept.Triangles.Array(), Fresh.Triangles.Array()) << Case.Name;
		EXPECT_EQ(Kept.ChangedIds, Fresh.ChangedIds) << Case.Name;
		EXPECT_EQ(Kept.OverlayChangedIds, Fresh.OverlayChangedIds) << Case.Name;
		EXPECT_EQ(Kept.Summary.Candidates, Fresh.Summary.Candidates) << Case.Name;
		EXPECT_EQ(Kept.Summary.Eligible, Fresh.Summary.Eligible) << Case.Name;
		// The per-id arrays are compared as well, since an entry left over from an earlier stroke
		// could stay hidden in the weights now and show up in a later stamp.
		EXPECT_EQ(Kept.bIdWeightsCurrent, Fresh.bIdWeightsCurrent) << Case.Name;
		EXPECT_EQ(Kept.IdWeights, Fresh.IdWeights) << Case.Name;
		EXPECT_EQ(Kept.IdSelected, Fresh.IdSelected) << Case.Name;
		EXPECT_EQ(Kept.IdListedChanged, Fresh.IdListedChanged) << Case.Name;
		// The tree finds triangles in another order than the grid, so here the contents must match
		// but not their order.
		EXPECT_TRUE(Kept.Weights.OrderIndependentCompareEqual(TreeOnly.Weights)) << Case.Name << ": the tree's weights";
		// Equal counts together with inclusion make the two selections the same set.
		EXPECT_EQ(Kept.Triangles.Num(), TreeOnly.Triangles.Num()) << Case.Name;
		EXPECT_TRUE(Kept.Triangles.Includes(TreeOnly.Triangles)) << Case.Name << ": the tree's selection";
		// Copied now, because the next round resets the kept state before a case can start from
		// this paint.
		LastWeights = Kept.Weights;
		LastSelection = Kept.Triangles;
		if (Case.bTakeChangedIds)
		{
			// As the end of a stroke takes them.
			const TArray<int32> Taken = MoveTemp(Kept.ChangedIds);
			EXPECT_FALSE(Taken.IsEmpty()) << Case.Name;
		}
	}
}

TEST(TWBrushStamp, StampsThroughTheTreeBetweenGridStampsAddUpAsStampsThroughTheTreeAlone)
{
	// Soft stamps on one spot, so every weight is the sum of what each stamp gave: through the grid, then the tree,
	// then the grid again, against the tree for all three.
	const FBrushStampFixture Fixture = MakeBrushStampSoupFixture(false);
	FTWTriangleCentroidGrid Grid;
	Grid.Build(Fixture.Mesh);
	// At falloff 0.6 full weight ends at 1.6 cm and the soft ring reaches out to 4 cm. A triangle
	// that gets 0.2 per stamp ends at 0.6 and is selected; if the stamp in the middle were lost it
	// would stay at 0.4 and not be selected.
	const FTWBrushSettings Settings = MakeBrushStampSettings(4.0, 0.6);
	const FVector3d Origin(-6.0, -2.0, 100.0), Down(0.0, 0.0, -1.0);
	FTWPaintStrokeState Mixed, TreeOnly;
	// Null stands for a stamp through the tree. The last grid stamp has to take up what the tree
	// stamp added, not carry on from the weights of the first.
	const FTWTriangleCentroidGrid* const StampGrids[] = {&Grid, nullptr, &Grid};
	for (const FTWTriangleCentroidGrid* StampGrid : StampGrids)
	{
		ASSERT_TRUE(TW::ApplyStrokeStamp(Mixed, Fixture.Mesh, Fixture.Tree, Fixture.Neighbors, Settings, Origin, Down, false,
										 false, StampGrid)
						.bHit);
		ASSERT_TRUE(TW::ApplyStrokeStamp(TreeOnly, Fixture.Mesh, Fixture.Tree, Fixture.Neighbors, Settings, Origin, Down,
										 false, false, nullptr)
						.bHit);
	}
	ASSERT_GT(TreeOnly.Weights.Num(), 10);
	EXPECT_TRUE(Mixed.Weights.OrderIndependentCompareEqual(TreeOnly.Weights));
	EXPECT_EQ(Mixed.Triangles.Num(), TreeOnly.Triangles.Num());
	EXPECT_TRUE(Mixed.Triangles.Includes(TreeOnly.Triangles));
}

TEST(TWPaintStroke, UnchangedStrokeTextsFollowTheirOrder)
{
	// The arguments follow the order in which the reasons are looked at, so a row in the table
	// reads as a path through the choices.
	auto Summary = [](int32 Hits, int32 Candidates, int32 Disconnected, int32 BackFacing, int32 Eligible)
	{
		FTWStrokeSummary Result;
		Result.Hits = Hits;
		Result.Candidates = Candidates;
		Result.LeftOutDisconnected = Disconnected;
		Result.LeftOutBackFacing = BackFacing;
		Result.Eligible = Eligible;
		return Result;
	};
	struct FCase
	{
		FTWStrokeSummary Summary;
		int32 Stamps;
		bool bErase;
		const TCHAR* Expected;
	};
	// The rows walk through the order of the checks: no stamps give no text, then no hit, then
	// nothing within the radius. If some triangles were eligible, the text depends on painting or
	// erasing. If none was, the filter that left out more is named; at 3 against 3 it is Front
	// Faces Only, and with both at 0 there is no text.
	const FCase Cases[] = {
		{Summary(0, 0, 0, 0, 0), 0, false, TEXT("")},
		{Summary(0, 0, 0, 0, 0), 3, false, TEXT("The stroke did not touch the mesh: no triangle was under the brush cursor.")},
		{Summary(2, 0, 0, 0, 0), 3, false,
		 TEXT("The stroke changed nothing: no triangle was within the brush radius. Increase Brush Radius.")},
		{Summary(2, 5, 0, 0, 5), 3, true, TEXT("The stroke changed nothing: the triangles under the brush were not painted.")},
		{Summary(2, 5, 0, 0, 5), 3, false,
		 TEXT("The stroke changed nothing: the triangles under the brush are already painted, or their soft weight is "
			  "still below half. Paint again, or lower Falloff.")},
		{Summary(2, 5, 0, 0, 0), 3, false, TEXT("")},
		{Summary(2, 5, 1, 0, 0), 3, false,
		 TEXT("The stroke changed nothing: Connected Only left out 1 triangle under the brush that are not connected to "
			  "the triangle under the cursor. Turn Connected Only off to paint across separate parts.")},
		{Summary(2, 5, 3, 3, 0), 3, false,
		 TEXT("The stroke changed nothing: Front Faces Only left out 3 triangles under the brush that face away from the "
			  "view. Turn Front Faces Only off, or paint from the other side.")},
	};
	for (const FCase& Case : Cases)
		EXPECT_STREQ(*TW::DescribeUnchangedStroke(Case.Summary, Case.Stamps, Case.bErase).ToString(), Case.Expected);
}

TEST(TWPaintStroke, PolygonsLiveFitsAndProfilesFollowTheirRules)
{
	const TArray<FVector2D> Square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
	// The path crosses itself at (5, 5) and encloses a left and a right triangle, leaving the
	// areas above and below the crossing outside.
	const TArray<FVector2D> Bow = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
	EXPECT_TRUE(FTWScreenPolygonIndex(Square).IsInside(FVector2D(5, 5)));
	EXPECT_FALSE(FTWScreenPolygonIndex(Square).IsInside(FVector2D(15, 5)));
	// Going right from (8, 5), the outline is crossed once, at X = 10, and an odd count means
	// inside. From (5, 8) it is crossed at X = 8 and X = 10, and an even count means outside.
	EXPECT_TRUE(FTWScreenPolygonIndex(Bow).IsInside(FVector2D(8, 5)));
	EXPECT_FALSE(FTWScreenPolygonIndex(Bow).IsInside(FVector2D(5, 8))) << "even-odd: the bow tie's crossing splits it";
	// Two points enclose no area, so even a point on the segment between them is not inside.
	EXPECT_FALSE(FTWScreenPolygonIndex(TArray<FVector2D>{{0, 0}, {10, 10}}).IsInside(FVector2D(5, 5)));

	// The three results fit the later of the first time and the second plus 0.03: 4.99 + 0.03
	// gives 5.02, while 0.03 and 4.03 have already passed by 5.0.
	EXPECT_DOUBLE_EQ(TW::GetLiveFitDueTime(5.0, 0.0), 5.0);
	EXPECT_DOUBLE_EQ(TW::GetLiveFitDueTime(5.0, 4.99), 5.02);
	EXPECT_DOUBLE_EQ(TW::GetLiveFitDueTime(5.0, 4.0), 5.0);

	TArray<double> Samples = {30.0, 10.0, 20.0};
	// The samples are given out of order on purpose. Of three, the median is the second smallest,
	// 20, and the 95th percentile is the third, as 0.95 * 3 = 2.85 rounds up to 3. Their sum of 60
	// ms gives 0.06 seconds.
	const FTWStrokeProfile Profile = TW::MakeStrokeProfile(Samples);
	EXPECT_TRUE(Profile.bValid);
	EXPECT_EQ(Profile.FrameSamples, 3);
	EXPECT_DOUBLE_EQ(Profile.MinMs, 10.0);
	EXPECT_DOUBLE_EQ(Profile.MeanMs, 20.0);
	EXPECT_DOUBLE_EQ(Profile.P50Ms, 20.0);
	EXPECT_DOUBLE_EQ(Profile.P95Ms, 30.0);
	EXPECT_DOUBLE_EQ(Profile.MaxMs, 30.0);
	EXPECT_DOUBLE_EQ(Profile.SampleSeconds, 0.06);
	TArray<double> None;
	// With no samples the figures must come out as 0 and not from a division by the count or a
	// read of the empty array.
	const FTWStrokeProfile Empty = TW::MakeStrokeProfile(None);
	EXPECT_EQ(Empty.FrameSamples, 0);
	EXPECT_EQ(Empty.MaxMs, 0.0);
	const TArray<double> Twenty = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
	// The rank is the fraction times the count, rounded up and counted from 1: 0.95 * 20 gives the
	// 19th value.
	EXPECT_EQ(TW::GetSortedPercentile(Twenty, 20, 0.95), 19.0);
	// The count limits the search to the front of the array. With 2 of the 20 values in use, one
	// half gives rank 1, and the other 18 are ignored.
	EXPECT_EQ(TW::GetSortedPercentile(Twenty, 2, 0.5), 1.0);

	const TArray<FVector3d> One = {FVector3d(0, 0, -2)};
	const TArray<FVector3d> Two = {FVector3d(1, 0, 0), FVector3d(0, 0, 1e-5)};
	// A single direction serves any sample index, here 3, and comes back with unit length. In the
	// longer list index 1 picks a vector of length 0.00001, too short to normalize, and the result
	// is zero.
	EXPECT_EQ(TW::GetStrokeRayDirection(One, 3), FVector3d(0, 0, -1));
	EXPECT_EQ(TW::GetStrokeRayDirection(Two, 1), FVector3d::ZeroVector);
}
