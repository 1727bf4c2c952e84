// Bitwise operators for scoped enums used as flag sets, and the flag queries.
#pragma once

#include <type_traits>

// Declares |, &, ^, ~, their assignments and ! for Enum; place it after the enum at namespace scope.
#define ENUM_CLASS_FLAGS(Enum)                                                                                                   \
	inline constexpr Enum& operator|=(Enum& Lhs, Enum Rhs)                                                                       \
	{                                                                                                                            \
		return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs | (std::underlying_type_t<Enum>)Rhs);                              \
	}                                                                                                                            \
	inline constexpr Enum& operator&=(Enum& Lhs, Enum Rhs)                                                                       \
	{                                                                                                                            \
		return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs & (std::underlying_type_t<Enum>)Rhs);                              \
	}                                                                                                                            \
	inline constexpr Enum& operator^=(Enum& Lhs, Enum Rhs)                                                                       \
	{                                                                                                                            \
		return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs ^ (std::underlying_type_t<Enum>)Rhs);                              \
	}                                                                                                                            \
	inline constexpr Enum operator|(Enum Lhs, Enum Rhs)                                                                          \
	{                                                                                                                            \
		return (Enum)((std::underlying_type_t<Enum>)Lhs | (std::underlying_type_t<Enum>)Rhs);                                    \
	}                                                                                                                            \
	inline constexpr Enum operator&(Enum Lhs, Enum Rhs)                                                                          \
	{                                                                                                                            \
		return (Enum)((std::underlying_type_t<Enum>)Lhs & (std::underlying_type_t<Enum>)Rhs);                                    \
	}                                                                                                                            \
	inline constexpr Enum operator^(Enum Lhs, Enum Rhs)                                                                          \
	{                                                                                                                            \
		return (Enum)((std::underlying_type_t<Enum>)Lhs ^ (std::underlying_type_t<Enum>)Rhs);                                    \
	}                                                                                                                            \
	inline constexpr bool operator!(Enum E)                                                                                      \
	{                                                                                                                            \
		return !(std::underlying_type_t<Enum>)E;                                                                                 \
	}                                                                                                                            \
	inline constexpr Enum operator~(Enum E)                                                                                      \
	{                                                                                                                            \
		return (Enum) ~(std::underlying_type_t<Enum>)E;                                                                          \
	}

// For an enum declared inside a class: declares the operators as friends there.
#define FRIEND_ENUM_CLASS_FLAGS(Enum)                                                                                            \
	friend constexpr Enum& operator|=(Enum& Lhs, Enum Rhs);                                                                      \
	friend constexpr Enum& operator&=(Enum& Lhs, Enum Rhs);                                                                      \
	friend constexpr Enum& operator^=(Enum& Lhs, Enum Rhs);                                                                      \
	friend constexpr Enum operator|(Enum Lhs, Enum Rhs);                                                                         \
	friend constexpr Enum operator&(Enum Lhs, Enum Rhs);                                                                         \
	friend constexpr Enum operator^(Enum Lhs, Enum Rhs);                                                                         \
	friend constexpr bool operator!(Enum E);                                                                                     \
	friend constexpr Enum operator~(Enum E);

// Asks whether Flags holds the whole set in Contains; extra bits in Flags do not matter. An empty
// Contains gives true for whatever Flags holds, since there is nothing to be missing.
template <typename Enum> constexpr bool EnumHasAllFlags(Enum Flags, Enum Contains)
{
	using U = std::underlying_type_t<Enum>;
	// Comparing with Contains, not with 0, is what demands the full set. For Contains 0b0011,
	// Flags 0b0110 leaves 0b0010 and gives false, while Flags 0b0111 leaves 0b0011 and gives true.
	// The casts are needed because a scoped enum has no built-in &; they also let this work for
	// enums without ENUM_CLASS_FLAGS.
	return ((U)Flags & (U)Contains) == (U)Contains;
}

// One shared bit is enough, which suits a test against a mask of alternatives. An empty Contains
// gives false here, the opposite of EnumHasAllFlags, so the two are not interchangeable when the
// set may be empty.
template <typename Enum> constexpr bool EnumHasAnyFlags(Enum Flags, Enum Contains)
{
	using U = std::underlying_type_t<Enum>;
	// Flags 0b0110 and Contains 0b0011 share 0b0010, so this gives true where EnumHasAllFlags
	// gives false. The inner parentheses matter: != binds tighter than &, so without them Contains
	// would be compared with 0 first.
	return ((U)Flags & (U)Contains) != 0;
}

// Changes the caller's variable through the reference and returns nothing, so Flags must be a
// modifiable variable and not an enumerator. Both parameters deduce the same Enum, so flags of two
// different enums do not compile together.
template <typename Enum> constexpr void EnumAddFlags(Enum& Flags, Enum FlagsToAdd)
{
	using U = std::underlying_type_t<Enum>;
	// OR keeps the bits already there, and adding a set bit again changes nothing: 0b0101 with
	// 0b0100 stays 0b0101. The result is an integer, which does not convert to a scoped enum by
	// itself, hence the outer cast.
	Flags = (Enum)((U)Flags | (U)FlagsToAdd);
}

// Clears the given bits in the caller's variable and leaves the others as they were. Bits that are
// not set may be named too, so callers need not check first.
template <typename Enum> constexpr void EnumRemoveFlags(Enum& Flags, Enum FlagsToRemove)
{
	using U = std::underlying_type_t<Enum>;
	// Masking with the complement can only clear bits: 0b0111 without 0b0010 becomes 0b0101, and a
	// second removal leaves 0b0101. An XOR would switch the missing bit back on. For a uint8 enum,
	// ~ works on a promoted int and sets its high bits as well, but the AND with Flags drops them
	// again, so the cast back loses nothing.
	Flags = (Enum)((U)Flags & ~(U)FlagsToRemove);
}
