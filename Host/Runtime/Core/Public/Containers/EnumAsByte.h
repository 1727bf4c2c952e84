// TEnumAsByte: an old-style (unscoped) enum value stored in one byte, as reflected properties keep them.
#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

// Narrows an enum value to its low eight bits on the way in and casts it back on the way out, so
// only values from 0 to 255 survive the round trip.
template <typename InEnumType> class TEnumAsByte
{
public:
	using EnumType = InEnumType;

	TEnumAsByte() = default;
	TEnumAsByte(EnumType InValue) : Value(static_cast<uint8>(InValue)) {}
	// No range check: 257 is stored as 1.
	explicit TEnumAsByte(int32 InValue) : Value(static_cast<uint8>(InValue)) {}
	explicit TEnumAsByte(uint8 InValue) : Value(InValue) {}

	TEnumAsByte& operator=(EnumType InValue)
	{
		Value = static_cast<uint8>(InValue);
		return *this;
	}
	bool operator==(EnumType InValue) const { return static_cast<EnumType>(Value) == InValue; }
	bool operator==(TEnumAsByte InValue) const { return Value == InValue.Value; }

	operator EnumType() const { return static_cast<EnumType>(Value); }
	EnumType GetValue() const { return static_cast<EnumType>(Value); }
	uint8 GetIntValue() const { return Value; }

private:
	// A default-constructed object holds 0 even if the enum names no such value.
	uint8 Value = 0;
};

// Hashes the same byte that operator== compares, so equal values hash alike, as TSet and TMap keys
// must.
template <typename EnumType> uint32 GetTypeHash(const TEnumAsByte<EnumType>& Enum)
{
	return GetTypeHash(Enum.GetIntValue());
}
