/*
 * Runs Bullet's convex hull computer on a point set and copies the result into arrays the returned
 * hull owns. Points are narrowed to float on the way in and corners widened to double on the way
 * out. The arrays come from Bullet's aligned allocator and go back to it in Release, which the
 * destructor and move assignment share.
 */
#include "IntegerHull.h"

#include <LinearMath/btAlignedAllocator.h>
#include <LinearMath/btConvexHullComputer.h>

#include <new>
#include <utility>

namespace tw_coacd
{
namespace
{
template <typename T> T* AllocateArray(int32_t Count)
{
	// An empty hull therefore holds null arrays with zero counts.
	if (Count == 0)
	{
		return nullptr;
	}
	void* Memory = btAlignedAlloc(sizeof(T) * static_cast<size_t>(Count), 16);
	if (Memory == nullptr)
	{
		throw std::bad_alloc();
	}
	// No constructors run, so T must be a plain type such as float or int32_t, and the caller must
	// fill the array.
	return static_cast<T*>(Memory);
}
} // namespace

IntegerHull::IntegerHull(IntegerHull&& Other) noexcept
{
	*this = std::move(Other);
}

IntegerHull& IntegerHull::operator=(IntegerHull&& Other) noexcept
{
	if (this != &Other)
	{
		Release();
		// This object is empty after Release, so the swaps leave Other empty and each array keeps
		// a single owner.
		std::swap(Corners, Other.Corners);
		std::swap(CornerCount, Other.CornerCount);
		std::swap(Edges, Other.Edges);
		std::swap(EdgeCount, Other.EdgeCount);
		std::swap(Faces, Other.Faces);
		std::swap(FaceCount, Other.FaceCount);
	}
	return *this;
}

IntegerHull::~IntegerHull()
{
	Release();
}

void IntegerHull::Release()
{
	btAlignedFree(Corners);
	btAlignedFree(Edges);
	btAlignedFree(Faces);
	Corners = nullptr;
	Edges = nullptr;
	Faces = nullptr;
	CornerCount = EdgeCount = FaceCount = 0;
}

Vec3 IntegerHull::Corner(int32_t Index) const
{
	// Corners are four floats apart: corner 2 starts at float 8. Index is not checked against
	// CornerCount.
	const float* C = Corners + 4 * Index;
	return {static_cast<double>(C[0]), static_cast<double>(C[1]), static_cast<double>(C[2])};
}

IntegerHull ComputeIntegerHull(std::vector<Vec3> Points, float Shrink, float ShrinkClamp)
{
	std::vector<float> Coordinates;
	Coordinates.reserve(Points.size() * 3);
	for (const Vec3& P : Points)
	{
		Coordinates.push_back(static_cast<float>(P[0]));
		Coordinates.push_back(static_cast<float>(P[1]));
		Coordinates.push_back(static_cast<float>(P[2]));
	}

	btConvexHullComputer Computer;
	Computer.compute(Coordinates.data(), static_cast<int>(3 * sizeof(float)), static_cast<int>(Points.size()), Shrink,
					 ShrinkClamp);

	IntegerHull Hull;
	Hull.CornerCount = Computer.vertices.size();
	Hull.EdgeCount = Computer.edges.size();
	Hull.FaceCount = Computer.faces.size();
	// Stored in Hull at once, so if a later allocation throws, its destructor frees the earlier
	// arrays.
	Hull.Corners = AllocateArray<float>(4 * Hull.CornerCount);
	Hull.Edges = AllocateArray<int32_t>(3 * Hull.EdgeCount);
	Hull.Faces = AllocateArray<int32_t>(Hull.FaceCount);
	for (int32_t Index = 0; Index < Hull.CornerCount; ++Index)
	{
		const btVector3& V = Computer.vertices[Index];
		float* C = Hull.Corners + 4 * Index;
		C[0] = V.x();
		C[1] = V.y();
		C[2] = V.z();
		C[3] = 0.0f;
	}
	for (int32_t Index = 0; Index < Hull.EdgeCount; ++Index)
	{
		const btConvexHullComputer::Edge& E = Computer.edges[Index];
		int32_t* Out = Hull.Edges + 3 * Index;
		// Links are stored as offsets from the edge itself, so they stay valid outside Bullet's
		// array. Edge 5 with its reverse at 6 stores 1.
		Out[0] = static_cast<int32_t>(E.getNextEdgeOfVertex() - &E);
		Out[1] = static_cast<int32_t>(E.getReverseEdge() - &E);
		Out[2] = E.getTargetVertex();
	}
	for (int32_t Index = 0; Index < Hull.FaceCount; ++Index)
	{
		// Each face is one edge index, from which its boundary can be walked.
		Hull.Faces[Index] = Computer.faces[Index];
	}
	return Hull;
}
} // namespace tw_coacd
