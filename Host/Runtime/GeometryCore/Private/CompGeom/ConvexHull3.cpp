#include "CompGeom/ConvexHull3.h"

#include "CompGeom/QuickHull3.h"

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
	// Signed tetrahedra against the first vertex; the engine winding makes each (P0, P2, P1) right-handed outward.
	const TVector<RealType>& O = Vertices[0];
	double Sum = 0.0;
	for (const FIndex3i& T : Solver.GetTriangles())
	{
		const TVector<RealType>& A = Vertices[T.A];
		const TVector<RealType>& B = Vertices[T.C];
		const TVector<RealType>& C = Vertices[T.B];
		const double AX = double(A.X) - O.X, AY = double(A.Y) - O.Y, AZ = double(A.Z) - O.Z;
		const double BX = double(B.X) - O.X, BY = double(B.Y) - O.Y, BZ = double(B.Z) - O.Z;
		const double CX = double(C.X) - O.X, CY = double(C.Y) - O.Y, CZ = double(C.Z) - O.Z;
		Sum += AX * (BY * CZ - BZ * CY) - AY * (BX * CZ - BZ * CX) + AZ * (BX * CY - BY * CX);
	}
	return RealType(Sum / 6.0);
}

template class TConvexHull3<float>;
template class TConvexHull3<double>;

} // namespace UE::Geometry
