// TOptional: a value that may be unset. Reading an unset value with GetValue/operator*/-> is a fatal check;
// Get(Default) returns the default instead.
#pragma once

#include "Misc/AssertionMacros.h"
#include "Misc/CoreMiscDefines.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <new>
#include <type_traits>

struct FNullOpt
{
	// Explicit and with no default constructor, so neither a plain 0 nor empty braces turn into a
	// FNullOpt: assigning 0 to a TOptional<int32> stores the value 0 instead of unsetting it.
	explicit constexpr FNullOpt(int) {}
};
inline constexpr FNullOpt NullOpt{0};

template <typename OptionalType> class TOptional
{
public:
	using ElementType = OptionalType;

	TOptional() = default;
	TOptional(FNullOpt) {}
	TOptional(const OptionalType& Value) { Emplace(Value); }
	TOptional(OptionalType&& Value) { Emplace(MoveTemp(Value)); }
	template <typename... ArgTypes> explicit TOptional(EInPlace, ArgTypes&&... Args) { Emplace(Forward<ArgTypes>(Args)...); }
	TOptional(const TOptional& Other)
	{
		if (Other.bIsSet)
		{
			Emplace(Other.GetValue());
		}
	}
	TOptional(TOptional&& Other)
	{
		// Other stays set after the move and holds the moved-from value; only its own Reset,
		// assignment or destructor ends that object.
		if (Other.bIsSet)
		{
			Emplace(MoveTemp(Other.GetValue()));
		}
	}
	~TOptional() { Reset(); }

	TOptional& operator=(const TOptional& Other)
	{
		// Without this test, self-assignment would assign the held value to itself through the
		// overload below.
		if (this != &Other)
		{
			if (Other.bIsSet)
			{
				*this = Other.GetValue();
			}
			else
			{
				Reset();
			}
		}
		return *this;
	}
	TOptional& operator=(TOptional&& Other)
	{
		if (this != &Other)
		{
			if (Other.bIsSet)
			{
				*this = MoveTemp(Other.GetValue());
			}
			else
			{
				Reset();
			}
		}
		return *this;
	}
	TOptional& operator=(const OptionalType& Value)
	{
		// A held value is assigned in place with its own operator=, and only an unset optional
		// constructs a new one. The type therefore has to support both, and references to the held
		// value stay valid across the assignment.
		if (bIsSet)
		{
			GetValue() = Value;
		}
		else
		{
			Emplace(Value);
		}
		return *this;
	}
	TOptional& operator=(OptionalType&& Value)
	{
		if (bIsSet)
		{
			GetValue() = MoveTemp(Value);
		}
		else
		{
			Emplace(MoveTemp(Value));
		}
		return *this;
	}
	TOptional& operator=(FNullOpt)
	{
		Reset();
		return *this;
	}

	// Destroys any held value and builds a new one from Args.
	template <typename... ArgTypes> OptionalType& Emplace(ArgTypes&&... Args)
	{
		Reset();
		OptionalType* Value = new (static_cast<void*>(Storage)) OptionalType(Forward<ArgTypes>(Args)...);
		// Set only after the constructor has returned, so if it throws the optional stays unset
		// and the destructor won't destroy an object that was never built.
		bIsSet = true;
		return *Value;
	}
	void Reset()
	{
		if (bIsSet)
		{
			// Cleared before the destructor call, so code reached from that destructor already
			// sees the optional as unset and a nested Reset does nothing.
			bIsSet = false;
			Ptr()->~OptionalType();
		}
	}

	bool IsSet() const { return bIsSet; }
	explicit operator bool() const { return bIsSet; }

	OptionalType& GetValue()
	{
		checkf(bIsSet, "It is an error to call GetValue() on an unset TOptional. Please either check IsSet() or use "
					   "Get(DefaultValue) instead.");
		return *Ptr();
	}
	const OptionalType& GetValue() const { return const_cast<TOptional*>(this)->GetValue(); }
	OptionalType& operator*() { return GetValue(); }
	const OptionalType& operator*() const { return GetValue(); }
	OptionalType* operator->() { return &GetValue(); }
	const OptionalType* operator->() const { return &GetValue(); }
	// The value, or DefaultValue when unset. The result may refer to DefaultValue: do not keep it past the call's
	// full expression when the default is a temporary.
	const OptionalType& Get(const OptionalType& DefaultValue) const { return bIsSet ? *Ptr() : DefaultValue; }
	OptionalType* GetPtrOrNull() { return bIsSet ? Ptr() : nullptr; }
	const OptionalType* GetPtrOrNull() const { return bIsSet ? Ptr() : nullptr; }

	bool operator==(const TOptional& Other) const
	{
		// The flags are compared first, so GetValue runs only when both sides are set. Two unset
		// optionals are equal; a set and an unset one never are.
		return bIsSet == Other.bIsSet && (!bIsSet || GetValue() == Other.GetValue());
	}
	bool operator==(const OptionalType& Value) const { return bIsSet && GetValue() == Value; }
	bool operator==(FNullOpt) const { return !bIsSet; }

private:
	// Makes no check of bIsSet, so callers test it first. The launder is needed because the object
	// was created by placement new inside a byte array.
	OptionalType* Ptr() { return std::launder(reinterpret_cast<OptionalType*>(Storage)); }
	const OptionalType* Ptr() const { return std::launder(reinterpret_cast<const OptionalType*>(Storage)); }

	// Raw aligned bytes, so an unset optional needs no default constructor of OptionalType; they
	// hold a live object exactly while bIsSet is true.
	alignas(OptionalType) unsigned char Storage[sizeof(OptionalType)];
	bool bIsSet = false;
};

template <typename OptionalType> TOptional<std::decay_t<OptionalType>> MakeOptional(OptionalType&& Value)
{
	// An int32 variable deduces OptionalType as int32&; decay strips the reference, giving a
	// TOptional<int32> that holds a copy.
	return TOptional<std::decay_t<OptionalType>>(Forward<OptionalType>(Value));
}

template <typename OptionalType> uint32 GetTypeHash(const TOptional<OptionalType>& Optional)
{
	// Unset hashes to 0, which a set value may also do, so equal hashes don't imply equal
	// optionals.
	return Optional.IsSet() ? GetTypeHash(*Optional) : 0;
}
