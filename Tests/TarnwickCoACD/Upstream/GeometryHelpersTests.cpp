/*
 * Checks the small geometry helpers against values worked out by hand, covering triangle area and
 * normal, tetrahedron volume, point equality, mirrored digits and 3x3 diagonalization.
 */
#include "GeometryHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tw_coacd;

TEST(TWSolverGeometry, TriangleMeasuresFollowTheirFormulas)
{
	EXPECT_DOUBLE_EQ(TriangleArea({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 0.5);
	EXPECT_DOUBLE_EQ(TriangleArea({0, 0, 0}, {0, 1, 0}, {1, 0, 0}), 0.5);
	Vec3 N;
	TriangleNormal(N, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
	EXPECT_EQ(N, (Vec3{0, 0, 1}));
	TriangleNormal(N, {0, 0, 0}, {0, 1, 0}, {1, 0, 0});
	EXPECT_EQ(N, (Vec3{0, 0, -1}));
	// The corners are collinear, so there is no direction to normalize and the result is
	// non-finite rather than a zero vector.
	TriangleNormal(N, {0, 0, 0}, {1, 0, 0}, {2, 0, 0});
	EXPECT_FALSE(std::isfinite(N[0]));
	EXPECT_DOUBLE_EQ(SignedTetraVolume({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 1.0 / 6.0);
	EXPECT_DOUBLE_EQ(SignedTetraVolume({0, 1, 0}, {1, 0, 0}, {0, 0, 1}), -1.0 / 6.0);
}

TEST(TWSolverGeometry, SamePointIsStrictAtTheWidenedTolerance)
{
	// The float 1e-5f widened to double differs from the double 1e-5, so the exact boundary has to
	// be built from the float.
	const double Tolerance = static_cast<double>(1e-5f);
	EXPECT_FALSE(SamePoint({0, 0, 0}, {Tolerance, 0, 0}, 1e-5f));
	// Off by 0.99 of the tolerance on two axes, about 1.4 tolerances in straight distance, yet
	// still the same point: the axes are compared separately.
	EXPECT_TRUE(SamePoint({0, 0, 0}, {Tolerance * 0.99, -Tolerance * 0.99, 0}, 1e-5f));
	EXPECT_FALSE(SamePoint({0, 0, 0}, {0, 0, 2e-5}, 1e-5f));
}

TEST(TWSolverGeometry, RadicalInverseMirrorsTheDigits)
{
	struct Case
	{
		uint64_t N;
		uint32_t Base;
		double Expected;
	};
	// For example, 4 is 11 in base 3, which mirrors to 0.11, so 1/3 + 1/9 = 4/9.
	const Case Cases[] = {{1, 2, 0.5}, {2, 2, 0.25}, {3, 2, 0.75},	   {1, 3, 1.0 / 3.0},
						  {0, 2, 0.0}, {0, 7, 0.0},	 {4, 3, 4.0 / 9.0}};
	for (const Case& C : Cases)
	{
		EXPECT_DOUBLE_EQ(RadicalInverse(C.N, C.Base), C.Expected) << C.N << " base " << C.Base;
	}
}

TEST(TWSolverGeometry, DiagonalizeFindsTheEigenvectors)
{
	Matrix3 Q, D;
	const Matrix3 Diagonal{{{3, 0, 0}, {0, 2, 0}, {0, 0, 1}}};
	Diagonalize(Diagonal, Q, D);
	EXPECT_EQ(Q, (Matrix3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));
	EXPECT_EQ(D, Diagonal);

	// The eigenvalues are 3, 1 and 1. Only the eigenvector of 3, (1, 1, 0) / sqrt(2), is unique up
	// to sign, so only column 0 of Q is checked.
	const Matrix3 Coupled{{{2, 1, 0}, {1, 2, 0}, {0, 0, 1}}};
	Diagonalize(Coupled, Q, D);
	EXPECT_NEAR(Q[0][0], 0.70711, 1e-5);
	EXPECT_NEAR(Q[1][0], 0.70711, 1e-5);
	EXPECT_NEAR(Q[2][0], 0.0, 1e-12);
	EXPECT_NEAR(D[0][0], 3.0, 1e-12);
	EXPECT_NEAR(D[1][1], 1.0, 1e-12);
	EXPECT_NEAR(D[2][2], 1.0, 1e-12);
	EXPECT_NEAR(D[0][1], 0.0, 1e-12);
}
