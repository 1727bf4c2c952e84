// Sphere of centre Center and radius W. FSphere is TSphere<double>.
#pragma once

#include "Math/MathFwd.h"
#include "Math/Vector.h"
#include "Misc/CoreMiscDefines.h"

namespace UE::Math
{
template <typename T> struct TSphere
{
	static_assert(std::is_floating_point_v<T>, "TSphere holds float or double");
	using FReal = T;

	TVector<T> Center;
	T W = 0; // radius

	constexpr TSphere() = default;
	explicit constexpr TSphere(EForceInit) {}
	constexpr TSphere(const TVector<T>& InCenter, T InW) : Center(InCenter), W(InW) {}

	bool Equals(const TSphere& Sphere, T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return Center.Equals(Sphere.Center, Tolerance) && FMath::Abs(W - Sphere.W) <= Tolerance;
	}
	// Other lies within this sphere grown by Tolerance.
	bool IsInside(const TSphere& Other, T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		if (W < Other.W - Tolerance)
		{
			return false;
		}
		return (Other.Center - Center).SizeSquared() <= FMath::Square(W + Tolerance - Other.W);
	}
	// In lies within the radius grown by Tolerance.
	bool IsInside(const TVector<T>& In, T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return (Center - In).SizeSquared() <= FMath::Square(W + Tolerance);
	}
	bool Intersects(const TSphere& Other, T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return (Center - Other.Center).SizeSquared() <= FMath::Square(FMath::Max(T(0), Other.W + W + Tolerance));
	}
	// 4/3 pi r^3.
	T GetVolume() const { return (T(4) / T(3)) * T(UE_DOUBLE_PI) * (W * W * W); }
};
} // namespace UE::Math
