// A world ray taken into the space of a placed mesh: placed back by the same transform it is the world ray again, on
// any rotation, translation and non-uniform scale; an axis of zero scale collapses to 0 and a direction along it
// vanishes.
#include "Editing/TWMeshSpaceRay.h"

#include <gtest/gtest.h>

TEST(TWMeshSpaceRay, PlacedBackTheRayIsTheWorldRayAndAFlatAxisCollapses)
{
	struct FCase
	{
		const char* Name;
		FTransform ToWorld;
		FRay WorldRay;
	};
	const FCase Cases[] = {
		{"identity", FTransform::Identity, FRay(FVector(1, 2, 3), FVector(0, 0, -1))},
		{"turned, moved, uniformly scaled",
		 FTransform(FQuat(FVector(0, 0, 1), UE_DOUBLE_HALF_PI), FVector(10, 0, 0), FVector(2, 2, 2)),
		 FRay(FVector(10, 2, 0), FVector(0, 1, 0))},
		{"non-uniform scale on a slanted ray", FTransform(FQuat(FVector(1, 0, 0), 0.3), FVector(-4, 5, 6), FVector(1, 4, 0.5)),
		 FRay(FVector(3, -2, 7), FVector(0, 1, 1))},
	};
	for (const FCase& Case : Cases)
	{
		FVector Origin, Direction;
		TW::TransformRayToMeshSpace(Case.ToWorld, Case.WorldRay, Origin, Direction);
		EXPECT_TRUE(Case.ToWorld.TransformPosition(Origin).Equals(Case.WorldRay.Origin, 1e-9)) << Case.Name;
		EXPECT_NEAR(Direction.Size(), 1.0, 1e-12) << Case.Name;
		EXPECT_TRUE(Case.ToWorld.TransformVector(Direction).GetSafeNormal().Equals(Case.WorldRay.Direction, 1e-9)) << Case.Name;
	}

	const FTransform Flat(FQuat::Identity, FVector::ZeroVector, FVector(0, 1, 1));
	FVector Origin, Direction;
	TW::TransformRayToMeshSpace(Flat, FRay(FVector(5, 1, 1), FVector(1, 0, 0)), Origin, Direction);
	EXPECT_EQ(Origin, FVector(0, 1, 1));
	EXPECT_EQ(Direction, FVector::ZeroVector) << "a direction along the flat axis vanishes";
	TW::TransformRayToMeshSpace(Flat, FRay(FVector(5, 1, 1), FVector(1, 1, 0)), Origin, Direction);
	EXPECT_TRUE(Direction.Equals(FVector(0, 1, 0), 1e-12));
}
