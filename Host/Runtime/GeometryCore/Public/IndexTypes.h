// Small fixed-size index tuples used for edges, triangles and quads throughout GeometryCore.
#pragma once

#include "CoreTypes.h"

namespace UE::Geometry
{

namespace IndexConstants
{
// The id every GeometryCore query returns for "no element".
constexpr int32 InvalidID = -1;
} // namespace IndexConstants

struct FIndex2i
{
	int32 A = 0;
	int32 B = 0;

	constexpr FIndex2i() = default;
	constexpr FIndex2i(int32 InA, int32 InB) : A(InA), B(InB) {}

	static constexpr FIndex2i Zero() { return FIndex2i(0, 0); }
	static constexpr FIndex2i Invalid() { return FIndex2i(IndexConstants::InvalidID, IndexConstants::InvalidID); }

	int32& operator[](int32 Index) { return Index == 0 ? A : B; }
	const int32& operator[](int32 Index) const { return Index == 0 ? A : B; }
	constexpr bool operator==(const FIndex2i&) const = default;

	constexpr bool Contains(int32 Value) const { return A == Value || B == Value; }
	// Position of Value in the tuple, or -1 when it is absent.
	constexpr int32 IndexOf(int32 Value) const { return A == Value ? 0 : (B == Value ? 1 : -1); }
	// The element that is not Value; -1 when Value is absent.
	constexpr int32 OtherElement(int32 Value) const { return A == Value ? B : (B == Value ? A : IndexConstants::InvalidID); }
	void Swap()
	{
		const int32 T = A;
		A = B;
		B = T;
	}
};

struct FIndex3i
{
	int32 A = 0;
	int32 B = 0;
	int32 C = 0;

	constexpr FIndex3i() = default;
	constexpr FIndex3i(int32 InA, int32 InB, int32 InC) : A(InA), B(InB), C(InC) {}

	static constexpr FIndex3i Zero() { return FIndex3i(0, 0, 0); }
	static constexpr FIndex3i Invalid()
	{
		return FIndex3i(IndexConstants::InvalidID, IndexConstants::InvalidID, IndexConstants::InvalidID);
	}

	int32& operator[](int32 Index) { return Index == 0 ? A : (Index == 1 ? B : C); }
	const int32& operator[](int32 Index) const { return Index == 0 ? A : (Index == 1 ? B : C); }
	constexpr bool operator==(const FIndex3i&) const = default;

	constexpr bool Contains(int32 Value) const { return A == Value || B == Value || C == Value; }
	// Position of Value in the tuple, or -1 when it is absent.
	constexpr int32 IndexOf(int32 Value) const { return A == Value ? 0 : (B == Value ? 1 : (C == Value ? 2 : -1)); }
};

struct FIndex4i
{
	int32 A = 0;
	int32 B = 0;
	int32 C = 0;
	int32 D = 0;

	constexpr FIndex4i() = default;
	constexpr FIndex4i(int32 InA, int32 InB, int32 InC, int32 InD) : A(InA), B(InB), C(InC), D(InD) {}

	int32& operator[](int32 Index) { return Index == 0 ? A : (Index == 1 ? B : (Index == 2 ? C : D)); }
	const int32& operator[](int32 Index) const { return Index == 0 ? A : (Index == 1 ? B : (Index == 2 ? C : D)); }
	constexpr bool operator==(const FIndex4i&) const = default;
};

} // namespace UE::Geometry
