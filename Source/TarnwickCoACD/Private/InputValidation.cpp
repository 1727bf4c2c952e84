/*
 * Rejects unusable input by throwing std::runtime_error. ValidateInput checks the caller's raw
 * arrays in an order where later steps rely on earlier ones: pointers and counts, settings, finite
 * coordinates, index range, then triangle shape. CheckComponent later tests one connected
 * component for its extent and enclosed volume. Both return the longest side of the bounding box,
 * from which DecomposeComponents rescales the concavity threshold.
 */
#include "InputValidation.h"

#include "RunContext.h"

#include <cfloat>
#include <cmath>
#include <stdexcept>

namespace tw_coacd
{
namespace
{
// The largest int32, so that counts survive the casts to int32 in later steps and three times a
// count cannot overflow uint64.
constexpr uint64 MaxCount = 2147483647;

bool IsUsableExtent(double Extent)
{
	// Finite coordinates can still overflow when subtracted, as 1e308 - (-1e308) does, hence the
	// finite test. DBL_MIN is the smallest normal double, so zero and subnormal extents fail
	// before anything is divided by them.
	return std::isfinite(Extent) && Extent > DBL_MIN;
}

bool InRange(int32 Value, int32 Min, int32 Max)
{
	return Value >= Min && Value <= Max;
}

bool AreSettingsValid(const Settings& S)
{
	return std::isfinite(S.Threshold) && S.Threshold > 0.0 && S.Threshold <= 1.0 && InRange(S.MaxHulls, 1, 65536) &&
		   InRange(S.Resolution, 1, 1000000) && InRange(S.MctsNodes, 1, 512) && InRange(S.MctsIterations, 1, 100000) &&
		   InRange(S.MctsMaxDepth, 1, 16);
}

double LargestExtent(const Vec3& Min, const Vec3& Max)
{
	return std::fmax(std::fmax(Max[0] - Min[0], Max[1] - Min[1]), Max[2] - Min[2]);
}

Vec3 NormalizedCorner(const Vec3& P, const Vec3& Min, double Extent)
{
	return {(P[0] - Min[0]) / Extent, (P[1] - Min[1]) / Extent, (P[2] - Min[2]) / Extent};
}

Vec3 Sub(const Vec3& A, const Vec3& B)
{
	return {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
}

Vec3 Cross(const Vec3& A, const Vec3& B)
{
	return {A[1] * B[2] - A[2] * B[1], A[2] * B[0] - A[0] * B[2], A[0] * B[1] - A[1] * B[0]};
}

double Dot(const Vec3& A, const Vec3& B)
{
	return A[0] * B[0] + A[1] * B[1] + A[2] * B[2];
}
} // namespace

double ValidateInput(const InputMesh& Mesh, const Settings& InSettings)
{
	if (!Mesh.Vertices || !Mesh.Indices || Mesh.VertexCount < 4 || Mesh.TriangleCount < 4 || Mesh.VertexCount > MaxCount ||
		Mesh.TriangleCount > MaxCount)
	{
		throw std::runtime_error("Expected a non-empty closed triangle mesh with 32-bit indices.");
	}
	if (!AreSettingsValid(InSettings))
	{
		throw std::runtime_error("Invalid decomposition settings.");
	}

	Vec3 Min{Mesh.Vertices[0], Mesh.Vertices[1], Mesh.Vertices[2]};
	Vec3 Max = Min;
	for (uint64 Index = 0; Index < Mesh.VertexCount * 3; ++Index)
	{
		PollCancel();
		const double Value = Mesh.Vertices[Index];
		if (!std::isfinite(Value))
		{
			throw std::runtime_error("Mesh contains a non-finite vertex.");
		}
		// Coordinates are packed x, y, z: index 7 is the y (7 % 3 = 1) of vertex 2.
		const uint64 Axis = Index % 3;
		Min[Axis] = std::fmin(Min[Axis], Value);
		Max[Axis] = std::fmax(Max[Axis], Value);
	}
	const double Extent = LargestExtent(Min, Max);
	if (!IsUsableExtent(Extent))
	{
		throw std::runtime_error("Mesh has zero or unrepresentable extent.");
	}

	const int64 VertexCount = int64(Mesh.VertexCount);
	// Has to finish before the triangle loop below, which uses the indices to address the vertex
	// array unchecked.
	for (uint64 Index = 0; Index < Mesh.TriangleCount * 3; ++Index)
	{
		PollCancel();
		if (Mesh.Indices[Index] < 0 || Mesh.Indices[Index] >= VertexCount)
		{
			throw std::runtime_error("Mesh contains an out-of-range triangle index.");
		}
	}

	for (uint64 Tri = 0; Tri < Mesh.TriangleCount; ++Tri)
	{
		PollCancel();
		const int32* Corners = Mesh.Indices + Tri * 3;
		if (Corners[0] == Corners[1] || Corners[1] == Corners[2] || Corners[0] == Corners[2])
		{
			throw std::runtime_error("Mesh contains a triangle with repeated indices.");
		}
		Vec3 C[3];
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			const double* P = Mesh.Vertices + uint64(Corners[Corner]) * 3;
			C[Corner] = NormalizedCorner({P[0], P[1], P[2]}, Min, Extent);
		}
		const Vec3 Normal = Cross(Sub(C[1], C[0]), Sub(C[2], C[0]));
		// The squared length of the cross product is the square of twice the area, so the limit
		// means a doubled area of 1e-12 in normalized units. With extent 100, a right triangle
		// with legs of 1 has normalized legs of 0.01, giving 1e-4 squared, or 1e-8, and passes.
		if (Dot(Normal, Normal) <= 1e-24)
		{
			throw std::runtime_error("Mesh contains a degenerate triangle at its normalized scale.");
		}
	}
	return Extent;
}

double CheckComponent(const PlainMesh& Component)
{
	// With no points Min equals Max, so an empty component fails the extent check.
	Vec3 Min = Component.Points.empty() ? Vec3{} : Component.Points[0];
	Vec3 Max = Min;
	for (const Vec3& P : Component.Points)
	{
		PollCancel();
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			Min[Axis] = std::fmin(Min[Axis], P[Axis]);
			Max[Axis] = std::fmax(Max[Axis], P[Axis]);
		}
	}
	const double Extent = LargestExtent(Min, Max);
	if (!IsUsableExtent(Extent))
	{
		throw std::runtime_error("A connected component has zero or unrepresentable extent.");
	}

	// Six times the signed enclosed volume in units of the extent cubed; the sign depends on the winding only.
	double TripleProductSum = 0.0;
	for (const Triangle& Tri : Component.Triangles)
	{
		PollCancel();
		const Vec3 C0 = NormalizedCorner(Component.Points[Tri[0]], Min, Extent);
		const Vec3 C1 = NormalizedCorner(Component.Points[Tri[1]], Min, Extent);
		const Vec3 C2 = NormalizedCorner(Component.Points[Tri[2]], Min, Extent);
		TripleProductSum += Dot(C0, Cross(C1, C2));
	}
	// Taking the magnitude accepts either winding. A cube sums to 6 or -6, a closed 1 x 1 x 0.001
	// slab to 0.006 in magnitude; a flat shell sums to about 0 and is refused.
	if (std::fabs(TripleProductSum) <= 1e-15)
	{
		throw std::runtime_error("A connected component has no reliably measurable enclosed volume.");
	}
	return Extent;
}
} // namespace tw_coacd
