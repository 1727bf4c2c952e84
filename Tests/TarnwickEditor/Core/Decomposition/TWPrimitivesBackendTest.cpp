#include "Core/Decomposition/TWPrimitiveDecomposition.h"

#include "Authoring/TWDecompositionSettings.h"
#include "Core/Decomposition/TWDecompositionBackendRegistry.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Queries/TWQueryTestMeshes.h"
#include "TWCancellationToken.h"

#include <gtest/gtest.h>

namespace
{
struct FRequestFixture
{
	FTWMesh Mesh;
	FTWDecompositionSettings Settings;
	FTWCancellationToken Token;
	FTWGenerationProgress Progress;

	FTWDecompositionRequest Make() const
	{
		FTWDecompositionRequest Request;
		Request.Mesh = &Mesh;
		Request.Settings = &Settings;
		Request.Cancel = &Token;
		Request.Progress = &Progress;
		return Request;
	}
};
} // namespace

TEST(FTWPrimitivesBackend, BoxMeshBecomesOneBoxThroughTheRegistry)
{
	FRequestFixture Fixture;
	Fixture.Mesh = TWQueryTest::MakeBoxMesh(FVector3d(0, 0, 0), FVector3d(40, 20, 10));
	const FTWCollisionResult Result = FTWDecompositionBackendRegistry::Get().Find(TEXT("Primitives"))->Decompose(Fixture.Make());
	ASSERT_TRUE(Result.IsUsable()) << *Result.Error;
	ASSERT_EQ(Result.Shapes.Num(), 1);
	EXPECT_EQ(Result.Shapes[0].Type, ETWHullType::Box);
	EXPECT_NEAR(Result.Shapes[0].Dimensions.X * Result.Shapes[0].Dimensions.Y * Result.Shapes[0].Dimensions.Z, 8000.0, 1.0);
	EXPECT_EQ(Result.BackendUsed, NAME_None) << "the orchestrator names the backend";
}
