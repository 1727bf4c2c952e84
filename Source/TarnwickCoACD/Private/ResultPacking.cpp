/*
 * Copies solver pieces into the C arrays of a Result. PackHulls sets up the zeroed hull records
 * first, then PackHull fills them one by one and throws on the first piece that fails a check. No
 * array is released here on a throw, so each one must already hang on the Result by then.
 */
#include "ResultPacking.h"

#include "HAL/UnrealMemory.h"
#include "RunContext.h"

#include <cmath>
#include <stdexcept>

namespace tw_coacd
{
namespace
{
constexpr uint32 ResultAlignment = 16;

void PackHull(const PlainMesh& Source, Hull& Out)
{
	if (Source.Points.size() < 4 || Source.Triangles.size() < 4)
	{
		throw std::runtime_error("CoACD returned a degenerate piece.");
	}
	// Both pointers go into Out before the loops that can throw, so a rejected coordinate or index
	// does not orphan them.
	Out.Vertices = static_cast<double*>(FMemory::Malloc(Source.Points.size() * 3 * sizeof(double), ResultAlignment));
	Out.Indices = static_cast<int32*>(FMemory::Malloc(Source.Triangles.size() * 3 * sizeof(int32), ResultAlignment));
	Out.VertexCount = Source.Points.size();
	Out.TriangleCount = Source.Triangles.size();
	for (size_t Point = 0; Point < Source.Points.size(); ++Point)
	{
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			const double Value = Source.Points[Point][Axis];
			if (!std::isfinite(Value))
			{
				throw std::runtime_error("CoACD returned a non-finite coordinate.");
			}
			Out.Vertices[Point * 3 + Axis] = Value;
		}
	}
	const int64 PointCount = int64(Source.Points.size());
	for (size_t Tri = 0; Tri < Source.Triangles.size(); ++Tri)
	{
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			const int32 Index = Source.Triangles[Tri][Corner];
			if (Index < 0 || Index >= PointCount)
			{
				throw std::runtime_error("CoACD returned an out-of-range triangle index.");
			}
			Out.Indices[Tri * 3 + Corner] = Index;
		}
	}
}
} // namespace

void PackHulls(const std::vector<PlainMesh>& Hulls, Result& Internal)
{
	if (Hulls.empty())
	{
		throw std::runtime_error("CoACD returned no convex pieces.");
	}
	Internal.Hulls = static_cast<Hull*>(FMemory::Malloc(Hulls.size() * sizeof(Hull), ResultAlignment));
	// If hull 2 of 5 throws, hulls 3 and 4 still hold null pointers and zero counts rather than
	// garbage.
	FMemory::Memzero(Internal.Hulls, Hulls.size() * sizeof(Hull));
	Internal.HullCount = Hulls.size();
	for (size_t Index = 0; Index < Hulls.size(); ++Index)
	{
		CheckCancel();
		PackHull(Hulls[Index], Internal.Hulls[Index]);
	}
}
} // namespace tw_coacd
