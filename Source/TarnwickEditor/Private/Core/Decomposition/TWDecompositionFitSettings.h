// The single-shape fit settings that the decomposition stages use for every primitive or convex they fit: the
// request's vertex budget, no inflate, a 0.01 cm tolerance, oriented boxes and 16-sided cylinders.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWDecompositionSettings.h"
#include "Authoring/TWFitSettings.h"

namespace TW
{
inline FTWFitSettings MakeDecompositionFitSettings(const FTWDecompositionSettings& Settings)
{
	FTWFitSettings Fit;
	Fit.MaxVertices = Settings.MaxVertices;
	Fit.Inflate = 0.0;
	Fit.Tolerance = 0.01;
	Fit.bUseAxisAlignedBox = false;
	Fit.CylinderSides = 16;
	return Fit;
}
} // namespace TW
