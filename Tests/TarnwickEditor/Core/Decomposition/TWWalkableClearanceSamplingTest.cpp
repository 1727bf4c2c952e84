/*
 * Checks how FTWWalkableClearance::Sample stacks sample points in columns above the walkable
 * triangles of small meshes, and how TW::CheckShapesAgainstWalkableClearance refuses shapes that
 * reach into that space. MakeProtected supplies the settings that switch sampling on; without them
 * Sample succeeds with an empty record. Sample refills the record on each call, so a test can
 * reuse one. Points and Radii share an index, while Order and SortedX describe the same points by
 * ascending X.
 */
#include "Core/Queries/TWWalkableClearance.h"

#include "Authoring/TWDecompositionSettings.h"
#include "Core/Decomposition/TWGenerationTestMeshes.h"
#include "TWCancellationToken.h"

#include <gtest/gtest.h>

#include <limits>

using namespace TWGenerationTest;

namespace
{
FTWDecompositionSettings MakeProtected()
{
	FTWDecompositionSettings Settings;
	Settings.bProtectWalkableClearance = true;
	return Settings;
}

// An upward-facing open square of two triangles, Size wide, at the origin.
FTWMesh MakeOpenSquare(double Size = 10.0)
{
	return MakeSquareGrid(1, Size);
}

// Heights are merged by exact equality. This works because the floors used with it are flat at Z
// 0, so all points of one level hold the very same double; a sloped floor would give many separate
// heights.
TArray<double> DistinctHeights(const FTWWalkableClearance& Clearance)
{
	TArray<double> Heights;
	for (const FVector3d& Point : Clearance.Points)
	{
		Heights.AddUnique(Point.Z);
	}
	Heights.Sort();
	return Heights;
}
} // namespace

// The record and the error text start out stale, and the mesh has a triangle but no vertices.
// Success therefore shows that the default settings skip the mesh, while the old points, MaxRadius
// and error are still cleared. The second call passes the same mesh with protection on and must
// reject it.
TEST(FTWWalkableClearanceSample, WithoutProtectionTheRecordIsEmptyAndTheMeshUnread)
{
	FTWWalkableClearance Clearance;
	Clearance.Points.Add(FVector3d(1, 2, 3));
	Clearance.MaxRadius = 4.0;
	FString Error = TEXT("stale");
	FTWMesh Invalid;
	Invalid.Triangles.Add(FIntVector3(0, 1, 2));
	EXPECT_TRUE(Clearance.Sample(Invalid, FTWDecompositionSettings(), FTWCancellationToken(), Error));
	EXPECT_TRUE(Clearance.IsEmpty() && Error.IsEmpty());
	EXPECT_EQ(Clearance.MaxRadius, 0.0);
	EXPECT_FALSE(Clearance.Sample(Invalid, MakeProtected(), FTWCancellationToken(), Error));
	EXPECT_EQ(Error, TEXT("Mesh has no vertices or triangles."));
}

TEST(FTWWalkableClearanceSample, SettingsOutsideTheirRangesAreRefused)
{
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	struct FCase
	{
		const char* Name;
		// A plain function pointer is enough because the lambdas capture nothing. The value
		// travels as a double, which holds the integer sample counts exactly.
		void (*Change)(FTWDecompositionSettings&, double);
		double Value;
		bool bAccepted;
	};
	// Neighbouring cases pin down the limits: 64 and 262144 samples are in range, one step further
	// is not, and a slope must stay below 90. NaN needs its own case because its comparisons are
	// false, so a check that only asks "below 0 or at least 90" would let it pass. A height of
	// 0.25 is refused because it must exceed the tolerance, not equal it.
	const FCase Cases[] = {
		{"63 samples", [](FTWDecompositionSettings& S, double V) { S.WalkableMaxSamples = int32(V); }, 63, false},
		{"64 samples", [](FTWDecompositionSettings& S, double V) { S.WalkableMaxSamples = int32(V); }, 64, true},
		{"262144 samples", [](FTWDecompositionSettings& S, double V) { S.WalkableMaxSamples = int32(V); }, 262144, true},
		{"262145 samples", [](FTWDecompositionSettings& S, double V) { S.WalkableMaxSamples = int32(V); }, 262145, false},
		{"slope 90", [](FTWDecompositionSettings& S, double V) { S.WalkableSlopeDegrees = V; }, 90.0, false},
		{"slope 89.9", [](FTWDecompositionSettings& S, double V) { S.WalkableSlopeDegrees = V; }, 89.9, true},
		{"negative slope", [](FTWDecompositionSettings& S, double V) { S.WalkableSlopeDegrees = V; }, -1.0, false},
		{"NaN slope", [](FTWDecompositionSettings& S, double V) { S.WalkableSlopeDegrees = V; }, NaN, false},
		{"height equal to tolerance", [](FTWDecompositionSettings& S, double V) { S.WalkableClearanceHeight = V; }, 0.25, false},
		{"zero tolerance", [](FTWDecompositionSettings& S, double V) { S.WalkableClearanceTolerance = V; }, 0.0, false},
		{"zero radius", [](FTWDecompositionSettings& S, double V) { S.NegativeSpaceRadius = V; }, 0.0, false},
		{"infinite radius", [](FTWDecompositionSettings& S, double V) { S.NegativeSpaceRadius = V; },
		 std::numeric_limits<double>::infinity(), false},
	};
	const FTWMesh Mesh = MakeOpenSquare();
	for (const FCase& Case : Cases)
	{
		// Each case starts from fresh settings, so exactly one value differs from the accepted
		// defaults.
		FTWDecompositionSettings Settings = MakeProtected();
		Case.Change(Settings, Case.Value);
		FTWWalkableClearance Clearance;
		FString Error;
		EXPECT_EQ(Clearance.Sample(Mesh, Settings, FTWCancellationToken(), Error), Case.bAccepted) << Case.Name;
		EXPECT_EQ(Error, Case.bAccepted ? FString() : FString(TEXT("Invalid walkable-clearance settings."))) << Case.Name;
	}
}

TEST(FTWWalkableClearanceSample, OpenUpwardSquareKeepsEveryCandidateAtTheDefaultHeights)
{
	FTWWalkableClearance Clearance;
	FString Error;
	ASSERT_TRUE(Clearance.Sample(MakeOpenSquare(), MakeProtected(), FTWCancellationToken(), Error)) << *Error;
	ASSERT_EQ(Clearance.Points.Num(), 128) << "16 heights x 4 points x 2 triangles";
	// The column has 1 + 14 + 1 = 16 levels: 0.5, then steps of 10 from 5.25 up to 5.25 + 130 =
	// 135.25, and last the clearance height of 180.
	TArray<double> Expected = {0.5};
	for (int32 Step = 0; Step < 14; ++Step)
	{
		Expected.Add(5.25 + 10.0 * Step);
	}
	Expected.Add(180.0);
	EXPECT_EQ(DistinctHeights(Clearance), Expected);
	int32 Low = 0;
	for (int32 Index = 0; Index < Clearance.Points.Num(); ++Index)
	{
		// A sample's radius stays the tolerance of 0.25 short of the floor: at 0.5 that leaves 0.5
		// - 0.25 = 0.25, and at 5.25 it leaves the full 5.0.
		const bool bLow = Clearance.Points[Index].Z == 0.5;
		Low += bLow;
		EXPECT_DOUBLE_EQ(Clearance.Radii[Index], bLow ? 0.25 : 5.0) << Index;
	}
	EXPECT_EQ(Low, 8);
	EXPECT_EQ(Clearance.MaxRadius, 5.0);
	// Order lists point indices by ascending X, and SortedX holds the X values in that same
	// sequence. The 16 samples of a column share one X, so ties are common; breaking them by index
	// makes the order unique.
	ASSERT_EQ(Clearance.Order.Num(), 128);
	for (int32 Position = 1; Position < 128; ++Position)
	{
		const int32 A = Clearance.Order[Position - 1], B = Clearance.Order[Position];
		EXPECT_TRUE(Clearance.SortedX[Position - 1] < Clearance.SortedX[Position] ||
					(Clearance.SortedX[Position - 1] == Clearance.SortedX[Position] && A < B))
			<< "equal X keeps ascending index order at " << Position;
		EXPECT_EQ(Clearance.SortedX[Position], Clearance.Points[B].X);
	}
}

TEST(FTWWalkableClearanceSample, LowClearanceHeightsGiveTwoOrOneProbe)
{
	struct FCase
	{
		double Height;
		TArray<double> Heights;
	};
	// A height of 1.0 has room for the level at 0.5 and for the height itself, but not for 5.25. A
	// height of 0.4 lies below 0.5, so it is the only probe left.
	const FCase Cases[] = {{1.0, {0.5, 1.0}}, {0.4, {0.4}}};
	for (const FCase& Case : Cases)
	{
		FTWDecompositionSettings Settings = MakeProtected();
		Settings.WalkableClearanceHeight = Case.Height;
		FTWWalkableClearance Clearance;
		FString Error;
		ASSERT_TRUE(Clearance.Sample(MakeOpenSquare(), Settings, FTWCancellationToken(), Error)) << *Error;
		EXPECT_EQ(DistinctHeights(Clearance), Case.Heights) << Case.Height;
	}
}

// The floor lies at Z 0 and the slab fills 100 to 110. Floor levels run 5.25, 15.25 and so on, so
// 95.25 is the last one below the slab and 105.25 would fall inside it. The slab's top is walkable
// too, which is why samples above 110 are allowed.
TEST(FTWWalkableClearanceSample, ASlabAboveTheFloorCutsTheColumnsBelowIt)
{
	FTWMesh Mesh = MakeSquareGrid(1, 100.0);
	AppendMesh(Mesh, MakeBox(FVector3d(0, 0, 100), FVector3d(100, 100, 110)));
	FTWDecompositionSettings Settings = MakeProtected();
	Settings.WalkableMaxSamples = 262144;
	FTWWalkableClearance Clearance;
	FString Error;
	ASSERT_TRUE(Clearance.Sample(Mesh, Settings, FTWCancellationToken(), Error)) << *Error;
	double HighestFloorSample = 0.0;
	for (int32 Index = 0; Index < Clearance.Points.Num(); ++Index)
	{
		const double Z = Clearance.Points[Index].Z;
		EXPECT_FALSE(Z > 95.25 && Z < 110.0) << "no sample at or above 105.25 under the slab, none inside it";
		if (Z < 100.0)
		{
			HighestFloorSample = FMath::Max(HighestFloorSample, Z);
			// The radius must also keep the tolerance to the slab's underside: at 95.25 at most
			// 100 - 95.25 - 0.25 = 4.5 remains, less than the usual 5.0. The 1e-9 absorbs
			// rounding.
			EXPECT_LE(Clearance.Radii[Index], 100.0 - Z - 0.25 + 1e-9);
		}
	}
	EXPECT_EQ(HighestFloorSample, 95.25);
	EXPECT_GT(Clearance.Points.Num(), 0);
}

TEST(FTWWalkableClearanceSample, OnlyUpwardTrianglesWithinTheSlopeAreSampled)
{
	// A closed box: only its top faces up. A vertical wall and a downward face give nothing.
	FTWWalkableClearance Clearance;
	FString Error;
	FTWMesh Wall;
	Wall.Vertices = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
	// The third triangle is the second with its winding reversed, so the wall faces both ways, and
	// both normals are horizontal. Finding nothing walkable is not an error: Sample succeeds with
	// an empty record.
	Wall.Triangles = {FIntVector3(0, 1, 2), FIntVector3(0, 2, 3), FIntVector3(0, 3, 2)};
	ASSERT_TRUE(Clearance.Sample(Wall, MakeProtected(), FTWCancellationToken(), Error));
	EXPECT_TRUE(Clearance.IsEmpty());
	EXPECT_EQ(Clearance.MaxRadius, 0.0);

	// Slope 0 still takes an exactly flat triangle: the limit itself counts as walkable.
	FTWDecompositionSettings Flat = MakeProtected();
	Flat.WalkableSlopeDegrees = 0.0;
	FTWMesh Unit;
	Unit.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
	Unit.Triangles = {FIntVector3(0, 1, 2)};
	ASSERT_TRUE(Clearance.Sample(Unit, Flat, FTWCancellationToken(), Error));
	EXPECT_FALSE(Clearance.IsEmpty());

	ASSERT_TRUE(
		Clearance.Sample(MakeBox(FVector3d(0, 0, 0), FVector3d(10, 10, 10)), MakeProtected(), FTWCancellationToken(), Error));
	// The record just held samples of the flat triangle at Z 0, the lowest of them under 10, so
	// this loop also shows that the new call replaced them.
	for (const FVector3d& Point : Clearance.Points)
	{
		EXPECT_GT(Point.Z, 10.0) << "samples stand on the top face only";
	}
	EXPECT_FALSE(Clearance.IsEmpty());
}

// The same mesh and settings succeed in other tests, so the failure here can only come from the
// token.
TEST(FTWWalkableClearanceSample, ACancelledTokenStopsSampling)
{
	FTWCancellationToken Token;
	Token.Cancel();
	FTWWalkableClearance Clearance;
	FString Error;
	EXPECT_FALSE(Clearance.Sample(MakeOpenSquare(), MakeProtected(), Token, Error));
	EXPECT_EQ(Error, TEXT("Walkable clearance cancelled."));
}

// The check takes the mesh and samples it itself. The upper sphere spans Z 15 to 25 and so holds
// the sample point at 15.25; its copy spans -25 to -15, under the floor, where no samples stand.
// An empty shape list passes, and one intruding shape fails the list even when it comes second.
TEST(TWWalkableClearance, ShapesAreCheckedAgainstFreshSamplesOfTheMesh)
{
	const FTWMesh Floor = MakeOpenSquare(100.0);
	FTWShape Above;
	Above.Type = ETWHullType::Sphere;
	Above.Radius = 5.0;
	// Above the centroid of the first triangle, where a column of samples stands.
	Above.Transform.SetTranslation(FVector3d(200.0 / 3.0, 100.0 / 3.0, 20));
	FTWShape Below = Above;
	Below.Transform.SetTranslation(FVector3d(200.0 / 3.0, 100.0 / 3.0, -20));
	FString Error;
	EXPECT_TRUE(TW::CheckShapesAgainstWalkableClearance(Floor, {}, MakeProtected(), FTWCancellationToken(), Error));
	EXPECT_TRUE(TW::CheckShapesAgainstWalkableClearance(Floor, {Below}, MakeProtected(), FTWCancellationToken(), Error));
	EXPECT_FALSE(TW::CheckShapesAgainstWalkableClearance(Floor, {Below, Above}, MakeProtected(), FTWCancellationToken(), Error));
	EXPECT_TRUE(Error.StartsWith(TEXT("Collision intrudes "))) << *Error;
}
