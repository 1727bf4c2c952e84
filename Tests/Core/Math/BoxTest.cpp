#include "Math/Box.h"
#include "Math/Box2D.h"
#include "Math/RotationMatrix.h"
#include "Math/Sphere.h"

#include <gtest/gtest.h>

TEST(FBox, ForceInitIsEmptyUntilThePointsArrive)
{
	FBox Box(ForceInit);
	EXPECT_FALSE(Box.IsValid);
	Box += FVector(1.0, -2.0, 3.0);
	EXPECT_TRUE(Box.IsValid);
	EXPECT_EQ(Box.Min, FVector(1.0, -2.0, 3.0));
	EXPECT_EQ(Box.Max, FVector(1.0, -2.0, 3.0));
	Box += FVector(-1.0, 4.0, 2.0);
	EXPECT_EQ(Box.Min, FVector(-1.0, -2.0, 2.0));
	EXPECT_EQ(Box.Max, FVector(1.0, 4.0, 3.0));

	// Adding an empty box changes nothing; adding to an empty box copies.
	FBox Same = Box;
	Same += FBox(ForceInit);
	EXPECT_EQ(Same, Box);
	FBox Empty(ForceInit);
	Empty += Box;
	EXPECT_TRUE(Empty.IsValid);
	EXPECT_EQ(Empty, Box);

	const TArray<FVector> Points = {FVector(0.0, 0.0, 0.0), FVector(2.0, 4.0, 6.0)};
	EXPECT_EQ(FBox(Points), FBox(FVector(0.0), FVector(2.0, 4.0, 6.0)));
	EXPECT_FALSE(FBox(TArray<FVector>()).IsValid);
}

TEST(FBox, MeasuresAndContainment)
{
	const FBox Box(FVector(0.0, 0.0, 0.0), FVector(2.0, 4.0, 6.0));
	EXPECT_EQ(Box.GetCenter(), FVector(1.0, 2.0, 3.0));
	EXPECT_EQ(Box.GetExtent(), FVector(1.0, 2.0, 3.0));
	EXPECT_EQ(Box.GetSize(), FVector(2.0, 4.0, 6.0));
	EXPECT_EQ(Box.GetVolume(), 48.0);
	EXPECT_EQ(FBox::BuildAABB(FVector(1.0, 2.0, 3.0), FVector(1.0, 2.0, 3.0)), Box);
	EXPECT_EQ(Box.ExpandBy(1.0), FBox(FVector(-1.0), FVector(3.0, 5.0, 7.0)));

	struct FCase
	{
		FVector Point;
		bool bInside;
		bool bInsideOrOn;
	};
	const FCase Cases[] = {
		{FVector(1.0, 1.0, 1.0), true, true},
		{FVector(0.0, 1.0, 1.0), false, true},
		{FVector(2.0, 4.0, 6.0), false, true},
		{FVector(2.0001, 1.0, 1.0), false, false},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Box.IsInside(Case.Point), Case.bInside) << *Case.Point.ToString();
		EXPECT_EQ(Box.IsInsideOrOn(Case.Point), Case.bInsideOrOn) << *Case.Point.ToString();
	}
	// Touching faces intersect.
	EXPECT_TRUE(Box.Intersect(FBox(FVector(2.0, 0.0, 0.0), FVector(3.0, 1.0, 1.0))));
	EXPECT_FALSE(Box.Intersect(FBox(FVector(2.5, 0.0, 0.0), FVector(3.0, 1.0, 1.0))));
	EXPECT_EQ(Box.ComputeSquaredDistanceToPoint(FVector(3.0, 5.0, 3.0)), 2.0);
}

TEST(FBox, TransformByBoundsTheMovedCorners)
{
	const FBox Box(FVector(0.0, 0.0, 0.0), FVector(2.0, 4.0, 6.0));
	const FTransform Yaw(FRotator(0.0, 90.0, 0.0), FVector(10.0, 0.0, 0.0), FVector(1.0, 1.0, 2.0));
	const FBox Moved = Box.TransformBy(Yaw);
	EXPECT_TRUE(Moved.IsValid);
	EXPECT_TRUE(Moved.Equals(FBox(FVector(6.0, 0.0, 0.0), FVector(10.0, 2.0, 12.0)), 1e-12)) << *Moved.ToString();
	EXPECT_FALSE(FBox(ForceInit).TransformBy(Yaw).IsValid);
	EXPECT_STREQ(*FBox(ForceInit).ToString(), "IsValid=false, Min=(X=0.000 Y=0.000 Z=0.000), Max=(X=0.000 Y=0.000 Z=0.000)");
}

TEST(FBox2D, AccumulatesLikeTheBox)
{
	FBox2D Box(ForceInit);
	EXPECT_FALSE(Box.bIsValid);
	Box += FVector2D(1.0, 2.0);
	Box += FVector2D(-1.0, 5.0);
	EXPECT_TRUE(Box.bIsValid);
	EXPECT_EQ(Box.Min, FVector2D(-1.0, 2.0));
	EXPECT_EQ(Box.Max, FVector2D(1.0, 5.0));
	EXPECT_EQ(Box.GetArea(), 6.0);
	EXPECT_TRUE(Box.IsInsideOrOn(FVector2D(1.0, 5.0)));
	EXPECT_FALSE(Box.IsInside(FVector2D(1.0, 5.0)));
}

TEST(FSphere, ContainmentUsesTolerance)
{
	const FSphere Sphere(FVector(1.0, 0.0, 0.0), 2.0);
	EXPECT_TRUE(Sphere.IsInside(FVector(3.0, 0.0, 0.0)));
	EXPECT_TRUE(Sphere.IsInside(FVector(3.00009, 0.0, 0.0)));
	EXPECT_FALSE(Sphere.IsInside(FVector(3.001, 0.0, 0.0)));
	EXPECT_NEAR(Sphere.GetVolume(), 4.0 / 3.0 * UE_DOUBLE_PI * 8.0, 1e-12);
}
