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
	EXPECT_EQ(Geom.GetElementCount(), 10);
	EXPECT_EQ(Geom.GetElementCount(EAggCollisionShape::Sphere), 2);
	EXPECT_EQ(Geom.GetElementCount(EAggCollisionShape::SkinnedTriangleMesh), 1);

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
	EXPECT_EQ(Convex.ElemBox.Min, FVector(-4, -2, -6));
	EXPECT_EQ(Convex.ElemBox.Max, FVector(2, 5, 3));
	Convex.VertexData.Reset();
	Convex.UpdateElemBox();
	EXPECT_FALSE(Convex.ElemBox.IsValid);
}

TEST(FKShapeElem, WireDrawingRecordsElementEdgesInWorldSpace)
{
	FPrimitiveDrawInterface PDI;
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
	EXPECT_EQ(PDI.SolidElements[0].Size, FVector(10, 10, 60));
}
