#include "Core/Decomposition/TWSurfaceClosing.h"

#include "Core/Decomposition/TWBoundaryLoopCapping.h"
#include "Core/Decomposition/TWGenerationTestMeshes.h"
#include "Core/Geometry/TWMeshComponents.h"
#include "Core/Mesh/TWMeshSpatialTrees.h"
#include "Core/Decomposition/TWWindingCache.h"
#include "Core/Mesh/TWMeshFixtures.h"
#include "TWCancellationToken.h"

#include <gtest/gtest.h>

#include <random>

using namespace TWGenerationTest;

namespace
{
// Every component of the mesh is a closed shell that encloses volume and faces out.
void ExpectClosedSolid(const FTWMesh& Mesh, const char* Name)
{
	FTWMesh Copy = Mesh;
	FTWMeshComponents Components;
	ASSERT_TRUE(TW::FindMeshComponents(Copy, &Components, nullptr));
	ASSERT_GT(Components.Closed.Num(), 0) << Name;
	for (int32 Index = 0; Index < Components.Closed.Num(); ++Index)
	{
		EXPECT_TRUE(Components.Closed[Index] && Components.EnclosesVolume[Index]) << Name << " component " << Index;
		EXPECT_FALSE(Components.Flipped[Index]) << Name << " component " << Index;
	}
	EXPECT_GT(SixSignedVolume(Mesh), 0.0) << Name;
}

FTWMesh Select(const FTWMesh& Mesh, const TArray<int32>& Triangles)
{
	FTWMesh Out;
	FString Error;
	EXPECT_TRUE(Mesh.ExtractTriangles(Triangles, Out, Error));
	return Out;
}

// A UV sphere of radius 10 with Rings x Segments quads.
FTWMesh MakeBall()
{
	FTWMesh Ball = TWQueryTest::MakeSphereMesh(FVector3d::ZeroVector, 10.0, 12, 16);
	return Ball;
}
} // namespace

TEST(TWSurfaceClosing, OpenPaintOnASolidBecomesAClosedSolidThatCoversIt)
{
	const FTWMesh Cube = MakeCube(FVector3d::ZeroVector, 20.0);
	const FTWMesh Ball = MakeBall();
	TArray<int32> UpperBall;
	for (int32 Triangle = 0; Triangle < Ball.Triangles.Num(); ++Triangle)
	{
		const FIntVector3& T = Ball.Triangles[Triangle];
		if (Ball.Vertices[T.X].Z + Ball.Vertices[T.Y].Z + Ball.Vertices[T.Z].Z > 0.0)
		{
			UpperBall.Add(Triangle);
		}
	}
	struct FCase
	{
		const char* Name;
		FTWMesh Source;
		TArray<int32> Paint;
		double MaxUncovered;
	};
	const FCase Cases[] = {
		{"open box (five faces of a cube)", Cube, {0, 1, 4, 5, 6, 7, 8, 9, 10, 11}, 0.02},
		{"upper half of a ball", Ball, UpperBall, 0.02},
		{"one face of a cube", Cube, {2, 3}, 0.02},
	};
	for (const FCase& Case : Cases)
	{
		FTWMesh Closed;
		double Uncovered = -1.0;
		FString Error;
		ASSERT_TRUE(
			TW::CloseOpenSurface(Case.Source, Select(Case.Source, Case.Paint), FTWCancellationToken(), Closed, Uncovered, Error))
			<< Case.Name;
		EXPECT_TRUE(Error.IsEmpty());
		EXPECT_LE(Uncovered, Case.MaxUncovered) << Case.Name;
		ExpectClosedSolid(Closed, Case.Name);
		EXPECT_DOUBLE_EQ(TW::FindUncoveredTriangles(Select(Case.Source, Case.Paint), Closed, 1e9, nullptr), 0.0);
	}
}

TEST(TWSurfaceClosing, PaintThatAlreadyEnclosesAVolumeIsMarchedAsItIs)
{
	const FTWMesh Cube = MakeCube(FVector3d::ZeroVector, 10.0);
	FTWMesh Capped = Cube;
	TW::CapBoundaryLoops(Capped);
	EXPECT_EQ(Capped.Triangles.Num(), Cube.Triangles.Num());
	FTWMesh Closed;
	double Uncovered = -1.0;
	FString Error;
	ASSERT_TRUE(TW::CloseOpenSurface(Cube, Cube, FTWCancellationToken(), Closed, Uncovered, Error));
	ExpectClosedSolid(Closed, "closed cube");
	FBox Bounds(ForceInit);
	for (const FVector3d& Vertex : Closed.Vertices)
	{
		Bounds += Vertex;
	}
	EXPECT_NEAR(Bounds.Max.X, 5.0, 0.2);
	EXPECT_NEAR(Bounds.Min.Z, -5.0, 0.2);
}

TEST(TWSurfaceClosing, PatchesTurnTowardsTheInsideOfTheReference)
{
	const FTWMesh Cube = MakeCube(FVector3d::ZeroVector, 10.0);
	const FTWMeshSpatialTrees Reference(Cube);
	// Face 2-3 of the cube: its triangles face out of the cube; the orientation turns them in.
	FTWMesh Patch = Select(Cube, {2, 3});
	const FVector3d Before = FVector3d::CrossProduct(Patch.Vertices[Patch.Triangles[0].Y] - Patch.Vertices[Patch.Triangles[0].X],
													 Patch.Vertices[Patch.Triangles[0].Z] - Patch.Vertices[Patch.Triangles[0].X]);
	ASSERT_TRUE(TW::OrientSurfacePatches(Reference, Patch, FTWCancellationToken()));
	const FVector3d After = FVector3d::CrossProduct(Patch.Vertices[Patch.Triangles[0].Y] - Patch.Vertices[Patch.Triangles[0].X],
													Patch.Vertices[Patch.Triangles[0].Z] - Patch.Vertices[Patch.Triangles[0].X]);
	EXPECT_LT(FVector3d::DotProduct(Before, After), 0.0);

	// Far from any reference the samples do not decide: an open bowl turns its area vectors towards its centroid.
	FTWMesh Bowl = TWMeshFixtures::MakeSphere(8, 12, true);
	for (FVector3d& Vertex : Bowl.Vertices)
	{
		Vertex += FVector3d(1000, 0, 0);
	}
	const FTWMesh Original = Bowl;
	ASSERT_TRUE(TW::OrientSurfacePatches(Reference, Bowl, FTWCancellationToken()));
	EXPECT_LT(SixSignedVolume(Bowl) * SixSignedVolume(Original), 0.0) << "the outward bowl was reversed";
}

TEST(TWSurfaceClosing, FailuresReportOnlyTheCleanupMessage)
{
	const FTWMesh Cube = MakeCube(FVector3d::ZeroVector, 10.0);
	FTWMesh Degenerate;
	Degenerate.Vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
	Degenerate.Triangles = {FIntVector3(0, 1, 2)};
	FTWMesh Closed;
	double Uncovered = 0.0;
	FString Error;
	EXPECT_FALSE(TW::CloseOpenSurface(Cube, Degenerate, FTWCancellationToken(), Closed, Uncovered, Error));
	EXPECT_EQ(Error, TEXT("Mesh cleanup removed every triangle."));
	EXPECT_EQ(Uncovered, 1.0);

	FTWCancellationToken Token;
	Token.Cancel();
	EXPECT_FALSE(TW::CloseOpenSurface(Cube, Select(Cube, {2, 3}), Token, Closed, Uncovered, Error));
	EXPECT_TRUE(Error.IsEmpty());
}

TEST(TWSurfaceClosing, UncoveredTrianglesAreThoseFarFromAndOutsideTheCandidate)
{
	const FTWMesh Grid = MakeSquareGrid(2, 10.0, 0.0);
	const FTWMesh Candidate = MakeBox(FVector3d(-1, -1, -1), FVector3d(5, 11, 1));
	TArray<int32> Listed;
	const double Fraction = TW::FindUncoveredTriangles(Grid, Candidate, 0.5, &Listed);
	EXPECT_DOUBLE_EQ(Fraction, 0.5);
	EXPECT_EQ(Listed, (TArray<int32>{2, 3, 6, 7}));
	EXPECT_EQ(TW::FindUncoveredTriangles(Grid, FTWMesh(), 0.5, &Listed), 1.0);
	EXPECT_EQ(Listed.Num(), 8);
}

TEST(TWSurfaceClosing, RepeatedFacesCountOnceInTheSpatialTrees)
{
	// A cube listed a thousand times on its own vertices, once more from other corners, and once on a second set of
	// vertices at the same places: the trees hold one cube, whose winding number is what one cube gives.
	const FTWMesh Cube = MakeCube(FVector3d::ZeroVector, 10.0);
	FTWMesh Repeated = Cube;
	for (int32 Copy = 0; Copy < 1000; ++Copy)
	{
		Repeated.Triangles.Append(Cube.Triangles);
	}
	for (const FIntVector3& T : Cube.Triangles)
	{
		Repeated.Triangles.Add(FIntVector3(T.Y, T.Z, T.X));
	}
	AppendMesh(Repeated, Cube);
	const FTWMeshSpatialTrees Single(Cube);
	const FTWMeshSpatialTrees Trees(Repeated);
	EXPECT_EQ(Trees.NumTriangles(), Cube.Triangles.Num());
	for (const FVector3d& Point : {FVector3d::ZeroVector, FVector3d(4.9, 0, 0), FVector3d(5.1, 1, 2), FVector3d(30, 0, 0)})
	{
		EXPECT_NEAR(Trees.FastWindingNumber(Point), Single.FastWindingNumber(Point), 1e-12) << *Point.ToString();
	}

	// The two sides of a double-sided sheet are two triangles each and cancel.
	FTWMesh Sheet = MakeSquareGrid(2, 10.0);
	const int32 OneSide = Sheet.Triangles.Num();
	for (int32 Triangle = 0; Triangle < OneSide; ++Triangle)
	{
		const FIntVector3 T = Sheet.Triangles[Triangle];
		Sheet.Triangles.Add(FIntVector3(T.X, T.Z, T.Y));
	}
	const FTWMeshSpatialTrees SheetTrees(Sheet);
	EXPECT_EQ(SheetTrees.NumTriangles(), 2 * OneSide);
	EXPECT_NEAR(SheetTrees.FastWindingNumber(FVector3d(1, 1, 0.01)), 0.0, 1e-9);
}

TEST(TWSurfaceClosing, SpecksFarSmallerThanACellEndWithoutACandidate)
{
	// Disconnected 0.01 cm triangles scattered through a 100 cm box enclose nothing; the closing ends without a
	// candidate and without an error, so generation fits one convex to them.
	std::mt19937 Random(7);
	std::uniform_real_distribution<double> Place(0.0, 100.0);
	FTWMesh Specks;
	for (int32 Index = 0; Index < 400; ++Index)
	{
		const FVector3d At(Place(Random), Place(Random), Place(Random));
		Specks.Vertices.Append({At, At + FVector3d(0.01, 0, 0), At + FVector3d(0, 0.01, 0)});
		Specks.Triangles.Emplace(3 * Index, 3 * Index + 1, 3 * Index + 2);
	}
	FTWMesh Closed;
	double Uncovered = 0.0;
	FString Error;
	EXPECT_FALSE(TW::CloseOpenSurface(Specks, Specks, FTWCancellationToken(), Closed, Uncovered, Error));
	EXPECT_TRUE(Error.IsEmpty()) << *Error;
	EXPECT_EQ(Uncovered, 1.0);
}

TEST(TWSurfaceClosing, ClosingFieldReadsAndFillsTheWindingCache)
{
	const FTWMesh Ball = MakeBall();
	const FTWMeshSpatialTrees BallTrees(Ball);
	FTWWindingCache Cache;
	FTWClosingFieldContext Context;
	Context.SurfaceWinding = &BallTrees;
	Context.SourceWinding = &BallTrees;
	Context.SurfaceWindingStore = &Cache;
	const FVector3d Points[] = {FVector3d::ZeroVector, FVector3d(9.9, 0.1, 0.2), FVector3d(10.1, 0, 0), FVector3d(0, 0, 30)};
	for (const FVector3d& Point : Points)
	{
		const double Evaluated = BallTrees.FastWindingNumber(Point);
		EXPECT_EQ(TW::EvaluateClosingField(Context, Point, 1.0), Evaluated) << *Point.ToString();
		double Stored = -1.0;
		ASSERT_TRUE(Cache.Find(Point, Stored)) << *Point.ToString();
		EXPECT_EQ(Stored, Evaluated) << *Point.ToString();
	}
	// A recorded value is read instead of being evaluated again, and a point the record lacks is evaluated.
	const FVector3d Outside(0, 25, 0);
	Cache.Add(Outside, 0.75);
	EXPECT_NE(TW::EvaluateClosingField(Context, Outside, 1.0), 0.75) << "the store alone is never read";
	Context.SurfaceWindingStore = nullptr;
	Context.SurfaceWindingRecord = &Cache;
	EXPECT_EQ(TW::EvaluateClosingField(Context, Outside, 1.0), 0.75);
	const FVector3d Unrecorded(0, 0, 9.5);
	EXPECT_EQ(TW::EvaluateClosingField(Context, Unrecorded, 1.0), BallTrees.FastWindingNumber(Unrecorded));
	// Without the capped surface the field is 0 and stores nothing.
	Context.SurfaceWinding = nullptr;
	const FVector3d Far(40, 0, 0);
	EXPECT_EQ(TW::EvaluateClosingField(Context, Far, 1.0), 0.0);
	double Stored = -1.0;
	EXPECT_FALSE(Cache.Find(Far, Stored));
}

TEST(TWSurfaceClosing, MarchReadingTheFirstMarchsWindingNumbersGivesTheSameMesh)
{
	// The upper half of a ball, capped, marched once filling the cache and once reading it (at the second cell size
	// the cache holds the first one's values as well): every march gives the mesh of a march without the cache, bit
	// for bit.
	const FTWMesh Ball = MakeBall();
	TArray<int32> UpperBall;
	for (int32 Triangle = 0; Triangle < Ball.Triangles.Num(); ++Triangle)
	{
		const FIntVector3& T = Ball.Triangles[Triangle];
		if (Ball.Vertices[T.X].Z + Ball.Vertices[T.Y].Z + Ball.Vertices[T.Z].Z > 0.0)
		{
			UpperBall.Add(Triangle);
		}
	}
	const FTWMeshSpatialTrees BallTrees(Ball);
	FTWMesh Surface = Select(Ball, UpperBall);
	ASSERT_TRUE(TW::OrientSurfacePatches(BallTrees, Surface, FTWCancellationToken()));
	TW::CapBoundaryLoops(Surface);
	const FTWMeshSpatialTrees SurfaceTrees(Surface);
	FTWClosingFieldContext Plain;
	Plain.SurfaceWinding = &SurfaceTrees;
	Plain.SourceWinding = &BallTrees;
	FTWWindingCache Cache;
	FTWClosingFieldContext Storing = Plain;
	Storing.SurfaceWindingStore = &Cache;
	FTWClosingFieldContext Reading = Plain;
	Reading.SurfaceWindingRecord = &Cache;
	auto ExpectSame = [](const FTWMesh& A, const FTWMesh& B, const char* Name)
	{
		ASSERT_EQ(A.Vertices.Num(), B.Vertices.Num()) << Name;
		ASSERT_EQ(A.Triangles, B.Triangles) << Name;
		EXPECT_EQ(FMemory::Memcmp(A.Vertices.GetData(), B.Vertices.GetData(), A.Vertices.Num() * sizeof(FVector3d)), 0) << Name;
	};
	for (const double CellSize : {1.6, 1.1})
	{
		FTWMesh Expected, Filled, Read;
		ASSERT_TRUE(TW::MarchClosingSurface(Surface, Plain, CellSize, FTWCancellationToken(), Expected));
		ASSERT_TRUE(TW::MarchClosingSurface(Surface, Storing, CellSize, FTWCancellationToken(), Filled));
		EXPECT_GT(Cache.Num(), 0);
		ASSERT_TRUE(TW::MarchClosingSurface(Surface, Reading, CellSize, FTWCancellationToken(), Read));
		ExpectSame(Expected, Filled, "filling");
		ExpectSame(Expected, Read, "reading");
	}
}
