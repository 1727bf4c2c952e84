// The volume a convex hull's triangles enclose, summed as TConvexHull3::ComputeVolume sums it, so that a caller holding
// the hull gets the same value bit for bit.
#pragma once

#include "Containers/Array.h"
#include "Containers/ArrayView.h"
#include "IndexTypes.h"
#include "VectorTypes.h"

namespace UE::Geometry::HullPrivate
{

// Signed tetrahedra against the first vertex; the engine winding makes each (P0, P2, P1) right-handed outward.
template <typename RealType>
RealType SumHullVolume(TArrayView<const TVector<RealType>> Vertices, const TArray<FIndex3i>& Triangles)
{
	const TVector<RealType>& O = Vertices[0];
	double Sum = 0.0;
	for (const FIndex3i& T : Triangles)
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

} // namespace UE::Geometry::HullPrivate
