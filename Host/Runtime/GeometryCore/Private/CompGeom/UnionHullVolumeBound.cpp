#include "UnionHullVolumeBound.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The hull H of A and B holds (1 - t) A + t B for every t in [0, 1], and by the Brunn-Minkowski inequality that set's
// volume is at least ((1 - t) vol(A)^(1/3) + t vol(B)^(1/3))^3. Along an axis it spans
// [(1 - t) a0 + t b0, (1 - t) a1 + t b1]; where both ends move the same way as t grows, sets at increasing t whose spans
// do not overlap are disjoint, so the sum of their volume bounds is a bound on vol(H). Far apart sets fit many such
// slabs between them, which is what makes the bound useful: the volume a far merge adds.
//
// Rounding: ComputeVolume sums at most 2n - 4 tetrahedra (n points) from its first point; each term is off by a few
// epsilon of (sqrt(3) E)^3 (E the bounds' largest extent) and the running sum by epsilon times the sum of the terms'
// magnitudes, so its error stays below 6 (T + 50)^2 epsilon E^3 for T terms; the margin below takes seven times that. A
// point set that the hull judges flat (within 1e-12 of its coordinates' scale of a plane, so truly within twice that)
// gets volume 0, although it may hold up to 4 sqrt(3) x 1e-12 x scale x E^2: 1e-11 x scale x E^2 is subtracted too. The slabs'
// ends are compared with room for the rounding of their own expressions and the sum of the slab bounds is taken 1e-9 smaller than
// computed. A volume known otherwise to be at most the union hull's true volume counts as one more bound on it, under the same
// margins.

namespace UE::Geometry::UnionHullVolumeBound
{
namespace
{

constexpr double Epsilon = std::numeric_limits<double>::epsilon();
// Slabs packed per direction; fewer only make the bound smaller.
constexpr int32 MaxSlabs = 64;

double RoundingMargin(int32 NumTriangles, double Extent)
{
	const double Terms = double(std::max(NumTriangles, 0)) + 50.0;
	return 1e-14 * Terms * Terms * Extent * Extent * Extent;
}

// The volume bound of the slabs packed from the first set (span [A0, A1], cube root of its volume bound CubeRootA, the
// bound itself VolumeA) towards the second ([B0, B1], CubeRootB), greedily at the smallest t whose span starts past the
// last one's end; 0 when the ends do not both move forward.
double PackSlabs(double A0, double A1, double B0, double B1, double VolumeA, double CubeRootA, double CubeRootB)
{
	if (!(B0 > A0 && B1 > A1))
	{
		return 0.0;
	}
	const double Scale = std::max(std::max(std::abs(A0), std::abs(A1)), std::max(std::abs(B0), std::abs(B1)));
	// Each end below is within 3.5 epsilon x Scale of its exact value.
	const double Slack = 16.0 * Epsilon * Scale;
	const double LowerStep = B0 - A0, UpperStep = B1 - A1;
	double Sum = VolumeA;
	double Upper = A1;
	for (int32 Slab = 0; Slab < MaxSlabs; ++Slab)
	{
		const double T = (Upper + 2.0 * Slack - A0) / LowerStep;
		if (!(T <= 1.0))
		{
			break;
		}
		if (!(A0 + T * LowerStep >= Upper + Slack))
		{
			break;
		}
		const double Root = (1.0 - T) * CubeRootA + T * CubeRootB;
		Sum += Root * Root * Root;
		Upper = A1 + T * UpperStep;
	}
	return Sum;
}

} // namespace

double HullVolumeLowerBound(double Volume, int32 NumTriangles, const FAxisAlignedBox3d& Bounds)
{
	if (Bounds.IsEmpty())
	{
		return 0.0;
	}
	const double Bound = Volume - RoundingMargin(NumTriangles, Bounds.MaxDim());
	return std::isfinite(Bound) ? std::max(Bound, 0.0) : 0.0;
}

double UnionHullVolumeLowerBound(const FPointSet& A, const FPointSet& B, double KnownVolume)
{
	constexpr double Lowest = -std::numeric_limits<double>::infinity();
	if (A.Bounds.IsEmpty() || B.Bounds.IsEmpty() || !(A.VolumeLowerBound >= 0.0) || !(B.VolumeLowerBound >= 0.0) ||
		!(KnownVolume >= 0.0))
	{
		return Lowest;
	}
	FAxisAlignedBox3d Union = A.Bounds;
	Union.Contain(B.Bounds);
	const double Extent = Union.MaxDim();
	double Scale = 0.0;
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		Scale = std::max(Scale, std::max(std::abs(Union.Min[Axis]), std::abs(Union.Max[Axis])));
	}
	const int32 NumPoints = A.NumPoints + B.NumPoints;
	const double Margin = RoundingMargin(2 * NumPoints - 4, Extent) + 1e-11 * std::max(Scale, Extent) * Extent * Extent;
	if (!std::isfinite(Margin) || !std::isfinite(A.VolumeLowerBound) || !std::isfinite(B.VolumeLowerBound) ||
		!std::isfinite(KnownVolume))
	{
		return Lowest;
	}
	const double RootA = std::cbrt(A.VolumeLowerBound), RootB = std::cbrt(B.VolumeLowerBound);
	double Best = std::max(std::max(A.VolumeLowerBound, B.VolumeLowerBound), KnownVolume);
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		const double A0 = A.Bounds.Min[Axis], A1 = A.Bounds.Max[Axis];
		const double B0 = B.Bounds.Min[Axis], B1 = B.Bounds.Max[Axis];
		// From A towards B and from B towards A, with B on either side of A (mirrored, the same packing runs the other way).
		Best = std::max(Best, PackSlabs(A0, A1, B0, B1, A.VolumeLowerBound, RootA, RootB));
		Best = std::max(Best, PackSlabs(-B1, -B0, -A1, -A0, B.VolumeLowerBound, RootB, RootA));
		Best = std::max(Best, PackSlabs(B0, B1, A0, A1, B.VolumeLowerBound, RootB, RootA));
		Best = std::max(Best, PackSlabs(-A1, -A0, -B1, -B0, A.VolumeLowerBound, RootA, RootB));
	}
	return Best * (1.0 - 1e-9) - Margin;
}

} // namespace UE::Geometry::UnionHullVolumeBound
