// FMath and the engine's numeric constants. Single-precision constants are float literals, as in the engine, so that
// default tolerances widened to double keep their float value (UE_SMALL_NUMBER is 9.99999993922529e-9 as a double).
#pragma once

#include "CoreTypes.h"

#include <cmath>
#include <type_traits>

#define UE_PI (3.1415926535897932f)
#define UE_SMALL_NUMBER (1.e-8f)
#define UE_KINDA_SMALL_NUMBER (1.e-4f)
#define UE_BIG_NUMBER (3.4e+38f)
#define UE_EULERS_NUMBER (2.71828182845904523536f)
#define UE_INV_PI (0.31830988618f)
#define UE_HALF_PI (1.57079632679f)
#define UE_TWO_PI (6.28318530717f)
#define UE_DELTA (0.00001f)

#define UE_DOUBLE_PI (3.141592653589793238462643383279502884197169399)
#define UE_DOUBLE_SMALL_NUMBER (1.e-8)
#define UE_DOUBLE_KINDA_SMALL_NUMBER (1.e-4)
#define UE_DOUBLE_BIG_NUMBER (3.4e+38)
#define UE_DOUBLE_HALF_PI (1.570796326794896619231321691639751442098584699)
#define UE_DOUBLE_TWO_PI (6.283185307179586476925286766559005768394338799)

// Fixed tolerances of the geometry routines.
#define UE_THRESH_POINT_ON_PLANE (0.10f)
#define UE_THRESH_NORMALS_ARE_PARALLEL (0.999845f)
#define UE_THRESH_NORMALS_ARE_ORTHOGONAL (0.017455f)
#define UE_THRESH_VECTOR_NORMALIZED (0.01f)
#define UE_THRESH_QUAT_NORMALIZED (0.01f)
#define UE_THRESH_ZERO_NORM_SQUARED (0.0001f)

struct FMath
{
	template <typename T> static constexpr T Abs(const T A) { return (A < T(0)) ? -A : A; }
	template <typename T> static constexpr T Sign(const T A) { return (A > T(0)) ? T(1) : ((A < T(0)) ? T(-1) : T(0)); }
	template <typename T> static constexpr T Square(const T A) { return A * A; }
	template <typename T> static constexpr T Cube(const T A) { return A * A * A; }

	template <typename T> static constexpr T Max(const T A, const T B) { return (B < A) ? A : B; }
	template <typename T> static constexpr T Min(const T A, const T B) { return (A < B) ? A : B; }
	template <typename T> static constexpr T Max3(const T A, const T B, const T C) { return Max(Max(A, B), C); }
	template <typename T> static constexpr T Min3(const T A, const T B, const T C) { return Min(Min(A, B), C); }
	template <typename T> static constexpr T Clamp(const T X, const T MinValue, const T MaxValue)
	{
		return (X < MinValue) ? MinValue : ((X < MaxValue) ? X : MaxValue);
	}

	// Mixed arithmetic arguments (Max(Count, 0.5), Clamp(Alpha, 0, 1)) resolve to their common type, as in the engine.
	template <typename A, typename B>
	requires(std::is_arithmetic_v<A>&& std::is_arithmetic_v<B> &&
			 !std::is_same_v<A, B>) static constexpr std::common_type_t<A, B> Max(const A X, const B Y)
	{
		using T = std::common_type_t<A, B>;
		return Max<T>(T(X), T(Y));
	}
	template <typename A, typename B>
	requires(std::is_arithmetic_v<A>&& std::is_arithmetic_v<B> &&
			 !std::is_same_v<A, B>) static constexpr std::common_type_t<A, B> Min(const A X, const B Y)
	{
		using T = std::common_type_t<A, B>;
		return Min<T>(T(X), T(Y));
	}
	template <typename A, typename B, typename C>
	requires(std::is_arithmetic_v<A>&& std::is_arithmetic_v<B>&& std::is_arithmetic_v<C> &&
			 !(std::is_same_v<A, B> && std::is_same_v<B, C>)) static constexpr std::common_type_t<A, B, C> Clamp(const A X,
																												 const B MinValue,
																												 const C MaxValue)
	{
		using T = std::common_type_t<A, B, C>;
		return Clamp<T>(T(X), T(MinValue), T(MaxValue));
	}

	static constexpr bool IsNearlyEqual(float A, float B, float ErrorTolerance = UE_SMALL_NUMBER)
	{
		return Abs<float>(A - B) <= ErrorTolerance;
	}
	static constexpr bool IsNearlyEqual(double A, double B, double ErrorTolerance = UE_DOUBLE_SMALL_NUMBER)
	{
		return Abs<double>(A - B) <= ErrorTolerance;
	}
	static constexpr bool IsNearlyZero(float Value, float ErrorTolerance = UE_SMALL_NUMBER)
	{
		return Abs<float>(Value) <= ErrorTolerance;
	}
	static constexpr bool IsNearlyZero(double Value, double ErrorTolerance = UE_DOUBLE_SMALL_NUMBER)
	{
		return Abs<double>(Value) <= ErrorTolerance;
	}

	template <typename T, typename U> static constexpr T Lerp(const T& A, const T& B, const U& Alpha)
	{
		return (T)(A + Alpha * (B - A));
	}

	template <typename T>
	requires std::is_floating_point_v<T>
	static bool IsFinite(T A) { return std::isfinite(A); }
	template <typename T>
	requires std::is_floating_point_v<T>
	static bool IsNaN(T A) { return std::isnan(A); }

	// Conversions to integers. The double forms return int64 as the engine's do; RoundToInt is Floor(x + 0.5).
	static int32 TruncToInt32(float F) { return (int32)F; }
	static int32 TruncToInt32(double F) { return (int32)F; }
	static int64 TruncToInt64(double F) { return (int64)F; }
	static int32 TruncToInt(float F) { return TruncToInt32(F); }
	static int64 TruncToInt(double F) { return TruncToInt64(F); }
	static int32 FloorToInt32(float F) { return (int32)std::floor(F); }
	static int32 FloorToInt32(double F) { return (int32)std::floor(F); }
	static int64 FloorToInt64(double F) { return (int64)std::floor(F); }
	static int32 FloorToInt(float F) { return FloorToInt32(F); }
	static int64 FloorToInt(double F) { return FloorToInt64(F); }
	static int32 RoundToInt32(float F) { return FloorToInt32(F + 0.5f); }
	static int32 RoundToInt32(double F) { return FloorToInt32(F + 0.5); }
	static int64 RoundToInt64(double F) { return FloorToInt64(F + 0.5); }
	static int32 RoundToInt(float F) { return RoundToInt32(F); }
	static int64 RoundToInt(double F) { return RoundToInt64(F); }
	static int32 CeilToInt32(float F) { return (int32)std::ceil(F); }
	static int32 CeilToInt32(double F) { return (int32)std::ceil(F); }
	static int64 CeilToInt64(double F) { return (int64)std::ceil(F); }
	static int32 CeilToInt(float F) { return CeilToInt32(F); }
	static int64 CeilToInt(double F) { return CeilToInt64(F); }

	static float TruncToFloat(float F) { return std::trunc(F); }
	static double TruncToDouble(double F) { return std::trunc(F); }
	static double TruncToFloat(double F) { return std::trunc(F); }
	static float FloorToFloat(float F) { return std::floor(F); }
	static double FloorToDouble(double F) { return std::floor(F); }
	static double FloorToFloat(double F) { return std::floor(F); }
	static float RoundToFloat(float F) { return FloorToFloat(F + 0.5f); }
	static double RoundToDouble(double F) { return FloorToDouble(F + 0.5); }
	static double RoundToFloat(double F) { return FloorToDouble(F + 0.5); }
	static float CeilToFloat(float F) { return std::ceil(F); }
	static double CeilToDouble(double F) { return std::ceil(F); }
	static double CeilToFloat(double F) { return std::ceil(F); }
	// Fractional part toward minus infinity (Frac) and toward zero (Fractional).
	template <typename T> static T Frac(T F) { return F - std::floor(F); }
	template <typename T> static T Fractional(T F) { return F - std::trunc(F); }

	static float Sqrt(float F) { return std::sqrt(F); }
	static double Sqrt(double F) { return std::sqrt(F); }
	// Exactly 1 / sqrt(F), not an estimate.
	static float InvSqrt(float F) { return 1.0f / std::sqrt(F); }
	static double InvSqrt(double F) { return 1.0 / std::sqrt(F); }
	static float Pow(float A, float B) { return std::pow(A, B); }
	static double Pow(double A, double B) { return std::pow(A, B); }
	static float Exp(float F) { return std::exp(F); }
	static double Exp(double F) { return std::exp(F); }
	static float Loge(float F) { return std::log(F); }
	static double Loge(double F) { return std::log(F); }
	static float Log2(float F) { return std::log2(F); }
	static double Log2(double F) { return std::log2(F); }

	static float Sin(float F) { return std::sin(F); }
	static double Sin(double F) { return std::sin(F); }
	static float Cos(float F) { return std::cos(F); }
	static double Cos(double F) { return std::cos(F); }
	static float Tan(float F) { return std::tan(F); }
	static double Tan(double F) { return std::tan(F); }
	// The argument is clamped to [-1, 1], so rounding just outside the range gives the end angle instead of NaN.
	static float Asin(float F) { return std::asin(F < -1.f ? -1.f : (F < 1.f ? F : 1.f)); }
	static double Asin(double F) { return std::asin(F < -1.0 ? -1.0 : (F < 1.0 ? F : 1.0)); }
	static float Acos(float F) { return std::acos(F < -1.f ? -1.f : (F < 1.f ? F : 1.f)); }
	static double Acos(double F) { return std::acos(F < -1.0 ? -1.0 : (F < 1.0 ? F : 1.0)); }
	static float Atan(float F) { return std::atan(F); }
	static double Atan(double F) { return std::atan(F); }
	static float Atan2(float Y, float X) { return std::atan2(Y, X); }
	static double Atan2(double Y, double X) { return std::atan2(Y, X); }
	template <typename T> static void SinCos(T* ScalarSin, T* ScalarCos, T Value)
	{
		*ScalarSin = std::sin(Value);
		*ScalarCos = std::cos(Value);
	}

	// Arcsine by the 7th-degree polynomial of Abramowitz and Stegun 4.4.46, asin(x) = pi/2 - sqrt(1 - x) * P(|x|),
	// with the coefficients held as floats as the engine does (error within 1e-7 rad). The engine's
	// quaternion-to-rotator conversion uses this form.
	template <typename T>
	requires std::is_floating_point_v<T>
	static T FastAsin(T Value)
	{
		const T HalfPi = T(1.5707963050f);
		const bool bNonNegative = Value >= T(0);
		const T AbsX = Abs(Value);
		const T OneMinusX = Max(T(1) - AbsX, T(0));
		const T Root = std::sqrt(OneMinusX);
		T Poly = T(-0.0012624911f);
		Poly = Poly * AbsX + T(0.0066700901f);
		Poly = Poly * AbsX - T(0.0170881256f);
		Poly = Poly * AbsX + T(0.0308918810f);
		Poly = Poly * AbsX - T(0.0501743046f);
		Poly = Poly * AbsX + T(0.0889789874f);
		Poly = Poly * AbsX - T(0.2145988016f);
		Poly = Poly * AbsX + HalfPi;
		const T AcosAbs = Poly * Root;
		return bNonNegative ? HalfPi - AcosAbs : AcosAbs - HalfPi;
	}

	// Floating-point remainder with the sign of X; a divisor within UE_SMALL_NUMBER of zero gives 0.
	static float Fmod(float X, float Y) { return (Abs(Y) <= UE_SMALL_NUMBER) ? 0.f : std::fmod(X, Y); }
	static double Fmod(double X, double Y) { return (Abs(Y) <= UE_DOUBLE_SMALL_NUMBER) ? 0.0 : std::fmod(X, Y); }

	// Comparand >= 0 selects the first value, otherwise the second.
	template <typename T> static constexpr T FloatSelect(T Comparand, T ValueGEZero, T ValueLTZero)
	{
		return Comparand >= T(0) ? ValueGEZero : ValueLTZero;
	}

	template <typename T> static constexpr T RadiansToDegrees(const T& RadVal)
	{
		if constexpr (std::is_same_v<T, float>)
			return RadVal * (180.f / UE_PI);
		else
			return RadVal * (180.0 / UE_DOUBLE_PI);
	}
	template <typename T> static constexpr T DegreesToRadians(const T& DegVal)
	{
		if constexpr (std::is_same_v<T, float>)
			return DegVal * (UE_PI / 180.f);
		else
			return DegVal * (UE_DOUBLE_PI / 180.0);
	}
};
