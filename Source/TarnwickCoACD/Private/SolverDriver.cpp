/*
 * Takes one component through load, normalization, manifold check and decomposition, then maps the
 * pieces back. The order matters: the check and DecomposeParts both work on the normalized model.
 */
#include "SolverDriver.h"

#include "Decomposition.h"
#include "ManifoldCheck.h"
#include "PartMesh.h"
#include "RunContext.h"
#include "SolverParams.h"

#include <stdexcept>

namespace tw_coacd
{
std::vector<PlainMesh> RunSolver(const PlainMesh& Component, double Threshold, int32 HullLimit, int32 Resolution, int32 MctsNodes,
								 int32 MctsIterations, int32 MctsMaxDepth, uint32 Seed)
{
	if (Threshold > 1.0)
	{
		throw std::runtime_error("CoACD threshold > 1 (should be 0-1).");
	}
	SolverParams Params;
	Params.MctsNodes = MctsNodes;
	Params.Threshold = Threshold;
	Params.Resolution = Resolution;
	Params.Seed = Seed;
	Params.MaxHulls = HullLimit;
	Params.MctsIterations = MctsIterations;
	Params.MctsMaxDepth = MctsMaxDepth;

	ReportProgress(0.05, "Validating manifold mesh");
	PartMesh Model;
	Model.Load(Component.Points, Component.Triangles);
	const std::array<double, 6> SavedBounds = Model.Normalize();
	if (!CheckManifold(Model))
	{
		throw std::runtime_error("The mesh is not a 2-manifold!");
	}
	CheckCancel();

	std::vector<PartMesh> Pieces = DecomposeParts(Model, Params);
	ReportProgress(0.95, "Preparing convex pieces");

	std::vector<PlainMesh> Hulls;
	Hulls.reserve(Pieces.size());
	for (PartMesh& Piece : Pieces)
	{
		// Pieces come back in normalized space, so they need the bounds that Normalize returned
		// for this very model.
		Piece.Denormalize(SavedBounds);
		// Moving empties the piece's arrays without copying them, so Denormalize has to run first;
		// Pieces is not read again afterwards.
		Hulls.push_back({std::move(Piece.Points), std::move(Piece.Triangles)});
	}
	return Hulls;
}
} // namespace tw_coacd
