// Triangle-triangle intersection after Möller's interval test ("A Fast Triangle-Triangle Intersection Test", 1997), in
// single precision, with its coplanar edge and point tests. Near-coplanar pairs are settled in the projection plane,
// and a degenerate triangle (a segment) borrows a plane that contains its direction.
#include "TriangleBVH.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tw_coacd
{
namespace
{
typedef float FVec[3];

constexpr float DistanceSnap = 1e-6f;
constexpr float IntervalGap = 1e-6f;
// Squared sines of the angle between the planes below which they count as nearly parallel and as parallel: the squares
// of 1/60 and 1/600 as single-precision values.
constexpr float NearlyParallel = 0.0002777777860562007f;
constexpr float Parallel = 2.7777778605620073e-6f;

void Sub(const float A[3], const float B[3], float Out[3])
{
	Out[0] = A[0] - B[0];
	Out[1] = A[1] - B[1];
	Out[2] = A[2] - B[2];
}

float Dot(const float A[3], const float B[3])
{
	return A[0] * B[0] + A[1] * B[1] + A[2] * B[2];
}

void Cross(const float A[3], const float B[3], float Out[3])
{
	Out[0] = A[1] * B[2] - A[2] * B[1];
	Out[1] = A[2] * B[0] - A[0] * B[2];
	Out[2] = A[0] * B[1] - A[1] * B[0];
}

// A component of a cross product whose two products cancel below their rounding is taken as exactly zero.
float CancelledDifference(float P, float Q)
{
	const float Difference = P - Q;
	return (std::fabs(P) + std::fabs(Q)) * 0x1p-23f > std::fabs(Difference) ? 0.0f : Difference;
}

// Returns whether the triangle is non-degenerate; Out is its normal, unit length unless it is tiny.
bool ComputeNormal(const float A[3], const float B[3], const float C[3], float Out[3])
{
	float E1[3], E2[3];
	Sub(B, A, E1);
	Sub(C, A, E2);
	Out[0] = CancelledDifference(E1[1] * E2[2], E1[2] * E2[1]);
	Out[1] = CancelledDifference(E1[2] * E2[0], E1[0] * E2[2]);
	Out[2] = CancelledDifference(E1[0] * E2[1], E1[1] * E2[0]);
	const float Length = std::sqrt(Dot(Out, Out));
	if (Length > 1e-20f)
	{
		for (int Axis = 0; Axis < 3; ++Axis)
		{
			Out[Axis] = float(double(Out[Axis]) / double(Length));
		}
	}
	return Length > 0.0f;
}

// The plane normal for a segment (P0, P1) of a degenerate triangle, against the other triangle's normal Other.
void SegmentNormal(const float P0[3], const float P1[3], const float Other[3], float Out[3])
{
	float Direction[3];
	Sub(P1, P0, Direction);
	const float Length = std::sqrt(Dot(Direction, Direction));
	if (Length > 1e-20f)
	{
		for (int Axis = 0; Axis < 3; ++Axis)
		{
			Direction[Axis] /= Length;
		}
	}
	if (std::fabs(Dot(Direction, Other)) < 1e-8f)
	{
		Out[0] = Other[0];
		Out[1] = Other[1];
		Out[2] = Other[2];
		return;
	}
	// The unit axis on which the direction is smallest, crossed with it, is perpendicular to the segment.
	const float X = std::fabs(Direction[0]), Y = std::fabs(Direction[1]), Z = std::fabs(Direction[2]);
	int Smallest;
	if (Y > X)
	{
		Smallest = X < Z ? 0 : 2;
	}
	else
	{
		Smallest = Y < Z ? 1 : 2;
	}
	float E[3] = {0.0f, 0.0f, 0.0f};
	E[Smallest] = 1.0f;
	Cross(E, Direction, Out);
}

bool EdgesMeet(const float P0[3], const float P1[3], const float Q0[3], const float Q1[3], int I, int J)
{
	const float Ai = P1[I] - P0[I], Aj = P1[J] - P0[J];
	const float Bi = Q0[I] - Q1[I], Bj = Q0[J] - Q1[J];
	const float Ci = P0[I] - Q0[I], Cj = P0[J] - Q0[J];
	const float F = Aj * Bi - Ai * Bj;
	const float D = Bj * Ci - Bi * Cj;
	if ((F > 0.0f && D >= 0.0f && D <= F) || (F < 0.0f && D <= 0.0f && D >= F))
	{
		const float E = Ai * Cj - Aj * Ci;
		return (F > 0.0f && E >= 0.0f && E <= F) || (F < 0.0f && E <= 0.0f && E >= F);
	}
	if (std::fabs(D) < 1e-10f && std::fabs(F) < 1e-10f)
	{
		// Collinear edges: compare their extents on the axis where Q's edge is longer.
		const bool bUseJ = std::fabs(Bj) > std::fabs(Bi);
		const float H = bUseJ ? Cj : Ci;
		const float G = H + (bUseJ ? Aj : Ai);
		const float M = -(bUseJ ? Bj : Bi);
		return M > std::min(H, G) && std::max(H, G) > 0.0f;
	}
	return false;
}

bool PointInTriangle(const float P[3], const float Q0[3], const float Q1[3], const float Q2[3], int I, int J)
{
	auto EdgeValue = [P, I, J](const float A[3], const float B[3])
	{ return (B[J] - A[J]) * (P[I] - A[I]) - (B[I] - A[I]) * (P[J] - A[J]); };
	const float E0 = EdgeValue(Q0, Q1);
	const float E1 = EdgeValue(Q1, Q2);
	const float E2 = EdgeValue(Q2, Q0);
	return E0 * E1 > 0.0f && E0 * E2 > 0.0f;
}

bool CoplanarTrianglesIntersect(const float M1[3], const float M2[3], const float* const A[3], const float* const B[3])
{
	const float SumX = std::fabs(M1[0]) + std::fabs(M2[0]);
	const float SumY = std::fabs(M1[1]) + std::fabs(M2[1]);
	const float SumZ = std::fabs(M1[2]) + std::fabs(M2[2]);
	int I, J;
	if (SumX > SumY && SumX > SumZ)
	{
		I = 1, J = 2;
	}
	else if (SumX > SumY || SumY < SumZ)
	{
		I = 0, J = 1;
	}
	else
	{
		I = 0, J = 2;
	}
	for (int EdgeA = 0; EdgeA < 3; ++EdgeA)
	{
		for (int EdgeB = 0; EdgeB < 3; ++EdgeB)
		{
			if (EdgesMeet(A[EdgeA], A[(EdgeA + 1) % 3], B[EdgeB], B[(EdgeB + 1) % 3], I, J))
			{
				return true;
			}
		}
	}
	return PointInTriangle(A[0], B[0], B[1], B[2], I, J) || PointInTriangle(B[0], A[0], A[1], A[2], I, J);
}

// Snaps tiny distances to zero. When all three snap, the pair counts as coplanar unless the planes are clearly tilted;
// then the largest raw distance is restored so the interval test still sees a side. Returns true when coplanar.
bool SnapDistances(float Distances[3], float Sine2, bool bAnyDegenerate)
{
	const float Raw[3] = {Distances[0], Distances[1], Distances[2]};
	for (int Corner = 0; Corner < 3; ++Corner)
	{
		if (std::fabs(Distances[Corner]) < DistanceSnap)
		{
			Distances[Corner] = 0.0f;
		}
	}
	if (Distances[0] != 0.0f || Distances[1] != 0.0f || Distances[2] != 0.0f)
	{
		return false;
	}
	if (Sine2 < NearlyParallel || bAnyDegenerate)
	{
		return true;
	}
	const float A0 = std::fabs(Raw[0]), A1 = std::fabs(Raw[1]), A2 = std::fabs(Raw[2]);
	if (A0 >= A1 && A0 >= A2)
	{
		Distances[0] = Raw[0];
	}
	else if (A1 >= A0 && A1 >= A2)
	{
		Distances[1] = Raw[1];
	}
	else if (A2 >= A0 && A2 >= A1)
	{
		Distances[2] = Raw[2];
	}
	else
	{
		throw std::runtime_error("Unexpected case value");
	}
	return false;
}

void ComputeInterval(const float Projections[3], const float D[3], float& OutMin, float& OutMax)
{
	int Lone;
	if (D[0] * D[1] > 0.0f)
	{
		Lone = 2;
	}
	else if (D[0] * D[2] > 0.0f)
	{
		Lone = 1;
	}
	else if (D[1] * D[2] > 0.0f || D[0] != 0.0f)
	{
		Lone = 0;
	}
	else if (D[1] != 0.0f)
	{
		Lone = 1;
	}
	else if (D[2] != 0.0f)
	{
		Lone = 2;
	}
	else
	{
		throw std::runtime_error(
			"triangles are coplanar (!?). This is an ERROR, as this case should have been dealt with by the caller");
	}
	const int B = Lone == 0 ? 1 : 0;
	const int C = Lone == 2 ? 1 : 2;
	const float T = std::clamp(D[Lone] / (D[Lone] - D[B]), 0.0f, 1.0f);
	const float U = std::clamp(D[Lone] / (D[Lone] - D[C]), 0.0f, 1.0f);
	const float X0 = Projections[Lone] + (Projections[B] - Projections[Lone]) * T;
	const float X1 = Projections[Lone] + (Projections[C] - Projections[Lone]) * U;
	OutMin = std::min(X0, X1);
	OutMax = std::max(X0, X1);
}
} // namespace

bool TrianglesIntersect(const float V0[3], const float V1[3], const float V2[3], const float U0[3], const float U1[3],
						const float U2[3])
{
	const float* const V[3] = {V0, V1, V2};
	const float* const U[3] = {U0, U1, U2};
	float N1[3], N2[3];
	const bool bValidV = ComputeNormal(V0, V1, V2, N1);
	const bool bValidU = ComputeNormal(U0, U1, U2, N2);
	if (!bValidV && !bValidU)
	{
		throw std::runtime_error("unexpected code path was hit");
	}
	if (!bValidU)
	{
		SegmentNormal(U0, U1, N1, N2);
	}
	else if (!bValidV)
	{
		SegmentNormal(V0, V1, N2, N1);
	}
	const bool bAnyDegenerate = !bValidV || !bValidU;

	float D[3];
	Cross(N1, N2, D);
	const float Sine2 = Dot(D, D);

	const float OffsetV = Dot(N1, V0);
	float Du[3] = {Dot(N1, U0) - OffsetV, Dot(N1, U1) - OffsetV, Dot(N1, U2) - OffsetV};
	if (SnapDistances(Du, Sine2, bAnyDegenerate))
	{
		return CoplanarTrianglesIntersect(N1, N1, U, V);
	}
	const float OffsetU = Dot(N2, U0);
	float Dv[3] = {Dot(N2, V0) - OffsetU, Dot(N2, V1) - OffsetU, Dot(N2, V2) - OffsetU};
	if (SnapDistances(Dv, Sine2, bAnyDegenerate))
	{
		return CoplanarTrianglesIntersect(N2, N2, V, U);
	}

	if ((Du[0] * Du[1] > 0.0f && Du[0] * Du[2] > 0.0f) || (Dv[0] * Dv[1] > 0.0f && Dv[0] * Dv[2] > 0.0f))
	{
		return false;
	}
	if (Sine2 < Parallel)
	{
		return CoplanarTrianglesIntersect(N1, N2, V, U);
	}
	// For planes at a shallow angle the projection onto the dominant plane must overlap before the intervals count.
	if (double(Sine2) < 0.7084027777777778 && !CoplanarTrianglesIntersect(N1, N2, V, U))
	{
		return false;
	}

	const float Ax = std::fabs(D[0]), Ay = std::fabs(D[1]), Az = std::fabs(D[2]);
	const int Axis = (Ax >= Ay && Ax >= Az) ? 0 : (Ay >= Az ? 1 : 2);
	const float ProjectedV[3] = {V0[Axis], V1[Axis], V2[Axis]};
	const float ProjectedU[3] = {U0[Axis], U1[Axis], U2[Axis]};
	float VMin, VMax, UMin, UMax;
	ComputeInterval(ProjectedV, Dv, VMin, VMax);
	ComputeInterval(ProjectedU, Du, UMin, UMax);
	return !(UMin - VMax > IntervalGap || VMin - UMax > IntervalGap);
}
} // namespace tw_coacd
