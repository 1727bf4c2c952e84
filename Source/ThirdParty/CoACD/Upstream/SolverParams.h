// The parameters of one connected component's solve, filled by the solver driver and only read by the decomposition.
#pragma once

#include "CoreTypes.h"

#include <string>

namespace tw_coacd
{
struct SolverParams
{
	double Threshold = 0.05;	   // concavity threshold of the component in its normalized frame [Limit: <= 1]
	int32 MaxHulls = -1;		   // hull budget of the component; 0 or less for no limit
	int32 Resolution = 2000;	   // surface sample budget of the concavity measure
	int32 MctsNodes = 20;		   // candidate positions per axis of the cutting-plane tree search
	int32 MctsIterations = 150;	   // iteration count of the tree search
	int32 MctsMaxDepth = 3;		   // depth of the tree search
	uint32 Seed = 1234;			   // reseeds ThreadRandom at the start of every work item that draws numbers
	double VolumeWeight = 0.3;	   // weight of the volume term of the concavity
	std::string HullMethod = "ch"; // "ch": quickhull, falling back to the exact hull; forced exact for kept hulls
};
} // namespace tw_coacd
