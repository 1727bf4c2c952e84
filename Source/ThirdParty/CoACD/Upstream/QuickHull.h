// Quickhull (Barber, Dobkin and Huhdanpaa 1996) on a half-edge mesh with free-lists of faces and half-edges and a
// pool of point-index arrays. Grows a hull from a seed tetrahedron; reports failure in one degenerate seeding case
// so that the caller can fall back to an exact hull. Instantiated for float (the solver's path) and double.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace tw_coacd
{
constexpr size_t HullNone = ~static_cast<size_t>(0);

struct HullHalfEdge
{
	size_t EndCorner = HullNone; // point index where it ends; HullNone when disabled
	size_t Twin = 0;
	size_t Face = 0;
	size_t Next = 0;
};

template <typename T> struct HullFace
{
	using Vec = std::array<T, 3>;

	size_t Edge = HullNone; // HullNone marks a disabled face
	Vec Normal{};			// unnormalised
	T Offset = 0;			// Normal . p + Offset is the signed plane value of p
	T NormalLengthSq = 0;
	T FarthestDistance = 0;
	size_t FarthestPoint = 0;
	size_t VisitedIteration = 0;
	bool bVisible = false;
	bool bOnStack = false;
	unsigned HorizonMask = 0; // bit k: the k-th half-edge from Edge lies on the current horizon
	std::unique_ptr<std::vector<size_t>> OutsidePoints;
};

template <typename T> struct HullFaceMesh
{
	std::vector<HullFace<T>> Faces;
	std::vector<HullHalfEdge> HalfEdges;
	std::vector<size_t> DisabledFaces;
	std::vector<size_t> DisabledHalfEdges;
};

template <typename T> struct QuickHullResult
{
	using Vec = std::array<T, 3>;

	// Compacted corners (empty when the input indices are used).
	std::vector<Vec> OwnedCorners;
	// The corners the indices address: OwnedCorners, or the caller's points.
	const Vec* Corners = nullptr;
	size_t CornerCount = 0;
	// Three corner indices per triangle.
	std::vector<size_t> Indices;
};

template <typename T> class QuickHullBuilder
{
public:
	using Vec = std::array<T, 3>;

	// Builds the hull of Count points. A builder may build many hulls one after the other, reusing its storage; each
	// build depends only on its own arguments. bSucceeded is false only when seeding found the point farthest from the base
	// line to be an end of that line; the result is produced in either case. With bCounterClockwise every output triple
	// is (q0, q2, q1) of its face. The tolerance is BaseTolerance times the largest extreme coordinate.
	QuickHullResult<T> Build(const Vec* Points, size_t Count, bool bCounterClockwise, bool bUseInputIndices, T BaseTolerance,
							 bool& bSucceeded);

private:
	using PointList = std::unique_ptr<std::vector<size_t>>;

	const Vec* Source = nullptr;
	size_t SourceCount = 0;
	size_t Extremes[6] = {0, 0, 0, 0, 0, 0};
	T Scale = 0;
	T Epsilon = 0;
	T EpsilonSq = 0;
	bool bPlanar = false;
	std::vector<Vec> PlanarPoints;
	HullFaceMesh<T> Mesh;
	std::vector<size_t> FaceQueue;
	size_t QueueHead = 0;
	std::vector<size_t> VisibleFaces;
	std::vector<size_t> Horizon;
	std::vector<std::pair<size_t, size_t>> SearchStack;
	std::vector<size_t> NewFaces;
	std::vector<size_t> NewHalfEdges;
	std::vector<PointList> TakenPoints;
	std::vector<PointList> Pool;

	void SeedTetrahedron(bool& bSucceeded);
	void BuildTetrahedron(size_t A, size_t B, size_t C, size_t D);
	void SetFacePlane(size_t Face, const Vec& A, const Vec& B, const Vec& C, const Vec& OffsetPoint);
	void Expand();
	bool CloseHorizon();
	void AssignPoint(size_t Point, const std::vector<size_t>& Faces);
	bool IsOutside(const HullFace<T>& Face, T Value) const;
	T PlaneValue(const HullFace<T>& Face, const Vec& P) const;
	void RefreshFarthest(HullFace<T>& Face);
	size_t AddFace();
	size_t AddHalfEdge();
	PointList TakeList();
	void ReleaseList(PointList List);
	QuickHullResult<T> MakeResult(bool bCounterClockwise, bool bUseInputIndices) const;
};

extern template class QuickHullBuilder<float>;
extern template class QuickHullBuilder<double>;
} // namespace tw_coacd
