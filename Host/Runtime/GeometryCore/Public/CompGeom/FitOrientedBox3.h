// Refinement of an oriented box around a point set.
#pragma once

#include "CoreTypes.h"
#include "Templates/Function.h"
#include "OrientedBoxTypes.h"
#include "Util/ProgressCancel.h"

namespace UE::Geometry
{

// What a box fit minimises.
enum EBox3FitCriteria
{
	Volume = 0,
	SurfaceArea = 1
};

// Rotates InitialBox to reduce the chosen criterion of the tight box around the points (0 .. NumPoints - 1 that Filter
// accepts, non-finite points ignored). Each of NumIterations steps tries small rotations about the box's three axes in
// both directions, keeps the best strict improvement, and halves the step angle when none improves.
// The result is the tight box of the points in the best rotation found; it is never worse by the criterion than the
// tight box in the initial rotation, so never larger than an InitialBox that contains the points. Without any point
// InitialBox is returned unchanged. Progress may be null; a cancel stops the search with the best box so far.
template <typename RealType>
TOrientedBox3<RealType>
OptimizeOrientedBox3Points(const TOrientedBox3<RealType>& InitialBox, int32 NumIterations, int32 NumPoints,
						   TFunctionRef<TVector<RealType>(int32)> GetPointFunc, TFunctionRef<bool(int32)> Filter,
						   EBox3FitCriteria FitMethod = EBox3FitCriteria::Volume, FProgressCancel* Progress = nullptr);

} // namespace UE::Geometry
