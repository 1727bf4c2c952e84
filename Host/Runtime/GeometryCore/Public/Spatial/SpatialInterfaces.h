// Options shared by the spatial queries over triangle meshes.
#pragma once

#include "CoreTypes.h"
#include "Templates/Function.h"

#include <limits>

namespace UE::Geometry
{

class IMeshSpatial
{
public:
	struct FQueryOptions
	{
		// Triangles farther than this from the query point, or hit farther along the ray, are ignored.
		double MaxDistance = std::numeric_limits<double>::max();
		// Only triangles for which it returns true are considered; may be unbound (every triangle).
		TFunction<bool(int32)> TriangleFilterF;
		// Answer even when the mesh changed since the tree was built (results may then be wrong).
		bool bAllowUnsafeModifiedMeshQueries = false;

		FQueryOptions() = default;
		explicit FQueryOptions(double InMaxDistance, TFunction<bool(int32)> InFilter = TFunction<bool(int32)>())
			: MaxDistance(InMaxDistance), TriangleFilterF(MoveTemp(InFilter))
		{
		}
		explicit FQueryOptions(TFunction<bool(int32)> InFilter) : TriangleFilterF(MoveTemp(InFilter)) {}
	};
};

} // namespace UE::Geometry
