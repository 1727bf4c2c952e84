// Euler rotation in degrees: Pitch about Y (nose up), Yaw about Z, Roll about X. FRotator is TRotator<double>.
// Conversion to a quaternion is Quaternion(); TQuat::Rotator() goes the other way (both in Math/Quat.h).
#pragma once

#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

namespace UE::Math
{
template <typename T> struct TRotator
{
	static_assert(std::is_floating_point_v<T>, "TRotator holds float or double");
	using FReal = T;

	T Pitch = 0; // [deg]
	T Yaw = 0;	 // [deg]
	T Roll = 0;	 // [deg]

	static const TRotator<T> ZeroRotator;

	constexpr TRotator() = default;
	explicit constexpr TRotator(EForceInit) {}
	explicit constexpr TRotator(T InF) : Pitch(InF), Yaw(InF), Roll(InF) {}
	constexpr TRotator(T InPitch, T InYaw, T InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
	explicit TRotator(const TQuat<T>& Quat);
	template <typename FArg>
	requires(!std::is_same_v<T, FArg>) explicit constexpr TRotator(const TRotator<FArg>& From)
		: Pitch((T)From.Pitch), Yaw((T)From.Yaw), Roll((T)From.Roll)
	{
	}

	constexpr TRotator operator+(const TRotator& R) const { return TRotator(Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll); }
	constexpr TRotator operator-(const TRotator& R) const { return TRotator(Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll); }
	template <typename FArg>
	requires std::is_arithmetic_v<FArg>
	constexpr TRotator operator*(FArg Scale) const { return TRotator(Pitch * (T)Scale, Yaw * (T)Scale, Roll * (T)Scale); }
	TRotator& operator+=(const TRotator& R)
	{
		Pitch += R.Pitch;
		Yaw += R.Yaw;
		Roll += R.Roll;
		return *this;
	}
	TRotator& operator-=(const TRotator& R)
	{
		Pitch -= R.Pitch;
		Yaw -= R.Yaw;
		Roll -= R.Roll;
		return *this;
	}
	constexpr bool operator==(const TRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }
	constexpr bool operator!=(const TRotator& R) const { return !(*this == R); }

	// Equal up to whole turns: each axis difference, normalized to (-180, 180], within Tolerance.
	bool Equals(const TRotator& R, T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance &&
			   FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance;
	}
	bool IsNearlyZero(T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(NormalizeAxis(Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw)) <= Tolerance &&
			   FMath::Abs(NormalizeAxis(Roll)) <= Tolerance;
	}
	bool IsZero() const { return ClampAxis(Pitch) == T(0) && ClampAxis(Yaw) == T(0) && ClampAxis(Roll) == T(0); }
	bool ContainsNaN() const { return !FMath::IsFinite(Pitch) || !FMath::IsFinite(Yaw) || !FMath::IsFinite(Roll); }

	// The angle in [0, 360).
	static T ClampAxis(T Angle)
	{
		Angle = FMath::Fmod(Angle, T(360));
		if (Angle < T(0))
		{
			Angle += T(360);
		}
		return Angle;
	}
	// The angle in (-180, 180].
	static T NormalizeAxis(T Angle)
	{
		Angle = ClampAxis(Angle);
		if (Angle > T(180))
		{
			Angle -= T(360);
		}
		return Angle;
	}
	void Normalize()
	{
		Pitch = NormalizeAxis(Pitch);
		Yaw = NormalizeAxis(Yaw);
		Roll = NormalizeAxis(Roll);
	}
	TRotator GetNormalized() const
	{
		TRotator Result = *this;
		Result.Normalize();
		return Result;
	}

	// The rotation as a unit quaternion (Math/Quat.h).
	TQuat<T> Quaternion() const;
	// The unit direction the rotator points along: X axis turned by Pitch and Yaw (Roll has no effect).
	// "P=10.000000 Y=20.000000 R=30.000000"
	FString ToString() const { return FString::Printf(TEXT("P=%f Y=%f R=%f"), double(Pitch), double(Yaw), double(Roll)); }
	TVector<T> Vector() const
	{
		T SP, CP, SY, CY;
		FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(FMath::Fmod(Pitch, T(360))));
		FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(FMath::Fmod(Yaw, T(360))));
		return TVector<T>(CP * CY, CP * SY, SP);
	}
};

template <typename T> const TRotator<T> TRotator<T>::ZeroRotator(T(0), T(0), T(0));
} // namespace UE::Math

#include "Math/Quat.h"
