/*
 * Tests the mesh made from the upward faces of collision shapes that are flat enough for a slope
 * limit in degrees. Each test builds shapes, runs them through TW::BuildWalkableFacesMesh and
 * checks triangle counts, normals and the material slot, which carries the index of the source
 * shape. Faces buried in another shape must be missing, and a bad shape or a cancelled token must
 * give an empty mesh. The last test runs a registered automation test by name.
 */
#include "Core/Queries/TWWalkableFacesMesh.h"

#include "Core/Queries/TWQueryTestShapes.h"
#include "Misc/AutomationTest.h"

#include <gtest/gtest.h>

using namespace TWQueryTest;

namespace
{
// Takes the cross product of two edges, so the sign of Z depends on the winding: corners (0,0,0),
// (1,0,0), (0,1,0) give +Z. A triangle without area gives a zero vector and fails the checks for
// an upward face.
FVector3d FaceNormal(const FTWMesh& Mesh, int32 Triangle)
{
	const FIntVector3& T = Mesh.Triangles[Triangle];
	return ((Mesh.Vertices[T.Y] - Mesh.Vertices[T.X]) ^ (Mesh.Vertices[T.Z] - Mesh.Vertices[T.X])).GetSafeNormal();
}

FTWMesh Build(const TArray<FTWShape>& Shapes, double Slope)
{
	return TW::BuildWalkableFacesMesh(Shapes, Slope, FTWCancellationToken());
}
} // namespace

TEST(TWBuildWalkableFacesMesh, EveryFaceOwnsItsVerticesAndNamesItsShape)
{
	// Two identical boxes at different places: their tops, tagged 0 and 1.
	const TArray<FTWShape> Shapes = {MakeBox(FVector3d(2), FTransform::Identity),
									 MakeBox(FVector3d(2), FTransform(FVector3d(10, 0, 0)))};
	const FTWMesh Mesh = Build(Shapes, 45);
	// Two boxes with two triangles on each top make 4, and 3 corners of their own for each
	// triangle make 12 vertices.
	ASSERT_EQ(Mesh.Triangles.Num(), 4);
	EXPECT_EQ(Mesh.Vertices.Num(), 12);
	EXPECT_EQ(Mesh.MaterialSlots, TArray<int32>({0, 0, 1, 1}));
	EXPECT_TRUE(Mesh.Polygroups.IsEmpty() && Mesh.UVIslands.IsEmpty() && Mesh.SourceTriangleIds.IsEmpty() &&
				Mesh.SourceVertexIds.IsEmpty());
	for (int32 Triangle = 0; Triangle < 4; ++Triangle)
	{
		EXPECT_EQ(Mesh.Triangles[Triangle], FIntVector3(3 * Triangle, 3 * Triangle + 1, 3 * Triangle + 2));
		EXPECT_NEAR(FaceNormal(Mesh, Triangle).Z, 1.0, 1e-12);
	}
	FString Error;
	EXPECT_TRUE(Mesh.Validate(Error)) << *Error;
	EXPECT_TRUE(Build({}, 45).Triangles.IsEmpty());
}

TEST(TWBuildWalkableFacesMesh, SlopeLimitPicksTheUpwardFaces)
{
	const FTWShape Level = MakeBox(FVector3d(4, 4, 2), FTransform::Identity);
	auto Tilted = [](double Degrees) {
		return MakeBox(FVector3d(4, 4, 2), FTransform(FQuat(FVector3d(1, 0, 0), FMath::DegreesToRadians(Degrees)), FVector3d(0)));
	};
	struct FCase
	{
		const char* Name;
		FTWShape Shape;
		double Slope;
		int32 Triangles;
		double NormalZ; // of every kept face
	};
	// A face stays when its normal's Z reaches the cosine of the slope. Tilted by 60 degrees, the
	// top has Z 0.5 and the raised side 0.866: a slope of 45 needs 0.707 and keeps the side, while
	// 65 needs 0.423 and keeps both. The 0.0 in the last row skips the exact check, since its
	// faces have two different normals.
	const FCase Cases[] = {
		{"level top at 0", Level, 0, 2, 1.0},
		{"negative slope acts as 0", Level, -20, 2, 1.0},
		{"vertical sides are dropped at 90", Level, 90, 2, 1.0},
		{"and at 120", Level, 120, 2, 1.0},
		{"30 degrees about X keeps the top", Tilted(30), 45, 2, std::cos(FMath::DegreesToRadians(30.0))},
		{"60 degrees shows the side turned up", Tilted(60), 45, 2, std::cos(FMath::DegreesToRadians(30.0))},
		{"60 degrees at slope 65 shows both", Tilted(60), 65, 4, 0.0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FTWMesh Mesh = Build({Case.Shape}, Case.Slope);
		ASSERT_EQ(Mesh.Triangles.Num(), Case.Triangles);
		for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
		{
			if (Case.NormalZ > 0.0)
			{
				EXPECT_NEAR(FaceNormal(Mesh, Triangle).Z, Case.NormalZ, 1e-9);
			}
			EXPECT_GT(FaceNormal(Mesh, Triangle).Z, 0.0);
		}
	}
}

TEST(TWBuildWalkableFacesMesh, RoundShapesShowTheirUpperHullFaces)
{
	const FTWMesh Sphere = Build({MakeSphere(5, FVector3d(1, 2, 3))}, 45);
	ASSERT_GT(Sphere.Triangles.Num(), 20);
	for (int32 Triangle = 0; Triangle < Sphere.Triangles.Num(); ++Triangle)
	{
		EXPECT_GE(FaceNormal(Sphere, Triangle).Z, std::cos(FMath::DegreesToRadians(45.0)) - 1e-12);
		EXPECT_GT(Sphere.Vertices[Sphere.Triangles[Triangle].X].Z, 3.0);
	}
	FTWShape Cylinder = MakeConvex(MakeCylinderPoints(1, 2, 16));
	Cylinder.Type = ETWHullType::Cylinder;
	const FTWMesh Cap = Build({Cylinder}, 45);
	// A fan over a polygon of 16 points has 16 - 2 = 14 triangles.
	EXPECT_EQ(Cap.Triangles.Num(), 14); // the top cap of 16 rim points
}

TEST(TWBuildWalkableFacesMesh, FacesCoveredByAnotherShapeAreDropped)
{
	// The lower box's top touches the upper box's bottom: its probe 0.02 above lies inside the upper box.
	const TArray<FTWShape> Resting = {MakeBox(FVector3d(2), FTransform::Identity),
									  MakeBox(FVector3d(2), FTransform(FVector3d(0, 0, 2)))};
	const FTWMesh Mesh = Build(Resting, 45);
	// The lower top is at Z 1, so its probe at 1.02 is inside the upper box, which spans 1 to 3.
	// The remaining faces keep slot 1, because slots are not renumbered when a shape contributes
	// nothing.
	EXPECT_EQ(Mesh.MaterialSlots, TArray<int32>({1, 1}));
	// A shape that cannot be prepared, or a cancelled token, gives nothing at all.
	EXPECT_TRUE(Build({Resting[0], MakeSphere(0, FVector3d(0))}, 45).Triangles.IsEmpty());
	FTWCancellationToken Cancelled;
	Cancelled.Cancel();
	const FTWMesh None = TW::BuildWalkableFacesMesh(Resting, 45, Cancelled);
	EXPECT_TRUE(None.Vertices.IsEmpty() && None.Triangles.IsEmpty());
}

TEST(TWWalkablePreviewAutomationTest, IsRegisteredAndPasses)
{
	const TCHAR* const Name = TEXT("Tarnwick.Authoring.WalkablePreviewFaces");
	// Comparing with a list of one name requires the test to be registered exactly once, and stops
	// here before running a name that is not there.
	ASSERT_EQ(FAutomationTestFramework::Get().GetTestNames(Name), TArray<FString>({FString(Name)}));
	FAutomationTestExecutionInfo Info;
	EXPECT_TRUE(FAutomationTestFramework::Get().RunTest(Name, Info));
	EXPECT_EQ(Info.GetErrorTotal(), 0);
}
