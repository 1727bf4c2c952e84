// The engine's seeded pseudo-random stream: a 32-bit linear congruential generator,
// state' = state * 196314165 + 907633515 (mod 2^32), advanced once per draw. A fraction takes the top 23 bits of the
// new state as the mantissa of a float in [1, 2) and subtracts 1, so it lies in [0, 1) in steps of 2^-23.
// Same seed, same sequence, on every machine. Not thread-safe; give each thread its own stream.
#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

#include <bit>

struct FRandomStream
{
	// Seed 0.
	FRandomStream() = default;
	explicit FRandomStream(int32 InSeed) { Initialize(InSeed); }

	void Initialize(int32 InSeed)
	{
		InitialSeed = InSeed;
		Seed = uint32(InSeed);
	}
	// Back to the seed of the last Initialize.
	void Reset() const { Seed = uint32(InitialSeed); }
	int32 GetInitialSeed() const { return InitialSeed; }
	int32 GetCurrentSeed() const { return int32(Seed); }

	// [0, 1) in steps of 2^-23.
	float GetFraction() const
	{
		MutateSeed();
		return std::bit_cast<float>(0x3F800000u | (Seed >> 9)) - 1.0f;
	}
	float FRand() const { return GetFraction(); }
	// The state after advancing it once.
	uint32 GetUnsignedInt() const
	{
		MutateSeed();
		return Seed;
	}
	// Integer in [0, A - 1]: the truncation of GetFraction() * A in single precision; 0 when A <= 0.
	int32 RandHelper(int32 A) const { return A > 0 ? FMath::TruncToInt(GetFraction() * float(A)) : 0; }
	// Integer in [Min, Max], both inclusive.
	int32 RandRange(int32 Min, int32 Max) const
	{
		const int32 Range = (Max - Min) + 1;
		return Min + RandHelper(Range);
	}
	float FRandRange(float InMin, float InMax) const { return InMin + (InMax - InMin) * FRand(); }
	// A uniformly distributed unit vector: components 2f - 1 drawn until the point lies in the unit ball (and not
	// within UE_KINDA_SMALL_NUMBER of its centre), then scaled to unit length.
	FVector GetUnitVector() const
	{
		FVector Result;
		double LengthSquared = 0.0;
		do
		{
			Result.X = GetFraction() * 2.f - 1.f;
			Result.Y = GetFraction() * 2.f - 1.f;
			Result.Z = GetFraction() * 2.f - 1.f;
			LengthSquared = Result.SizeSquared();
		} while (LengthSquared > 1.0 || LengthSquared < UE_KINDA_SMALL_NUMBER);
		return Result.GetUnsafeNormal();
	}
	FVector VRand() const { return GetUnitVector(); }

private:
	void MutateSeed() const { Seed = (Seed * 196314165u) + 907633515u; }

	int32 InitialSeed = 0;
	// Advanced by const draws, as in the engine.
	mutable uint32 Seed = 0;
};
