#include "CompGeom/ConvexHull3.h"

#include "CompGeom/QuickHull3.h"
#include "HullVolume.h"

#include <cmath>
#include <vector>

namespace UE::Geometry
{

template <typename RealType>
bool TConvexHull3<RealType>::Solve(int32 NumPoints, TFunctionRef<TVector<RealType>(int32)> GetPointFunc,
								   TFunctionRef<bool(int32)> Filter)
{
	Hull.Reset();
	std::vector<double> XYZ;
	std::vector<int32> Ids;
	XYZ.reserve(3 * size_t(std::max(NumPoints, 0)));
	Ids.reserve(size_t(std::max(NumPoints, 0)));
	for (int32 Index = 0; Index < NumPoints; ++Index)
	{
		if (!Filter(Index))
		{
			continue;
		}
		const TVector<RealType> P = GetPointFunc(Index);
		if (!std::isfinite(double(P.X)) || !std::isfinite(double(P.Y)) || !std::isfinite(double(P.Z)))
		{
			continue;
		}
		XYZ.push_back(double(P.X));
		XYZ.push_back(double(P.Y));
		XYZ.push_back(double(P.Z));
		Ids.push_back(Index);
	}
	std::vector<FIndex3i> Triangles;
	Dimension = HullPrivate::ComputeQuickHull3(XYZ, NumHullPointsLimit, Triangles);
	Hull.Reserve(int32(Triangles.size()));
	for (const FIndex3i& T : Triangles)
	{
		Hull.Add(FIndex3i(Ids[T.A], Ids[T.B], Ids[T.C]));
	}
	return Dimension == 3 && Hull.Num() > 0;
}

template <typename RealType> RealType TConvexHull3<RealType>::ComputeVolume(TArrayView<const TVector<RealType>> Vertices)
{
	TConvexHull3<RealType> Solver;
	if (!Solver.Solve(Vertices))
	{
		return RealType(0);
	}
	return HullPrivate::SumHullVolume(Vertices, Solver.GetTriangles());
}

template class TConvexHull3<float>;
template class TConvexHull3<double>;

} // namespace UE::Geometry
