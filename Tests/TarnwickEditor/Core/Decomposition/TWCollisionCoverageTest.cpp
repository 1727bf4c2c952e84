#include "Authoring/TWDecompositionSettings.h"
#include "Core/Decomposition/TWCoACDTestSupport.h"
#include "Core/Decomposition/TWDecompositionBackendRegistry.h"
#include "Core/Decomposition/TWGenerateCollision.h"
#include "Core/Mesh/TWMeshSpatialTrees.h"
#include "Core/Decomposition/TWSampleMeshes.h"
#include "Core/Queries/TWPreparedShape.h"
#include "TWCancellationToken.h"
#include "Core/Decomposition/TWGenerationTestMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace
{
TArray<FTWPreparedShape> PrepareAll(const TArray<FTWShape>& Shapes)
{
	TArray<FTWPreparedShape> Prepared;
	for (const FTWShape& Shape : Shapes)
	{
		FString Error;
		Prepared.AddDefaulted_GetRef().Prepare(Shape, Error);
	}
	return Prepared;
}

bool IsCovered(const TArray<FTWPreparedShape>& Shapes, const FVector3d& Point, double Tolerance)
{
	for (const FTWPreparedShape& Shape : Shapes)
	{
		if (Shape.ContainsPoint(Point, Tolerance))
		{
			return true;
		}
	}
	return false;
}

// The share of the mesh's enclosed volume inside the collision, from Count uniform points in its bounds.
double MeasureVolumeCoverage(const FTWMesh& Mesh, const TArray<FTWShape>& Shapes, int32 Count)
{
	const FTWMeshSpatialTrees Trees(Mesh);
	const TArray<FTWPreparedShape> Prepared = PrepareAll(Shapes);
	const FBox Bounds(Mesh.Vertices);
	std::mt19937 Random(7);
	std::uniform_real_distribution<double> Unit(0.0, 1.0);
	int32 Inside = 0, Covered = 0;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const FVector3d Point = Bounds.Min + (Bounds.Max - Bounds.Min) * FVector3d(Unit(Random), Unit(Random), Unit(Random));
		if (Trees.IsInside(Point))
		{
			++Inside;
			Covered += IsCovered(Prepared, Point, 0.0) ? 1 : 0;
		}
	}
	return Inside > 0 ? double(Covered) / Inside : 0.0;
}
// A tube of Segments sides from Bottom to Top (along Z) with radii R0 and R1; open at both ends unless capped.
FTWMesh MakeTube(const FVector3d& Bottom, double Height, double R0, double R1, int32 Segments, bool bCapped)
{
	FTWMesh Mesh;
	for (int32 Ring = 0; Ring < 2; ++Ring)
	{
		for (int32 Segment = 0; Segment < Segments; ++Segment)
		{
			const double Angle = 2.0 * UE_DOUBLE_PI * Segment / Segments;
			const double R = Ring == 0 ? R0 : R1;
			Mesh.Vertices.Add(Bottom + FVector3d(R * std::cos(Angle), R * std::sin(Angle), Ring * Height));
		}
	}
	for (int32 Segment = 0; Segment < Segments; ++Segment)
	{
		const int32 A = Segment, B = (Segment + 1) % Segments;
		Mesh.Triangles.Add(FIntVector3(A, B, B + Segments));
		Mesh.Triangles.Add(FIntVector3(A, B + Segments, A + Segments));
	}
	if (bCapped)
	{
		const int32 Low = Mesh.Vertices.Add(Bottom);
		const int32 High = Mesh.Vertices.Add(Bottom + FVector3d(0, 0, Height));
		for (int32 Segment = 0; Segment < Segments; ++Segment)
		{
			const int32 A = Segment, B = (Segment + 1) % Segments;
			Mesh.Triangles.Add(FIntVector3(Low, B, A));
			Mesh.Triangles.Add(FIntVector3(High, A + Segments, B + Segments));
		}
	}
	return Mesh;
}

// A desk lamp as exported: a closed base, a thin closed stem and a shade that is a single open sheet, three shells.
FTWMesh MakeLamp()
{
	FTWMesh Lamp = MakeTube(FVector3d(0, 0, 0), 2.0, 10.0, 10.0, 24, true);
	TWGenerationTest::AppendMesh(Lamp, MakeTube(FVector3d(0, 0, 2), 36.0, 0.6, 0.6, 8, true));
	TWGenerationTest::AppendMesh(Lamp, MakeTube(FVector3d(0, 0, 30), 14.0, 12.0, 5.0, 24, false));
	return Lamp;
}

// A scanned animal: a closed body, four thin legs that are open tubes pushed into it and two flat single-sided ears.
FTWMesh MakeAnimal()
{
	FTWMesh Animal = TWQueryTest::MakeSphereMesh(FVector3d(0, 0, 30), 12.0, 12, 16);
	for (FVector3d& Vertex : Animal.Vertices)
	{
		Vertex.X = 2.0 * Vertex.X;
	}
	for (const FVector2d& Foot : {FVector2d(-15, -5), FVector2d(15, -5), FVector2d(-15, 5), FVector2d(15, 5)})
	{
		TWGenerationTest::AppendMesh(Animal, MakeTube(FVector3d(Foot.X, Foot.Y, 0), 26.0, 1.2, 1.5, 8, false));
	}
	for (const double Side : {-1.0, 1.0})
	{
		const int32 First = Animal.Vertices.Num();
		Animal.Vertices.Append({FVector3d(22, Side * 3, 38), FVector3d(22, Side * 9, 46), FVector3d(26, Side * 4, 40)});
		Animal.Triangles.Add(FIntVector3(First, First + 1, First + 2));
	}
	return Animal;
}

// Count points on the mesh's surface, area-weighted, from a fixed seed.
TArray<FVector3d> SampleSurface(const FTWMesh& Mesh, int32 Count)
{
	TArray<double> Cumulative;
	double Total = 0.0;
	for (const FIntVector3& T : Mesh.Triangles)
	{
		Total +=
			0.5 *
			FVector3d::CrossProduct(Mesh.Vertices[T.Y] - Mesh.Vertices[T.X], Mesh.Vertices[T.Z] - Mesh.Vertices[T.X]).Length();
		Cumulative.Add(Total);
	}
	std::mt19937 Random(11);
	std::uniform_real_distribution<double> Unit(0.0, 1.0);
	TArray<FVector3d> Points;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const double Pick = Unit(Random) * Total;
		const int32 Triangle = FMath::Min(
			int32(std::lower_bound(Cumulative.GetData(), Cumulative.GetData() + Cumulative.Num(), Pick) - Cumulative.GetData()),
			Mesh.Triangles.Num() - 1);
		double U = Unit(Random), V = Unit(Random);
		if (U + V > 1.0)
		{
			U = 1.0 - U;
			V = 1.0 - V;
		}
		const FIntVector3& T = Mesh.Triangles[Triangle];
		const FVector3d& A = Mesh.Vertices[T.X];
		Points.Add(A + U * (Mesh.Vertices[T.Y] - A) + V * (Mesh.Vertices[T.Z] - A));
	}
	return Points;
}

// The largest distance from a surface sample to the collision (0 for samples inside an element).
double MeasureSurfaceGap(const TArray<FVector3d>& Samples, const TArray<FTWShape>& Shapes)
{
	const TArray<FTWPreparedShape> Prepared = PrepareAll(Shapes);
	double Worst = 0.0;
	for (const FVector3d& Point : Samples)
	{
		double Nearest = TNumericLimits<double>::Max();
		for (const FTWPreparedShape& Shape : Prepared)
		{
			Nearest = FMath::Min(Nearest, Shape.SignedDistance(Point));
		}
		Worst = FMath::Max(Worst, Nearest);
	}
	return Worst;
}
FTWMesh LoadChair()
{
	FTWMesh Chair;
	FString Error;
	EXPECT_TRUE(TWGenerationTest::LoadSampleMesh("Chair", Chair, Error)) << *Error;
	return Chair;
}

// A chair of boxes whose seat and back meet along a whole edge, which four faces then share.
FTWMesh LoadTouchingBoxChair()
{
	FTWMesh Chair;
	FString Error;
	EXPECT_TRUE(TWGenerationTest::LoadMeshFile(FString(TW_DECOMPOSITION_FIXTURES_DIR "/NonManifoldChair.obj"),
											   "NonManifoldChair", Chair, Error))
		<< *Error;
	return Chair;
}

FTWCollisionResult GenerateProp(const FTWMesh& Mesh)
{
	// The Prop recipe decomposes the whole mesh with the default settings.
	return TW::GenerateCollision(Mesh, {}, FTWDecompositionSettings(), FTWCancellationToken(), FTWGenerationProgress());
}
} // namespace

// A chair whose boxes touch along edges is closed by the winding field before the solver sees it; the marched
// surface cuts the boxes' edges, and the elements are grown back over the mesh's own corners.
TEST(TWCollisionCoverage, ThePropChairCoversItsVolume)
{
	TWCoACDTest::EnsureSolverBound();
	const FTWMesh Chair = LoadTouchingBoxChair();
	const FTWCollisionResult Result = GenerateProp(Chair);
	ASSERT_TRUE(Result.IsUsable()) << *Result.Error;
	EXPECT_TRUE(Result.Notes.Contains(FString(TEXT("Closed the mesh's open edges before decomposing it."))));
	EXPECT_LE(Result.Shapes.Num(), 12);
	EXPECT_GE(MeasureVolumeCoverage(Chair, Result.Shapes, 200000), 0.99);
}

// Meshes as scans and exports come: separate shells, open tubes, single-sided sheets and touching boxes. No point
// of their surface may lie farther than 1 % of the bounding diagonal outside the collision.
TEST(TWCollisionCoverage, OpenAndManyShellMeshesLeaveNoSurfaceOutside)
{
	TWCoACDTest::EnsureSolverBound();
	struct FCase
	{
		const char* Name;
		FTWMesh Mesh;
	};
	const FCase Cases[] = {
		{"lamp with a thin stem and an open shade", MakeLamp()},
		{"animal with open legs and single-sided ears", MakeAnimal()},
		{"sample chair", LoadChair()},
		{"chair of boxes touching along edges", LoadTouchingBoxChair()},
	};
	for (const FCase& Case : Cases)
	{
		const FTWCollisionResult Result = GenerateProp(Case.Mesh);
		ASSERT_TRUE(Result.IsUsable()) << Case.Name << ": " << *Result.Error;
		EXPECT_LE(Result.Shapes.Num(), FTWDecompositionSettings().MaxHulls) << Case.Name;
		const double Diagonal = FBox(Case.Mesh.Vertices).GetSize().Length();
		EXPECT_LE(MeasureSurfaceGap(SampleSurface(Case.Mesh, 20000), Result.Shapes), 0.01 * Diagonal) << Case.Name;
	}
}
