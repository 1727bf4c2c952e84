#include "ComponentDecomposition.h"

#include "ConnectedComponents.h"
#include "InputValidation.h"
#include "ResultPacking.h"
#include "RunContext.h"
#include "SolverDriver.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace tw_coacd
{
namespace
{
PlainMesh CopyInput(const InputMesh& Mesh)
{
	PlainMesh Copy;
	Copy.Points.resize(Mesh.VertexCount);
	for (uint64 Vertex = 0; Vertex < Mesh.VertexCount; ++Vertex)
	{
		PollCancel();
		const double* P = Mesh.Vertices + Vertex * 3;
		Copy.Points[Vertex] = {P[0], P[1], P[2]};
	}
	Copy.Triangles.resize(Mesh.TriangleCount);
	for (uint64 Tri = 0; Tri < Mesh.TriangleCount; ++Tri)
	{
		PollCancel();
		const int32* I = Mesh.Indices + Tri * 3;
		Copy.Triangles[Tri] = {I[0], I[1], I[2]};
	}
	return Copy;
}

void SetProgressWindow(double Base, double Scale)
{
	RunContext* Context = GetCurrentRunContext();
	Context->WindowBase = Base;
	Context->WindowScale = Scale;
}
} // namespace

void DecomposeComponents(const InputMesh& Mesh, const Settings& InSettings, Result& Internal)
{
	const double GlobalExtent = ValidateInput(Mesh, InSettings);
	const std::vector<PlainMesh> Components = SplitConnectedComponents(CopyInput(Mesh));
	const int32 ComponentCount = int32(Components.size());
	if (ComponentCount > InSettings.MaxHulls)
	{
		throw std::runtime_error(ComponentsExceedHullBudgetMessage);
	}
	if (ComponentCount > 1)
	{
		ReportMessage("Disconnected closed components are decomposed independently; intersections between separate shells "
					  "remain part of the collision union.");
	}

	// Smallest components first, so that a large one left for last gets whatever budget the small ones did not use.
	std::vector<int32> Order(ComponentCount);
	std::iota(Order.begin(), Order.end(), 0);
	std::stable_sort(Order.begin(), Order.end(),
					 [&Components](int32 A, int32 B) { return Components[A].Triangles.size() < Components[B].Triangles.size(); });

	std::vector<std::vector<PlainMesh>> HullsOfComponent(ComponentCount);
	int32 HullsUsed = 0;
	for (int32 Position = 0; Position < ComponentCount; ++Position)
	{
		CheckCancel();
		const PlainMesh& Component = Components[Order[Position]];
		const double ComponentExtent = CheckComponent(Component);
		// Every earlier component took at most its own share, so this is never below 1.
		const int32 Budget = (InSettings.MaxHulls - HullsUsed) / (ComponentCount - Position);
		// The driver measures concavity relative to the component's own size; scaling keeps the caller's threshold
		// relative to the whole input's largest extent.
		const double Threshold = std::min(1.0, InSettings.Threshold * GlobalExtent / ComponentExtent);
		SetProgressWindow(Position * 0.9 / ComponentCount, 0.9 / ComponentCount);

		std::vector<PlainMesh> Hulls = RunSolver(Component, Threshold, Budget, InSettings.Resolution, InSettings.MctsNodes,
												 InSettings.MctsIterations, InSettings.MctsMaxDepth, InSettings.Seed);
		if (Hulls.empty())
		{
			throw std::runtime_error("CoACD returned no convex pieces for a connected component.");
		}
		if (Hulls.size() > size_t(Budget))
		{
			throw std::runtime_error("A connected component exceeded its allocated hull budget.");
		}
		HullsUsed += int32(Hulls.size());
		HullsOfComponent[Order[Position]] = std::move(Hulls);
	}

	// Joined in discovery order, whatever order the components were solved in.
	std::vector<PlainMesh> AllHulls;
	for (std::vector<PlainMesh>& Hulls : HullsOfComponent)
	{
		std::move(Hulls.begin(), Hulls.end(), std::back_inserter(AllHulls));
	}
	SetProgressWindow(0.0, 1.0);
	PackHulls(AllHulls, Internal);
}
} // namespace tw_coacd
