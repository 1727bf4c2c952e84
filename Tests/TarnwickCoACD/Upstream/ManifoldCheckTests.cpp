#include "ManifoldCheck.h"

#include "SolverTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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
// The box [-1, 0] x [-1, 0] x [-1, 1] and a tetrahedron whose apex lies Gap beyond the box's edge x = y = 0, in the
// plane of the box's top face, next to the middle of that edge. The tetrahedron's face at the apex leans back over the
// top face at 20 degrees, so the plane through that face separates the two shells: in exact arithmetic they never meet.
PartMesh ApexBesideEdge(double Gap)
{
	const double Lean = 20.0 * M_PI / 180.0;
	const Vec3 Apex = {Gap, 0.0, 0.0};
	const Vec3 Back = {Gap - 0.5 * std::cos(Lean), 0.5 * std::sin(Lean), 0.0};
	PartMesh Tetrahedron;
	Tetrahedron.Load({Apex, {Back[0], Back[1], -0.3}, {Back[0], Back[1], 0.3}, {Gap + 0.2, 0.6, 0.0}},
					 {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}});
	if (Tetrahedron.Volume() < 0.0)
	{
		for (Triangle& T : Tetrahedron.Triangles)
		{
			std::swap(T[0], T[1]);
		}
	}
	const PartMesh Box = MakeBoxPart({-1, -1, -1}, {0, 0, 1});
	PartMesh Both;
	Box.Combine(Tetrahedron, Both);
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
	// Two tetrahedra on one edge use it twice in each direction.
	PartMesh Hinge = Tetrahedron();
	Hinge.Points.push_back({1, 1, -1});
	Hinge.Points.push_back({0.5, 2, 0});
	for (const Triangle& T : std::vector<Triangle>{{0, 1, 5}, {0, 4, 1}, {0, 5, 4}, {1, 4, 5}})
	{
		Hinge.Triangles.push_back(T);
	}
	// A triangle with a repeated corner uses the edge from that corner to itself once, which pairs with itself; two
	// such triangles at one corner use it twice in the same direction.
	PartMesh Loop;
	Loop.Load({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}});
	PartMesh TwoLoops;
	TwoLoops.Load({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, 2}});
	Case Cases[] = {
		{"closed tetrahedron", Tetrahedron(), true},
		{"two tetrahedra on one edge", Hinge, false},
		{"one triangle with a repeated corner", Loop, true},
		{"two triangles with a repeated corner", TwoLoops, false},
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

TEST(TWManifoldCheck, RefusesAVertexWithinTheSinglePrecisionSnapOfAnEdgeThoughTheShellsAreApart)
{
	struct Case
	{
		double Gap;
		bool bManifold;
	};
	// At a gap of 2e-6 the box's edge lies within the 1e-6 plane snap of the leaning face and the apex on the top face's
	// plane, so the intervals along the edge overlap and the pair counts as intersecting; at 1e-4 the edge is clear.
	const Case Cases[] = {{2e-6, false}, {1e-4, true}};
	for (const Case& C : Cases)
	{
		PartMesh Part = ApexBesideEdge(C.Gap);
		const size_t BoxPoints = 8;
		for (size_t Index = 0; Index < Part.Points.size(); ++Index)
		{
			if (Index < BoxPoints)
			{
				ASSERT_LT(TWSolverTest::AboveLeaningFace(Part.Points[Index], C.Gap), 0.0) << "box corner " << Index;
			}
			else
			{
				ASSERT_GT(TWSolverTest::AboveLeaningFace(Part.Points[Index], C.Gap), -1e-12) << "tetrahedron corner " << Index;
			}
		}
		EXPECT_EQ(CheckManifold(Part), C.bManifold) << "gap " << C.Gap;
	}
}
