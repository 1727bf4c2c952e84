// Rotation quaternion (X, Y, Z imaginary, W real). FQuat is TQuat<double>, FQuat4f TQuat<float>.
// A * B applies B first, then A. Conversions to and from matrices live in Math/Matrix.h.
#pragma once

#include "Math/MathFwd.h"
#include "Math/Rotator.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

namespace UE::Math
{
template <typename T> struct TQuat
{
	static_assert(std::is_floating_point_v<T>, "TQuat holds float or double");
	using FReal = T;

	T X = 0;
	T Y = 0;
	T Z = 0;
	T W = 1;

	static const TQuat<T> Identity;

	// The identity rotation (the engine leaves a default quaternion uninitialized).
	constexpr TQuat() = default;
	constexpr TQuat(T InX, T InY, T InZ, T InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
	// ForceInit gives the identity, ForceInitToZero all zeros.
	explicit constexpr TQuat(EForceInit ZeroOrNot) : W(ZeroOrNot == ForceInitToZero ? T(0) : T(1)) {}
	explicit TQuat(const TRotator<T>& R) { *this = R.Quaternion(); }
	// Rotation of AngleRad [rad] about the unit Axis.
	TQuat(const TVector<T>& Axis, T AngleRad)
	{
		T S, C;
		FMath::SinCos(&S, &C, T(0.5) * AngleRad);
		X = S * Axis.X;
		Y = S * Axis.Y;
		Z = S * Axis.Z;
		W = C;
	}
	// Rotation part of M; a matrix with a (nearly) zero axis gives the identity.
	explicit TQuat(const TMatrix<T>& M);
	template <typename FArg>
	requires(!std::is_same_v<T, FArg>) explicit constexpr TQuat(const TQuat<FArg>& From)
		: X((T)From.X), Y((T)From.Y), Z((T)From.Z), W((T)From.W)
	{
	}

	// Hamilton product: the rotation Q applied first, then this one.
	constexpr TQuat operator*(const TQuat& Q) const
	{
		return TQuat(W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y, W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
					 W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W, W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
	}
	TQuat& operator*=(const TQuat& Q)
	{
		*this = *this * Q;
		return *this;
	}
	TVector<T> operator*(const TVector<T>& V) const { return RotateVector(V); }
	template <typename FArg>
	requires std::is_arithmetic_v<FArg>
	constexpr TQuat operator*(FArg Scale) const { return TQuat(X * (T)Scale, Y * (T)Scale, Z * (T)Scale, W * (T)Scale); }
	constexpr TQuat operator+(const TQuat& Q) const { return TQuat(X + Q.X, Y + Q.Y, Z + Q.Z, W + Q.W); }
	constexpr TQuat operator-(const TQuat& Q) const { return TQuat(X - Q.X, Y - Q.Y, Z - Q.Z, W - Q.W); }
	constexpr bool operator==(const TQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
	constexpr bool operator!=(const TQuat& Q) const { return !(*this == Q); }
	// The four-component dot product.
	constexpr T operator|(const TQuat& Q) const { return X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W; }

	// Same rotation within Tolerance per component; Q and -Q count as equal.
	bool Equals(const TQuat& Q, T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return (FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance && FMath::Abs(Z - Q.Z) <= Tolerance &&
				FMath::Abs(W - Q.W) <= Tolerance) ||
			   (FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance && FMath::Abs(Z + Q.Z) <= Tolerance &&
				FMath::Abs(W + Q.W) <= Tolerance);
	}
	bool IsIdentity(T Tolerance = UE_SMALL_NUMBER) const { return Equals(Identity, Tolerance); }

	constexpr T SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
	T Size() const { return FMath::Sqrt(SizeSquared()); }
	// |1 - squared length| below UE_THRESH_QUAT_NORMALIZED.
	bool IsNormalized() const { return FMath::Abs(T(1) - SizeSquared()) < T(UE_THRESH_QUAT_NORMALIZED); }
	bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W); }
	// Scales to unit length (multiplying by 1 / length) when the squared length is at least Tolerance, otherwise
	// becomes the identity.
	void Normalize(T Tolerance = UE_SMALL_NUMBER)
	{
		const T SquareSum = SizeSquared();
		if (SquareSum >= Tolerance)
		{
			const T Scale = FMath::InvSqrt(SquareSum);
			X *= Scale;
			Y *= Scale;
			Z *= Scale;
			W *= Scale;
		}
		else
		{
			*this = Identity;
		}
	}
	TQuat GetNormalized(T Tolerance = UE_SMALL_NUMBER) const
	{
		TQuat Result = *this;
		Result.Normalize(Tolerance);
		return Result;
	}
	// The inverse of a unit quaternion (its conjugate).
	constexpr TQuat Inverse() const { return TQuat(-X, -Y, -Z, W); }

	// V' = V + W * T + Q x T with T = 2 (Q x V), Q the imaginary part: two cross products instead of a matrix.
	TVector<T> RotateVector(const TVector<T>& V) const
	{
		const TVector<T> Q(X, Y, Z);
		const TVector<T> TT = TVector<T>::CrossProduct(Q, V) * T(2);
		return V + TT * W + TVector<T>::CrossProduct(Q, TT);
	}
	// The inverse rotation of V (by the conjugate).
	TVector<T> UnrotateVector(const TVector<T>& V) const
	{
		const TVector<T> Q(-X, -Y, -Z);
		const TVector<T> TT = TVector<T>::CrossProduct(Q, V) * T(2);
		return V + TT * W + TVector<T>::CrossProduct(Q, TT);
	}
	TVector<T> GetAxisX() const { return RotateVector(TVector<T>(T(1), T(0), T(0))); }
	TVector<T> GetAxisY() const { return RotateVector(TVector<T>(T(0), T(1), T(0))); }
	TVector<T> GetAxisZ() const { return RotateVector(TVector<T>(T(0), T(0), T(1))); }
	TVector<T> GetForwardVector() const { return GetAxisX(); }
	TVector<T> GetRightVector() const { return GetAxisY(); }
	TVector<T> GetUpVector() const { return GetAxisZ(); }

	// Angle of the rotation [rad], in [0, 2 pi].
	T GetAngle() const { return T(2) * FMath::Acos(W); }

	TRotator<T> Rotator() const;
	// "X=0.000000000 Y=0.000000000 Z=0.000000000 W=1.000000000"
	FString ToString() const
	{
		return FString::Printf(TEXT("X=%.9f Y=%.9f Z=%.9f W=%.9f"), double(X), double(Y), double(Z), double(W));
	}
	TMatrix<T> ToMatrix() const;

	// The shortest rotation taking unit vector A onto unit vector B.
	static TQuat FindBetweenNormals(const TVector<T>& A, const TVector<T>& B) { return FindBetweenHelper(A, B, T(1)); }
	// The shortest rotation taking the direction of A onto the direction of B (any lengths).
	static TQuat FindBetweenVectors(const TVector<T>& A, const TVector<T>& B)
	{
		return FindBetweenHelper(A, B, FMath::Sqrt(A.SizeSquared() * B.SizeSquared()));
	}
	static TQuat FindBetween(const TVector<T>& A, const TVector<T>& B) { return FindBetweenVectors(A, B); }

private:
	// The unnormalized quaternion (A x B, |A||B| + A.B) halves the angle between A and B. For (nearly) opposite
	// vectors the axis is any perpendicular one: A x Y when A leans to X, otherwise A x -X.
	static TQuat FindBetweenHelper(const TVector<T>& A, const TVector<T>& B, T NormAB)
	{
		T RealPart = NormAB + TVector<T>::DotProduct(A, B);
		TQuat Result;
		if (RealPart >= T(1e-6f) * NormAB)
		{
			Result = TQuat(A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X, RealPart);
		}
		else
		{
			const T AbsX = FMath::Abs(A.X);
			const T AbsY = FMath::Abs(A.Y);
			const T AbsZ = FMath::Abs(A.Z);
			const TVector<T> Basis = (AbsX > AbsY && AbsX > AbsZ) ? TVector<T>(T(0), T(1), T(0)) : TVector<T>(T(-1), T(0), T(0));
			Result = TQuat(A.Y * Basis.Z - A.Z * Basis.Y, A.Z * Basis.X - A.X * Basis.Z, A.X * Basis.Y - A.Y * Basis.X, T(0));
		}
		Result.Normalize();
		return Result;
	}
};

template <typename T> const TQuat<T> TQuat<T>::Identity(T(0), T(0), T(0), T(1));

template <typename T> TRotator<T>::TRotator(const TQuat<T>& Quat)
{
	*this = Quat.Rotator();
}

// Half angles of the three axis rotations combined as roll about X first, then pitch about Y, then yaw about Z.
// Angles are reduced modulo 360 first so large windings keep their precision.
template <typename T> TQuat<T> TRotator<T>::Quaternion() const
{
	const T HalfDegToRad = std::is_same_v<T, float> ? T(UE_PI / 360.f) : T(UE_DOUBLE_PI / 360.0);
	T SP, SY, SR;
	T CP, CY, CR;
	FMath::SinCos(&SP, &CP, FMath::Fmod(Pitch, T(360)) * HalfDegToRad);
	FMath::SinCos(&SY, &CY, FMath::Fmod(Yaw, T(360)) * HalfDegToRad);
	FMath::SinCos(&SR, &CR, FMath::Fmod(Roll, T(360)) * HalfDegToRad);

	TQuat<T> Result;
	Result.X = CR * SP * SY - SR * CP * CY;
	Result.Y = -CR * SP * CY - SR * CP * SY;
	Result.Z = CR * CP * SY - SR * SP * CY;
	Result.W = CR * CP * CY + SR * SP * SY;
	return Result;
}

// Pitch comes from the arcsine of 2 (ZX - WY). Within 0.4999995 of the gimbal poles (pitch +-90) yaw and roll are not
// separable: pitch is set to exactly +-90 and roll takes what yaw cannot express.
template <typename T> TRotator<T> TQuat<T>::Rotator() const
{
	const T SingularityTest = Z * X - W * Y;
	const T YawY = T(2) * (W * Z + X * Y);
	const T YawX = T(1) - T(2) * (FMath::Square(Y) + FMath::Square(Z));
	const T SingularityThreshold = T(0.4999995f);
	const T RadToDeg = std::is_same_v<T, float> ? T(180.f / UE_PI) : T(180.0 / UE_DOUBLE_PI);

	TRotator<T> Result;
	if (SingularityTest < -SingularityThreshold)
	{
		Result.Pitch = T(-90);
		Result.Yaw = FMath::Atan2(YawY, YawX) * RadToDeg;
		Result.Roll = TRotator<T>::NormalizeAxis(-Result.Yaw - (T(2) * FMath::Atan2(X, W) * RadToDeg));
	}
	else if (SingularityTest > SingularityThreshold)
	{
		Result.Pitch = T(90);
		Result.Yaw = FMath::Atan2(YawY, YawX) * RadToDeg;
		Result.Roll = TRotator<T>::NormalizeAxis(Result.Yaw - (T(2) * FMath::Atan2(X, W) * RadToDeg));
	}
	else
	{
		Result.Pitch = FMath::FastAsin(T(2) * SingularityTest) * RadToDeg;
		Result.Yaw = FMath::Atan2(YawY, YawX) * RadToDeg;
		Result.Roll = FMath::Atan2(T(-2) * (W * X + Y * Z), T(1) - T(2) * (FMath::Square(X) + FMath::Square(Y))) * RadToDeg;
	}
	return Result;
}
} // namespace UE::Math
