/*
 * Computes triangle areas, normals and tetrahedron volumes from cross products and determinants,
 * mirrors digits for quasi-random sampling, and diagonalises symmetric 3x3 matrices. Corner order
 * sets the sign of the volume and the direction of the normal, but not the area. Results depend on
 * the arguments alone; only the eigen solver also polls for cancellation.
 */
#include "GeometryHelpers.h"

#include "RunContext.h"

#include <cmath>
#include <type_traits>

namespace tw_coacd
{
namespace
{
Vec3 Cross(const Vec3& U, const Vec3& V)
{
	return {U[1] * V[2] - U[2] * V[1], U[2] * V[0] - U[0] * V[2], U[0] * V[1] - U[1] * V[0]};
}

Vec3 Sub(const Vec3& U, const Vec3& V)
{
	return {U[0] - V[0], U[1] - V[1], U[2] - V[2]};
}

double Length(const Vec3& V)
{
	return std::sqrt(V[0] * V[0] + V[1] * V[1] + V[2] * V[2]);
}
} // namespace

double TriangleArea(const Vec3& A, const Vec3& B, const Vec3& C)
{
	return Length(Cross(Sub(B, A), Sub(C, A))) * 0.5;
}

void TriangleNormal(Vec3& Out, const Vec3& A, const Vec3& B, const Vec3& C)
{
	const Vec3 N = Cross(Sub(B, A), Sub(C, A));
	const double L = Length(N);
	Out = {N[0] / L, N[1] / L, N[2] / L};
}

double SignedTetraVolume(const Vec3& A, const Vec3& B, const Vec3& C)
{
	// The determinant written out. The unit points on x, y and z, in that order, give 1/6;
	// swapping any two corners flips the sign.
	return (B[0] * C[1] * A[2] - C[0] * B[1] * A[2] + A[1] * C[0] * B[2] - A[0] * C[1] * B[2] - A[1] * B[0] * C[2] +
			A[0] * B[1] * C[2]) /
		   6.0;
}

namespace
{
// With the base known when compiling, the digit division becomes a multiplication; the digits and sums are the same.
template <typename BaseType> double RadicalInverseIn(uint64_t N, BaseType Base)
{
	double Result = 0.0;
	const double Factor = 1.0 / static_cast<double>(Base);
	double Digit = Factor;
	while (N != 0)
	{
		// Lowest digit first, each weighted one place further down: N = 6 in base 2 has digits 0,
		// 1, 1 and gives 0.25 + 0.125 = 0.375.
		Result += static_cast<double>(N % Base) * Digit;
		N /= Base;
		Digit *= Factor;
	}
	return Result;
}
} // namespace

double RadicalInverse(uint64_t N, uint32_t Base)
{
	// The surface samples use bases 2 and 3.
	if (Base == 2)
	{
		return RadicalInverseIn(N, std::integral_constant<uint64_t, 2>());
	}
	if (Base == 3)
	{
		return RadicalInverseIn(N, std::integral_constant<uint64_t, 3>());
	}
	return RadicalInverseIn(N, uint64_t(Base));
}

void Diagonalize(const Matrix3& A, Matrix3& OutQ, Matrix3& OutD)
{
	// Jacobi rotations accumulated in a quaternion, which keeps Q orthonormal without re-orthogonalisation.
	double Q[4] = {0.0, 0.0, 0.0, 1.0};
	// OutQ and OutD are rebuilt from Q at the top of a pass, so they match each other even if the
	// last pass still turns Q. A is read after OutQ is written and must not be the same object.
	for (int32_t Pass = 0; Pass < 24; ++Pass)
	{
		PollCancel();
		const double X = Q[0], Y = Q[1], Z = Q[2], W = Q[3];
		Matrix3& R = OutQ;
		R[0][0] = X * X - Y * Y - Z * Z + W * W;
		R[0][1] = 2.0 * (X * Y - Z * W);
		R[0][2] = 2.0 * (X * Z + Y * W);
		R[1][0] = 2.0 * (X * Y + Z * W);
		R[1][1] = -X * X + Y * Y - Z * Z + W * W;
		R[1][2] = 2.0 * (Y * Z - X * W);
		R[2][0] = 2.0 * (X * Z - Y * W);
		R[2][1] = 2.0 * (Y * Z + X * W);
		R[2][2] = -X * X - Y * Y + Z * Z + W * W;

		Matrix3 AQ{};
		for (int32_t Row = 0; Row < 3; ++Row)
		{
			for (int32_t Col = 0; Col < 3; ++Col)
			{
				AQ[Row][Col] = A[Row][0] * R[0][Col] + A[Row][1] * R[1][Col] + A[Row][2] * R[2][Col];
			}
		}
		for (int32_t Row = 0; Row < 3; ++Row)
		{
			for (int32_t Col = 0; Col < 3; ++Col)
			{
				OutD[Row][Col] = R[0][Row] * AQ[0][Col] + R[1][Row] * AQ[1][Col] + R[2][Row] * AQ[2][Col];
			}
		}

		const double Off[3] = {OutD[1][2], OutD[0][2], OutD[0][1]};
		const double Abs[3] = {std::fabs(Off[0]), std::fabs(Off[1]), std::fabs(Off[2])};
		// K is the axis to turn about: the largest off-diagonal entry lies in the plane of the
		// other two axes, K1 and K2.
		const int32_t K = (Abs[0] > Abs[1] && Abs[0] > Abs[2]) ? 0 : (Abs[1] > Abs[2] ? 1 : 2);
		const int32_t K1 = (K + 1) % 3;
		const int32_t K2 = (K + 2) % 3;
		if (Off[K] == 0.0)
		{
			break;
		}
		double Theta = (OutD[K2][K2] - OutD[K1][K1]) / (2.0 * Off[K]);
		const double Sign = Theta > 0.0 ? 1.0 : -1.0;
		Theta *= Sign;
		// For a huge Theta the added 1 hardly matters, and skipping the square avoids overflow.
		const double Root = Theta < 1000000.0 ? std::sqrt(Theta * Theta + 1.0) : Theta;
		// The smaller root keeps the turn within 45 degrees. Equal diagonal entries give Theta 0,
		// Sign -1, T = -1 and C of about 0.7071.
		const double T = Sign / (Theta + Root);
		const double C = 1.0 / std::sqrt(T * T + 1.0);
		// The angle is too small to change anything in double precision, so further passes would
		// repeat this one.
		if (C == 1.0)
		{
			break;
		}
		double J[4] = {0.0, 0.0, 0.0, 0.0};
		// Half-angle formula: C is the cosine of the full turn, while a quaternion stores the sine
		// and cosine of half of it.
		J[K] = -Sign * std::sqrt((1.0 - C) * 0.5);
		J[3] = std::sqrt(1.0 - J[K] * J[K]);
		if (J[3] == 1.0)
		{
			break;
		}
		Q[0] = J[3] * X + J[0] * W + J[2] * Y - J[1] * Z;
		Q[1] = J[1] * W - J[2] * X + J[3] * Y + J[0] * Z;
		Q[2] = J[2] * W + J[1] * X - J[0] * Y + J[3] * Z;
		Q[3] = J[3] * W - J[0] * X - J[1] * Y - J[2] * Z;
		const double Norm = std::sqrt(Q[0] * Q[0] + Q[1] * Q[1] + Q[2] * Q[2] + Q[3] * Q[3]);
		for (double& Component : Q)
		{
			Component /= Norm;
		}
	}
}
} // namespace tw_coacd
