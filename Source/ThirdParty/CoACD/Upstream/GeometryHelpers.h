// Small numeric building blocks shared by the decomposition core: points, triangles, areas, volumes,
// quasi-random numbers and the symmetric 3x3 eigen-decomposition.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace tw_coacd
{
// A point or direction in the solver's frame, (x, y, z).
using Vec3 = std::array<double, 3>;
// Three corner indices into a point array.
using Triangle = std::array<int32_t, 3>;
// A 3x3 matrix, row-major: M[Row][Column].
using Matrix3 = std::array<std::array<double, 3>, 3>;

// Half the length of (B - A) x (C - A); never negative, independent of the corner order.
double TriangleArea(const Vec3& A, const Vec3& B, const Vec3& C);

// Out = (B - A) x (C - A) divided by its length. A degenerate triangle gives non-finite components.
void TriangleNormal(Vec3& Out, const Vec3& A, const Vec3& B, const Vec3& C);

// A . (B x C) / 6: the signed volume of the tetrahedron (origin, A, B, C).
double SignedTetraVolume(const Vec3& A, const Vec3& B, const Vec3& C);

// True when every coordinate differs by strictly less than Tolerance (widened to double). Inline: the self-intersection
// test asks it for every corner pair of every triangle pair it meets.
inline bool SamePoint(const Vec3& P, const Vec3& Q, float Tolerance)
{
	const double Tol = static_cast<double>(Tolerance);
	return std::fabs(P[0] - Q[0]) < Tol && std::fabs(P[1] - Q[1]) < Tol && std::fabs(P[2] - Q[2]) < Tol;
}

// The base-Base digits of N mirrored behind the radix point; in [0, 1). RadicalInverse(0, b) = 0.
double RadicalInverse(uint64_t N, uint32_t Base);

// Jacobi eigen-decomposition of the symmetric matrix A (at most 24 rotations): OutQ is a rotation whose
// columns are the eigenvectors, OutD = Q^T A Q (nearly diagonal). Polls cancellation once per rotation.
void Diagonalize(const Matrix3& A, Matrix3& OutQ, Matrix3& OutD);
} // namespace tw_coacd
