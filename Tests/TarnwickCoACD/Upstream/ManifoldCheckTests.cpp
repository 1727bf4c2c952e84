#include "ManifoldCheck.h"

#include "SolverTestSupport.h"

#include <gtest/gtest.h>

using namespace tw_coacd;
using TWSolverTest::MakeBoxPart;

namespace
{
PartMesh Tetrahedron()
{
	PartMesh Part;
	Part.Load({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}});
	return Part;
}

PartMesh TwoBoxes(const Vec3& SecondMin, const Vec3& SecondMax)
{
	const PartMesh First = MakeBoxPart({0, 0, 0}, {1, 1, 1});
	const PartMesh Second = MakeBoxPart(SecondMin, SecondMax);
	PartMesh Both;
	First.Combine(Second, Both);
	return Both;
}
} // namespace

TEST(TWManifoldCheck, RefusesOpenNonManifoldAndSelfIntersectingMeshes)
{
	struct Case
	{
		const char* Name;
		PartMesh Part;
		bool bManifold;
	};
	PartMesh Open = Tetrahedron();
	Open.Triangles.pop_back();
	PartMesh Flipped = MakeBoxPart({0, 0, 0}, {1, 1, 1});
	std::swap(Flipped.Triangles[4][1], Flipped.Triangles[4][2]);
	PartMesh Fin = Tetrahedron();
	Fin.Points.push_back({1, 1, 0});
	Fin.Triangles.push_back({0, 1, 4});
	PartMesh Duplicate = MakeBoxPart({0, 0, 0}, {1, 1, 1});
	Duplicate.Triangles.push_back(Duplicate.Triangles[5]);
	Case Cases[] = {
		{"closed tetrahedron", Tetrahedron(), true},
		{"tetrahedron without a face", Open, false},
		{"box with one reversed triangle", Flipped, false},
		{"three triangles on one edge", Fin, false},
		{"duplicated triangle", Duplicate, false},
		{"interpenetrating boxes", TwoBoxes({0.5, 0.5, 0.5}, {1.5, 1.5, 1.5}), false},
		{"boxes touching at a corner position", TwoBoxes({1, 1, 1}, {2, 2, 2}), true},
		{"separate boxes", TwoBoxes({3, 3, 3}, {4, 4, 4}), true},
	};
	for (Case& C : Cases)
	{
		EXPECT_EQ(CheckManifold(C.Part), C.bManifold) << C.Name;
	}
}

TEST(TWManifoldCheck, TurnsAnInwardMeshOutwards)
{
	PartMesh Outward = Tetrahedron();
	const std::vector<Triangle> Original = Outward.Triangles;
	ASSERT_TRUE(CheckManifold(Outward));
	EXPECT_EQ(Outward.Triangles, Original);

	PartMesh Inward = Tetrahedron();
	for (Triangle& T : Inward.Triangles)
	{
		std::swap(T[0], T[1]);
	}
	ASSERT_TRUE(CheckManifold(Inward));
	EXPECT_EQ(Inward.Triangles, Original);
	EXPECT_GT(Inward.Volume(), 0.0);
}
