/*
 * Tests the collision shape containers and how their elements draw themselves, without any physics
 * running. Elements are filled in by hand and then counted, bounded or drawn. The draw interface
 * records lines and solid elements instead of rendering them, so a drawing test joins the recorded
 * line ends into a box and compares it with one worked out from size, scale and placement.
 */
#include "PhysicsEngine/AggregateGeom.h"

#include <gtest/gtest.h>

TEST(FKAggregateGeom, CountsEveryKindAndDefaultsFollowTheEngine)
{
	FKAggregateGeom Geom;
	Geom.SphereElems.AddDefaulted(2);
	Geom.BoxElems.AddDefaulted();
	Geom.SphylElems.AddDefaulted();
	Geom.ConvexElems.AddDefaulted();
	Geom.TaperedCapsuleElems.AddDefaulted();
	Geom.LevelSetElems.AddDefaulted();
	Geom.SkinnedLevelSetElems.AddDefaulted();
	Geom.MLLevelSetElems.AddDefaulted();
	Geom.SkinnedTriangleMeshElems.AddDefaulted();
	// Two spheres and one of each of the eight other kinds make 10.
	EXPECT_EQ(Geom.GetElementCount(), 10);
	EXPECT_EQ(Geom.GetElementCount(EAggCollisionShape::Sphere), 2);
	EXPECT_EQ(Geom.GetElementCount(EAggCollisionShape::SkinnedTriangleMesh), 1);

	// This reference points into BoxElems, so it must not be used after EmptyElements below.
	const FKBoxElem& Box = Geom.BoxElems[0];
	EXPECT_EQ(Box.X, 1.0f);
	EXPECT_EQ(Box.GetShapeType(), EAggCollisionShape::Box);
	EXPECT_EQ(Box.GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);
	EXPECT_TRUE(Box.GetContributeToMass());
	EXPECT_EQ(Geom.SphylElems[0].GetShapeType(), EAggCollisionShape::Sphyl);
	EXPECT_TRUE(Geom.ConvexElems[0].GetTransform().Equals(FTransform::Identity, 0.0));
	Geom.EmptyElements();
	EXPECT_EQ(Geom.GetElementCount(), 0);
}

TEST(FKConvexElem, UpdateElemBoxBoundsTheVertices)
{
	FKConvexElem Convex;
	Convex.VertexData = {FVector(1, -2, 3), FVector(-4, 5, 0), FVector(2, 2, -6)};
	Convex.UpdateElemBox();
	// Each axis is bounded on its own: the minimum takes -4 from the second point, -2 from the
	// first and -6 from the third.
	EXPECT_EQ(Convex.ElemBox.Min, FVector(-4, -2, -6));
	EXPECT_EQ(Convex.ElemBox.Max, FVector(2, 5, 3));
	// With no vertices the box must become invalid rather than keep the old bounds.
	Convex.VertexData.Reset();
	Convex.UpdateElemBox();
	EXPECT_FALSE(Convex.ElemBox.IsValid);
}

TEST(FKShapeElem, WireDrawingRecordsElementEdgesInWorldSpace)
{
	FPrimitiveDrawInterface PDI;
	// The three sizes are full lengths, so the box reaches 5, 10 and 15 from its centre. Its own
	// centre adds 100 in X and the transform adds 5 in Z, which gives X 95 to 105 and Z -10 to 20.
	FKBoxElem Box(10, 20, 30);
	Box.Center = FVector(100, 0, 0);
	Box.DrawElemWire(&PDI, FTransform(FVector(0, 0, 5)), 1.0f, FColor::White);
	ASSERT_EQ(PDI.Lines.Num(), 12);
	FBox Drawn(ForceInit);
	for (const FRecordedLine& Line : PDI.Lines)
	{
		Drawn += Line.Start;
		Drawn += Line.End;
	}
	EXPECT_TRUE(Drawn.Min.Equals(FVector(95, -10, -10), 1e-9));
	EXPECT_TRUE(Drawn.Max.Equals(FVector(105, 10, 20), 1e-9));

	FKSphylElem Capsule(5, 30);
	Capsule.DrawElemSolid(&PDI, FTransform::Identity, 2.0f, nullptr);
	ASSERT_EQ(PDI.SolidElements.Num(), 1);
	EXPECT_EQ(PDI.SolidElements[0].Shape, EAggCollisionShape::Sphyl);
	// The scale of 2 turns radius 5 into 10 and length 30 into 60. The length does not include the
	// radius.
	EXPECT_EQ(PDI.SolidElements[0].Size, FVector(10, 10, 60));
}

// Unlike the uniform-scale calls above, these overloads must not apply the element's own Center
// again.
TEST(FKShapeElem, VectorScaleDrawingTakesTheWholeElementFrameAndScalesTheSize)
{
	// ElemTM already holds the element's own placement; each kind takes its size from the scale as the engine does.
	const FTransform Frame(FVector(100, 0, 0));
	const FVector Scale(2, 3, 4);
	struct FCase
	{
		const TCHAR* Name;
		TFunction<void(FPrimitiveDrawInterface&)> Draw;
		FVector Min, Max; // of the wire
		FVector SolidSize;
	};
	FKBoxElem Box(10, 20, 30);
	// Far from the frame's 100 on purpose: if Center were added, the drawing would land far
	// outside the expected bounds.
	Box.Center = FVector(1000, 0, 0);
	FKSphereElem Sphere(5);
	Sphere.Center = FVector(1000, 0, 0);
	FKSphylElem Capsule(5, 10);
	// Box sides are scaled axis by axis: 10 * 2, 20 * 3, 30 * 4. The sphere uses the smallest
	// factor, 5 * 2 = 10. The capsule's radius is also 5 * 2, not 5 * 3, and its length is 10 * 4
	// = 40, with the wire ending at 20 either side and no radius added.
	const TArray<FCase> Cases = {
		{TEXT("box"),
		 [&](FPrimitiveDrawInterface& PDI)
		 {
			 Box.DrawElemWire(&PDI, Frame, Scale, FColor::White);
			 Box.DrawElemSolid(&PDI, Frame, Scale, nullptr);
		 },
		 FVector(90, -30, -60), FVector(110, 30, 60), FVector(20, 60, 120)},
		{TEXT("sphere: the smallest axis"),
		 [&](FPrimitiveDrawInterface& PDI)
		 {
			 Sphere.DrawElemWire(&PDI, Frame, Scale, FColor::White);
			 Sphere.DrawElemSolid(&PDI, Frame, Scale, nullptr);
		 },
		 FVector(90, -10, -10), FVector(110, 10, 10), FVector(10, 10, 10)},
		{TEXT("capsule: radius by X and Y, length by Z"),
		 [&](FPrimitiveDrawInterface& PDI)
		 {
			 Capsule.DrawElemWire(&PDI, Frame, Scale, FColor::White);
			 Capsule.DrawElemSolid(&PDI, Frame, Scale, nullptr);
		 },
		 FVector(90, -10, -20), FVector(110, 10, 20), FVector(10, 10, 40)},
	};
	for (const FCase& Case : Cases)
	{
		// A new recorder for each case keeps the bounds and the count of one solid free of earlier
		// drawings.
		FPrimitiveDrawInterface PDI;
		Case.Draw(PDI);
		FBox Drawn(ForceInit);
		for (const FRecordedLine& Line : PDI.Lines)
		{
			Drawn += Line.Start;
			Drawn += Line.End;
		}
		EXPECT_TRUE(Drawn.Min.Equals(Case.Min, 1e-9)) << Case.Name << " " << *Drawn.Min.ToString();
		EXPECT_TRUE(Drawn.Max.Equals(Case.Max, 1e-9)) << Case.Name << " " << *Drawn.Max.ToString();
		ASSERT_EQ(PDI.SolidElements.Num(), 1) << Case.Name;
		EXPECT_TRUE(PDI.SolidElements[0].Size.Equals(Case.SolidSize, 1e-9)) << Case.Name;
		EXPECT_TRUE(PDI.SolidElements[0].Transform.GetLocation().Equals(FVector(100, 0, 0), 1e-9)) << Case.Name;
	}
}
