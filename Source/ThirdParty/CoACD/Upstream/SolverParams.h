// The parameters of one connected component's solve, filled by the solver driver and only read by the decomposition.
#pragma once

#include "CoreTypes.h"

#include <string>

namespace tw_coacd
{
struct SolverParams
{
	int32 MctsNodes = 20;				  // node count of the cutting-plane tree search
	double Threshold = 0.05;			  // concavity threshold of the component in its normalized frame [Limit: <= 1]
	int32 Resolution = 2000;			  // surface sample resolution of the concavity measure
	uint32 Seed = 1234;					  // reseeds ThreadRandom at the start of every work item that draws numbers
	double ConcavityWeight = 0.3;		  // weight of the concavity measure
	bool bMerge = true;					  // merge pieces down to MaxHulls after the split
	int32 MaxHulls = -1;				  // hull budget of the component; -1 for no limit
	std::string ApproximationMode = "ch"; // "ch": each piece is approximated by its convex hull
	int32 MaxHullVertices = 256;		  // vertex budget of one hull
	int32 MctsIterations = 150;			  // iteration count of the tree search
	int32 MctsMaxDepth = 3;				  // depth of the tree search
};
} // namespace tw_coacd
