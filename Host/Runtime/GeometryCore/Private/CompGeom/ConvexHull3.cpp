/*
 * Computes 3D convex hulls by packing the usable input points into a flat array of doubles and
 * handing it to the quickhull. Rejected and non-finite points are dropped on the way, and the
 * resulting triangles are mapped back to the caller's indices. Both Solve overloads share this
 * path and the solver's scratch buffers, and ComputeVolume builds on one of them.
 */
#include "CompGeom/ConvexHull3.h"

#include "CompGeom/QuickHull3.h"
#include "HullVolume.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace UE::Geometry
{

namespace
{

// Builds the hull of the points 0 .. NumPoints - 1 that Accept takes, passing over those with a non-finite coordinate;
// OutHull gets its triangles as indices into the input. Returns the dimension.
template <typename RealType, typename FGetPoint, typename FAccept>
int32 SolveAccepted(int32 NumPoints, const FGetPoint& GetPoint, const FAccept& Accept, int32 NumHullPointsLimit,
					FConvexHull3Scratch& Scratch, TArray<FIndex3i>& OutHull)
{
	Scratch.XYZ.resize(3 * size_t(std::max(NumPoints, 0)));
	// Input indices of the kept points, once a point has been passed over (until then each is its own).
	Scratch.Ids.clear();
	bool bPassedOver = false;
	size_t Count = 0;
	// Fills in the identity entries owed so far, on the first rejection only. If points 0 and 1
	// are kept, 2 is rejected and 3 is kept, Ids becomes 0, 1, 3 and hull index 2 maps back to 3.
	// Input without rejections never pays for the table.
	auto PassOver = [&]()
	{
		if (!bPassedOver)
		{
			bPassedOver = true;
			for (int32 Kept = 0; Kept < int32(Count); ++Kept)
			{
				Scratch.Ids.push_back(Kept);
			}
		}
	};
	for (int32 Index = 0; Index < NumPoints; ++Index)
	{
		// Accept comes before GetPoint, so a filtered index, such as an unused mesh vertex id, is
		// never fetched.
		if (!Accept(Index))
		{
			PassOver();
			continue;
		}
		const TVector<RealType> P = GetPoint(Index);
		if (!std::isfinite(double(P.X)) || !std::isfinite(double(P.Y)) || !std::isfinite(double(P.Z)))
		{
			PassOver();
			continue;
		}
		double* Out = &Scratch.XYZ[3 * Count++];
		Out[0] = double(P.X);
		Out[1] = double(P.Y);
		Out[2] = double(P.Z);
		if (bPassedOver)
		{
			Scratch.Ids.push_back(Index);
		}
	}
	// Trims the unused tail, which would otherwise enter the hull as extra points.
	Scratch.XYZ.resize(3 * Count);
	const int32 Dimension = HullPrivate::ComputeQuickHull3(Scratch.XYZ, NumHullPointsLimit, Scratch.Triangles);
	OutHull.Reset(int32(Scratch.Triangles.size()));
	if (!bPassedOver)
	{
		OutHull.Append(Scratch.Triangles.data(), int32(Scratch.Triangles.size()));
	}
	else
	{
		for (const FIndex3i& T : Scratch.Triangles)
		{
			OutHull.Add(FIndex3i(Scratch.Ids[T.A], Scratch.Ids[T.B], Scratch.Ids[T.C]));
		}
	}
	return Dimension;
}

} // namespace

template <typename RealType>
bool TConvexHull3<RealType>::Solve(int32 NumPoints, TFunctionRef<TVector<RealType>(int32)> GetPointFunc,
								   TFunctionRef<bool(int32)> Filter)
{
	Dimension = SolveAccepted<RealType>(
		NumPoints, [&GetPointFunc](int32 Index) { return GetPointFunc(Index); }, Filter, NumHullPointsLimit, Scratch, Hull);
	// Flat, collinear or otherwise degenerate input returns false, with Dimension still recording
	// what was found.
	return Dimension == 3 && Hull.Num() > 0;
}

template <typename RealType> bool TConvexHull3<RealType>::Solve(TArrayView<const TVector<RealType>> Points)
{
	Dimension = SolveAccepted<RealType>(
		Points.Num(), [&Points](int32 Index) { return Points[Index]; }, [](int32) { return true; }, NumHullPointsLimit, Scratch,
		Hull);
	return Dimension == 3 && Hull.Num() > 0;
}

template <typename RealType> RealType TConvexHull3<RealType>::ComputeVolume(TArrayView<const TVector<RealType>> Vertices)
{
	TConvexHull3<RealType> Solver;
	if (!Solver.Solve(Vertices))
	{
		return RealType(0);
	}
	// The triangles index the original input, so Vertices can be passed even if some points were
	// dropped.
	return HullPrivate::SumHullVolume(Vertices, Solver.GetTriangles());
}

// The template bodies live in this source file, so other files link against these two
// instantiations.
template class TConvexHull3<float>;
template class TConvexHull3<double>;

} // namespace UE::Geometry
