// Polygonization of an implicit function's level set on a regular grid.
#pragma once

#include "BoxTypes.h"
#include "Containers/ArrayView.h"
#include "Generators/MeshShapeGenerator.h"
#include "Templates/Function.h"

namespace UE::Geometry
{

// How a surface vertex is placed on a grid edge whose ends lie on both sides of the iso value.
enum class ERootfindingModes : uint8
{
	// One linear interpolation of the two end values.
	SingleLerp,
	// RootModeSteps steps of regula falsi, each evaluating Implicit once.
	LerpSteps,
	// RootModeSteps halvings of the edge, then a linear interpolation inside the last bracket.
	Bisection
};

// Extracts the surface Implicit(P) = IsoValue. Points where Implicit is above IsoValue are inside (NaN counts as outside).
// Every cube of the grid is split into six tetrahedra around its main diagonal (Kuhn's triangulation, the same in every
// cube), and the level set is cut from each tetrahedron; the result has no ambiguous cases and is closed and
// consistently oriented wherever the inside stays within Bounds: triangles face out of the inside region in the
// engine's winding, so the fast winding number of the result is 1 inside. Surface vertices on a shared grid edge are
// shared, so the output is indexed, and it is deterministic: bParallelCompute only spreads the evaluations of Implicit
// over the task workers (Implicit must then be safe to call from several threads) and gives the same result.
class FMarchingCubes : public FMeshShapeGenerator
{
public:
	// Level-set function; must be bound before Generate.
	TFunction<double(TVector<double>)> Implicit;
	double IsoValue = 0.0;
	// Region sampled; grid corners start at Bounds.Min.
	FAxisAlignedBox3d Bounds;
	// Edge length of a grid cube (units of Bounds). [Limit: > 0]
	double CubeSize = 0.1;
	bool bParallelCompute = true;
	// The grid never has more cubes than this along an axis; CubeSize grows to fit.
	int32 SafetyMaxDimension = 4096;
	ERootfindingModes RootMode = ERootfindingModes::SingleLerp;
	// [Limit: >= 0]
	int32 RootModeSteps = 5;
	// Polled between batches of cubes and of corner evaluations; true stops with the surface found so far. May be
	// unbound.
	TFunction<bool()> CancelF = []() { return false; };

	// Samples every cube in Bounds.
	FMeshShapeGenerator& Generate() override;
	// Samples only the cubes connected to the surface near the seed points: each seed's cube, or when the surface does
	// not cross it the crossed cubes around it, then every cube reached across faces that the surface crosses.
	void GenerateContinuation(TArrayView<const FVector3d> Seeds);

private:
	class FGrid;
};

} // namespace UE::Geometry
