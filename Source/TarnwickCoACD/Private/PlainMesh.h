// The solver's plain mesh: components handed to the driver and hulls returned by it.
#pragma once

#include "CoreTypes.h"
#include "GeometryHelpers.h"

#include <vector>

namespace tw_coacd
{
struct PlainMesh
{
	std::vector<Vec3> Points;
	std::vector<Triangle> Triangles; // three indices into Points each
};
} // namespace tw_coacd
