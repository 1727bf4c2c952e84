// Typed element ids of a mesh description. An id is an int32 index into its element container; INDEX_NONE is invalid.
#pragma once

#include "CoreMinimal.h"

// Reading an id as an int32 is implicit, so it can index an array directly, but making one from an
// int32 is explicit. An FVertexID therefore cannot be passed where an FEdgeID is expected,
// although both wrap the same integer.
struct FElementID
{
	constexpr FElementID() = default;
	constexpr explicit FElementID(int32 InValue) : Value(InValue) {}
	constexpr int32 GetValue() const { return Value; }
	constexpr operator int32() const { return Value; }
	constexpr bool operator==(const FElementID& Other) const { return Value == Other.Value; }
	constexpr bool operator<(const FElementID& Other) const { return Value < Other.Value; }
	// The hash is the value itself, so equal ids hash alike.
	friend uint32 GetTypeHash(const FElementID& Id) { return static_cast<uint32>(Id.Value); }

	int32 Value = INDEX_NONE;
};

// The using line brings in the int32 constructor; default constructors are not inherited, so that
// one is declared anew. Invalid is only declared inside the struct, where the type is still
// incomplete, and defined as constexpr after it.
#define TW_DECLARE_MESH_ELEMENT_ID(Name)                                                                                         \
	struct Name : public FElementID                                                                                              \
	{                                                                                                                            \
		using FElementID::FElementID;                                                                                            \
		constexpr Name() = default;                                                                                              \
		static const Name Invalid;                                                                                               \
	};                                                                                                                           \
	inline constexpr Name Name::Invalid{INDEX_NONE};

TW_DECLARE_MESH_ELEMENT_ID(FVertexID)
TW_DECLARE_MESH_ELEMENT_ID(FVertexInstanceID)
TW_DECLARE_MESH_ELEMENT_ID(FEdgeID)
TW_DECLARE_MESH_ELEMENT_ID(FTriangleID)
TW_DECLARE_MESH_ELEMENT_ID(FPolygonID)
TW_DECLARE_MESH_ELEMENT_ID(FPolygonGroupID)

#undef TW_DECLARE_MESH_ELEMENT_ID
