// Vector helpers of GeometryCore, written on the components so they work for every TVector<T>.
#pragma once

#include "GeometryBase.h"
#include "Math/Vector.h"

#include <cmath>

namespace UE::Geometry
{

template <typename T> inline T Dot(const TVector<T>& A, const TVector<T>& B)
{
	return A.X * B.X + A.Y * B.Y + A.Z * B.Z;
}

template <typename T> inline TVector<T> Cross(const TVector<T>& A, const TVector<T>& B)
{
	return TVector<T>(A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X);
}

template <typename T> inline T SquaredLength(const TVector<T>& V)
{
	return V.X * V.X + V.Y * V.Y + V.Z * V.Z;
}

template <typename T> inline T Length(const TVector<T>& V)
{
	return std::sqrt(SquaredLength(V));
}

template <typename T> inline T DistanceSquared(const TVector<T>& A, const TVector<T>& B)
{
	const T DX = A.X - B.X, DY = A.Y - B.Y, DZ = A.Z - B.Z;
	return DX * DX + DY * DY + DZ * DZ;
}

template <typename T> inline T Distance(const TVector<T>& A, const TVector<T>& B)
{
	return std::sqrt(DistanceSquared(A, B));
}

// Scales V to unit length and returns its former length; a vector not longer than Epsilon becomes zero and 0 is returned.
template <typename T> inline T Normalize(TVector<T>& V, T Epsilon = T(0))
{
	const T Len = Length(V);
	if (Len > Epsilon)
	{
		const T Inv = T(1) / Len;
		V = TVector<T>(V.X * Inv, V.Y * Inv, V.Z * Inv);
		return Len;
	}
	V = TVector<T>(T(0), T(0), T(0));
	return T(0);
}

template <typename T> inline TVector<T> Normalized(const TVector<T>& V, T Epsilon = T(0))
{
	TVector<T> Result = V;
	Normalize(Result, Epsilon);
	return Result;
}

namespace VectorUtil
{
// Unit normal of the triangle in the engine's winding: (V2 - V0) x (V1 - V0); zero for a degenerate triangle.
template <typename T> inline TVector<T> Normal(const TVector<T>& V0, const TVector<T>& V1, const TVector<T>& V2)
{
	return Normalized(Cross(V2 - V0, V1 - V0));
}

template <typename T> inline T Area(const TVector<T>& V0, const TVector<T>& V1, const TVector<T>& V2)
{
	return T(0.5) * Length(Cross(V1 - V0, V2 - V0));
}
} // namespace VectorUtil

} // namespace UE::Geometry
