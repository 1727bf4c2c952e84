#include "ConcavityCost.h"

#include "RunContext.h"
#include "SolverParams.h"

#include <nanoflann.hpp>

#include <algorithm>
#include <cmath>

// The KD-tree calls below use nanoflann's 1.4 interface (SearchParams, knnSearch returning the count).
static_assert(NANOFLANN_VERSION >= 0x140 && NANOFLANN_VERSION < 0x150, "nanoflann 1.4.x is required");

namespace tw_coacd
{
namespace
{
constexpr size_t NeighboursPerSample = 10;
constexpr size_t LeafSize = 10;
constexpr double ExactHit = 1e-14;
constexpr double FallbackDistance = 10.0;
constexpr double OnPlaneBand = 1e-8;
// The squared distance ratio by which a second nearest sample lies clearly farther than the nearest.
constexpr double ClearlyFartherSq = 1.0001;

struct PointCloud
{
	const std::vector<Vec3>& Points;

	size_t kdtree_get_point_count() const { return Points.size(); }
	double kdtree_get_pt(size_t Index, size_t Axis) const { return Points[Index][Axis]; }
	template <class BoxType> bool kdtree_get_bbox(BoxType&) const { return false; }
};

using KdTree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, PointCloud>, PointCloud, 3, size_t>;

Vec3 Sub(const Vec3& U, const Vec3& V)
{
	return {U[0] - V[0], U[1] - V[1], U[2] - V[2]};
}

Vec3 Cross(const Vec3& U, const Vec3& V)
{
	return {U[1] * V[2] - U[2] * V[1], U[2] * V[0] - U[0] * V[2], U[0] * V[1] - U[1] * V[0]};
}

double Dot(const Vec3& U, const Vec3& V)
{
	return U[0] * V[0] + U[1] * V[1] + U[2] * V[2];
}

double Length(const Vec3& V)
{
	return std::sqrt(Dot(V, V));
}

// True when the query's distance (the smallest to the triangles that carry its nearest samples) is at most Limit, told
// from its nearest sample's triangle alone: that triangle is among those measured when the second nearest sample lies
// clearly farther (no rounding of the search can then leave the nearest out), and the smallest distance is no larger
// than any one of them. False means only that this test cannot tell.
bool IsWithinLimitByNearest(const Vec3& Q, const KdTree& Tree, const std::vector<int32_t>& TriangleOf, const PartMesh& Mesh,
							double Limit)
{
	size_t Nearest[2];
	double DistancesSq[2];
	const size_t Found = Tree.knnSearch(Q.data(), 2, Nearest, DistancesSq);
	if (Found == 0 || (Found == 2 && !(DistancesSq[1] > ClearlyFartherSq * DistancesSq[0])))
	{
		return false;
	}
	const Triangle& T = Mesh.Triangles[TriangleOf[Nearest[0]]];
	return PointTriangleDistance(Q, Mesh.Points[T[0]], Mesh.Points[T[1]], Mesh.Points[T[2]]) <= Limit;
}

// One direction of the sampled distance: every query sample against the triangles of Mesh that carry its nearest
// samples. Returns false when the limit stopped the scan. With bOnlyAboveLimit, queries shown to lie within Limit are
// passed over: they can neither stop the scan nor lift the result above Limit, so the result is then exact only in
// whether it exceeds Limit.
bool ScanDirection(const std::vector<Vec3>& Queries, const KdTree& Tree, const std::vector<int32_t>& TriangleOf,
				   const PartMesh& Mesh, double Limit, bool bOnlyAboveLimit, double& InOutResult)
{
	size_t Neighbours[NeighboursPerSample];
	double DistancesSq[NeighboursPerSample];
	// A passed-over query must not be one that the fallback distance would have replaced.
	const bool bPassOver = bOnlyAboveLimit && Limit >= ExactHit && Limit < FallbackDistance;
	for (const Vec3& Q : Queries)
	{
		PollCancel();
		if (bPassOver && IsWithinLimitByNearest(Q, Tree, TriangleOf, Mesh, Limit))
		{
			continue;
		}
		const size_t Found = Tree.knnSearch(Q.data(), NeighboursPerSample, Neighbours, DistancesSq);
		double Best = NotMeasurable;
		int32_t Tested[NeighboursPerSample];
		size_t TestedCount = 0;
		for (size_t Index = 0; Index < Found; ++Index)
		{
			// Neighbouring samples often lie on one triangle; its distance is the same each time and cannot lower Best.
			const int32_t TriangleIndex = TriangleOf[Neighbours[Index]];
			if (std::find(Tested, Tested + TestedCount, TriangleIndex) != Tested + TestedCount)
			{
				continue;
			}
			Tested[TestedCount++] = TriangleIndex;
			const Triangle& T = Mesh.Triangles[TriangleIndex];
			const double D = PointTriangleDistance(Q, Mesh.Points[T[0]], Mesh.Points[T[1]], Mesh.Points[T[2]]);
			if (D < Best)
			{
				Best = D;
				if (D < ExactHit)
				{
					break;
				}
			}
		}
		if (Best > FallbackDistance)
		{
			Best = std::sqrt(DistancesSq[0]);
		}
		if (Best > InOutResult && Best < NotMeasurable)
		{
			InOutResult = Best;
			if (Best > Limit)
			{
				return false;
			}
		}
	}
	return true;
}
// SampledHausdorff, or with bOnlyAboveLimit a value exact only in whether it exceeds Limit.
double MeasureSampledHausdorff(const PartMesh& MeshA, const std::vector<Vec3>& SamplesA, const std::vector<int32_t>& TrianglesOfA,
							   const PartMesh& MeshB, const std::vector<Vec3>& SamplesB, const std::vector<int32_t>& TrianglesOfB,
							   double Limit, bool bOnlyAboveLimit, bool* OutStoppedEarly)
{
	if (OutStoppedEarly != nullptr)
	{
		*OutStoppedEarly = false;
	}
	CheckCancel();
	if (SamplesA.empty() || SamplesB.empty())
	{
		return NotMeasurable;
	}
	const PointCloud CloudA{SamplesA};
	const PointCloud CloudB{SamplesB};
	const KdTree TreeA(3, CloudA, nanoflann::KDTreeSingleIndexAdaptorParams(LeafSize));
	double Result = 0.0;
	bool bComplete = ScanDirection(SamplesB, TreeA, TrianglesOfA, MeshA, Limit, bOnlyAboveLimit, Result);
	if (bComplete)
	{
		// B's tree is needed only when the first direction stayed within the limit.
		const KdTree TreeB(3, CloudB, nanoflann::KDTreeSingleIndexAdaptorParams(LeafSize));
		bComplete = ScanDirection(SamplesA, TreeB, TrianglesOfB, MeshB, Limit, bOnlyAboveLimit, Result);
	}
	if (!bComplete && OutStoppedEarly != nullptr)
	{
		*OutStoppedEarly = true;
	}
	return Result;
}

// SurfaceCost, or with bOnlyAboveLimit a value exact only in whether it exceeds Limit.
double MeasureSurfaceCost(const PartMesh& Part, const PartMesh& Hull, int32_t Resolution, uint32_t Seed, double Limit,
						  bool bOnlyAboveLimit, bool* OutStoppedEarly)
{
	if (OutStoppedEarly != nullptr)
	{
		*OutStoppedEarly = false;
	}
	// The sample buffers of this thread, reused by every cost it measures.
	thread_local std::vector<Vec3> PartSamples, HullSamples;
	thread_local std::vector<int32_t> PartTriangles, HullTriangles;
	PartSamples.clear();
	HullSamples.clear();
	PartTriangles.clear();
	HullTriangles.clear();
	const CutPlane NoPlane;
	Part.SampleSurface(PartSamples, PartTriangles, Seed, static_cast<uint64_t>(Resolution), 1.0, false, NoPlane);
	Hull.SampleSurface(HullSamples, HullTriangles, Seed, static_cast<uint64_t>(Resolution), 1.0, false, NoPlane);
	if (PartSamples.empty() || HullSamples.empty())
	{
		return NotMeasurable;
	}
	return MeasureSampledHausdorff(Part, PartSamples, PartTriangles, Hull, HullSamples, HullTriangles, Limit, bOnlyAboveLimit,
								   OutStoppedEarly);
}
} // namespace

double VolumeCost(const PartMesh& Part, const PartMesh& Hull, double Weight)
{
	const double Missing = std::fabs(Part.Volume() - Hull.Volume());
	return Weight * std::pow(3.0 * Missing / 12.5663706, 1.0 / 3.0);
}

double SurfaceCost(const PartMesh& Part, const PartMesh& Hull, int32_t Resolution, uint32_t Seed, double Limit,
				   bool* OutStoppedEarly)
{
	return MeasureSurfaceCost(Part, Hull, Resolution, Seed, Limit, false, OutStoppedEarly);
}

double SampledHausdorff(const PartMesh& MeshA, const std::vector<Vec3>& SamplesA, const std::vector<int32_t>& TrianglesOfA,
						const PartMesh& MeshB, const std::vector<Vec3>& SamplesB, const std::vector<int32_t>& TrianglesOfB,
						double Limit, bool* OutStoppedEarly)
{
	return MeasureSampledHausdorff(MeshA, SamplesA, TrianglesOfA, MeshB, SamplesB, TrianglesOfB, Limit, false, OutStoppedEarly);
}

double PointTriangleDistance(const Vec3& Point, const Vec3& Corner0, const Vec3& Corner1, const Vec3& Corner2)
{
	Vec3 N;
	TriangleNormal(N, Corner0, Corner1, Corner2);
	const double Signed = Dot(N, Sub(Point, Corner0));
	const double PlaneDistance = std::fabs(Signed);
	Vec3 Projected = Point;
	if (Signed > OnPlaneBand)
	{
		Projected = {Point[0] - N[0] * PlaneDistance, Point[1] - N[1] * PlaneDistance, Point[2] - N[2] * PlaneDistance};
	}
	else if (Signed < -OnPlaneBand)
	{
		Projected = {Point[0] + N[0] * PlaneDistance, Point[1] + N[1] * PlaneDistance, Point[2] + N[2] * PlaneDistance};
	}
	const bool bInside = Dot(Cross(Sub(Corner1, Corner0), Sub(Projected, Corner0)), N) > 0.0 &&
						 Dot(Cross(Sub(Corner2, Corner1), Sub(Projected, Corner1)), N) > 0.0 &&
						 Dot(Cross(Sub(Corner0, Corner2), Sub(Projected, Corner2)), N) > 0.0;
	if (bInside)
	{
		return PlaneDistance;
	}
	return std::min({PointSegmentDistance(Point, Corner0, Corner1), PointSegmentDistance(Point, Corner1, Corner2),
					 PointSegmentDistance(Point, Corner2, Corner0), Length(Sub(Point, Corner0)), Length(Sub(Point, Corner1)),
					 Length(Sub(Point, Corner2))});
}

double PointSegmentDistance(const Vec3& Point, const Vec3& End0, const Vec3& End1)
{
	const Vec3 Direction = Sub(End0, End1);
	const double SegmentLength = Length(Direction);
	const Vec3 Unit{Direction[0] / SegmentLength, Direction[1] / SegmentLength, Direction[2] / SegmentLength};
	const Vec3 Offset = Sub(Point, End1);
	const double T = Dot(Offset, Unit);
	if (T < 0.0 || T > SegmentLength)
	{
		return NotMeasurable;
	}
	return std::sqrt(Dot(Offset, Offset) - T * T);
}

double HullGap(const PartMesh& HullA, const PartMesh& HullB)
{
	double Smallest = NotMeasurable;
	if (HullB.Points.empty())
	{
		// Every search finds nothing and keeps its initial squared distance.
		return HullA.Points.empty() ? NotMeasurable : std::sqrt(NotMeasurable);
	}
	const PointCloud CloudB{HullB.Points};
	const KdTree Tree(3, CloudB, nanoflann::KDTreeSingleIndexAdaptorParams(LeafSize));
	for (const Vec3& A : HullA.Points)
	{
		PollCancel();
		size_t Nearest = 0;
		double DistanceSq = NotMeasurable;
		Tree.knnSearch(A.data(), 1, &Nearest, &DistanceSq);
		Smallest = std::min(Smallest, std::sqrt(DistanceSq));
	}
	return Smallest;
}

double PartConcavity(const PartMesh& Part, const PartMesh& Hull, const SolverParams& Params)
{
	const double Volume = VolumeCost(Part, Hull, Params.VolumeWeight);
	if (Volume > Params.Threshold)
	{
		return Volume;
	}
	const double Surface = SurfaceCost(Part, Hull, Params.Resolution, Params.Seed, Params.Threshold, nullptr);
	return std::max(Volume, Surface);
}

bool IsPartWithinThreshold(const PartMesh& Part, const PartMesh& Hull, const SolverParams& Params)
{
	if (VolumeCost(Part, Hull, Params.VolumeWeight) > Params.Threshold)
	{
		return false;
	}
	return MeasureSurfaceCost(Part, Hull, Params.Resolution, Params.Seed, Params.Threshold, true, nullptr) <= Params.Threshold;
}
} // namespace tw_coacd
