// TManagedArray: one attribute of a managed-array collection, one value per element of its group.
#pragma once

#include "Chaos/ChaosArchive.h"
#include "Chaos/Convex.h"
#include "Chaos/ImplicitObject.h"
#include "Containers/Array.h"
#include "Containers/Set.h"
#include "Containers/UnrealString.h"
#include "CoreMinimal.h"
#include "Math/IntVector.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Misc/Guid.h"
#include "Templates/UniquePtr.h"

// Stable type numbers of the value types a collection can hold; they are written into saved collections.
template <typename T> struct TManagedArrayType;
// The primary template has no definition, so TManagedArray with a type that has no specialization
// here fails to compile instead of saving under a wrong number.
template <> struct TManagedArrayType<int32>
{
	static constexpr uint8 Id = 1;
};
template <> struct TManagedArrayType<float>
{
	static constexpr uint8 Id = 2;
};
template <> struct TManagedArrayType<bool>
{
	static constexpr uint8 Id = 3;
};
template <> struct TManagedArrayType<FVector3f>
{
	static constexpr uint8 Id = 4;
};
template <> struct TManagedArrayType<FVector2f>
{
	static constexpr uint8 Id = 5;
};
template <> struct TManagedArrayType<FIntVector>
{
	static constexpr uint8 Id = 6;
};
template <> struct TManagedArrayType<FTransform3f>
{
	static constexpr uint8 Id = 7;
};
template <> struct TManagedArrayType<FString>
{
	static constexpr uint8 Id = 8;
};
template <> struct TManagedArrayType<FGuid>
{
	static constexpr uint8 Id = 9;
};
template <> struct TManagedArrayType<TSet<int32>>
{
	static constexpr uint8 Id = 10;
};
// Shared implicit objects: the collection's archive writes each object once and keeps the sharing.
template <> struct TManagedArrayType<Chaos::FImplicitObjectPtr>
{
	static constexpr uint8 Id = 11;
};
template <> struct TManagedArrayType<Chaos::FConvexPtr>
{
	static constexpr uint8 Id = 12;
};

namespace UE::ManagedArrayDetail
{
// Marks the pointer types that go through the archive's object sharing. Without a specialization
// here, a pointer type would reach the raw-byte branch of SerializeValue, which would save an
// address.
template <typename T> inline constexpr bool IsObjectPtr = false;
template <> inline constexpr bool IsObjectPtr<Chaos::FImplicitObjectPtr> = true;
template <> inline constexpr bool IsObjectPtr<Chaos::FConvexPtr> = true;

// Picks the saved form by type at compile time: strings, numbers and shared objects use the
// archive's operators, a set is a count followed by its elements, and the rest is copied as raw
// memory. The memory layout of those raw types, such as FVector3f, is therefore part of the saved
// format.
template <typename T> void SerializeValue(Chaos::FChaosArchive& Ar, T& Value)
{
	if constexpr (std::is_same_v<T, FString> || std::is_arithmetic_v<T> || IsObjectPtr<T>)
		Ar << Value;
	else if constexpr (std::is_same_v<T, TSet<int32>>)
	{
		int32 Num = Value.Num();
		Ar << Num;
		if (Ar.IsLoading())
		{
			Value.Empty();
			// An element takes more than one byte, so a count above the archive's total size must
			// be damaged. In a 100-byte archive 101 is refused here, while 100 passes and the loop
			// below stops at the first read error. A total size of 0 or less skips the upper
			// limit.
			if (Num < 0 || (Ar.TotalSize() > 0 && Num > Ar.TotalSize()))
			{
				Ar.SetError();
				return;
			}
			for (int32 Index = 0; Index < Num && !Ar.IsError(); ++Index)
			{
				int32 Element = 0;
				Ar << Element;
				Value.Add(Element);
			}
		}
		else
			for (int32 Element : Value)
				Ar << Element;
	}
	else
		Ar.Serialize(&Value, sizeof(T));
}

template <typename T> bool AreEqual(const T& A, const T& B)
{
	if constexpr (std::is_same_v<T, FTransform3f>)
		return A.Equals(B, 0.0f);
	else if constexpr (IsObjectPtr<T>)
		return Chaos::AreEqualImplicitObjects(A.Get(), B.Get());
	else if constexpr (std::is_same_v<T, TSet<int32>>)
	{
		// With equal sizes, testing membership in one direction is enough. Without this test {1,
		// 2} would pass as equal to {1, 2, 3}.
		if (A.Num() != B.Num())
			return false;
		for (int32 Element : A)
			if (!B.Contains(Element))
				return false;
		return true;
	}
	else
		return A == B;
}
} // namespace UE::ManagedArrayDetail

// Type-erased face of TManagedArray<T>, so that attributes of different value types can be held
// and resized alike. GetTypeId tells which TManagedArray<T> an array may be cast to.
class CHAOS_API FManagedArrayBase
{
public:
	virtual ~FManagedArrayBase() = default;
	virtual uint8 GetTypeId() const = 0;
	virtual int32 Num() const = 0;
	virtual void Resize(int32 Num) = 0;
	// Removes the listed elements; SortedDeletionList is ascending and without duplicates.
	virtual void RemoveElements(const TArray<int32>& SortedDeletionList) = 0;
	virtual void Serialize(Chaos::FChaosArchive& Ar) = 0;
	// A copy of the values; shared implicit objects stay shared with this array.
	virtual TUniquePtr<FManagedArrayBase> Clone() const = 0;
	// Other holds the same type: copies its values (shared objects by pointer) and size.
	virtual void CopyValuesFrom(const FManagedArrayBase& Other) = 0;
	// Same type and values; implicit objects are compared by value.
	virtual bool Equals(const FManagedArrayBase& Other) const = 0;

	static TUniquePtr<FManagedArrayBase> CreateOfType(uint8 TypeId);
};

template <typename T> class TManagedArray final : public FManagedArrayBase
{
public:
	uint8 GetTypeId() const override { return TManagedArrayType<T>::Id; }
	int32 Num() const override { return Values.Num(); }
	void Resize(int32 InNum) override
	{
		const int32 OldNum = Values.Num();
		Values.SetNum(InNum);
		// SetNum does not know DefaultValue, so the new tail is filled here: growing from 3 to 5
		// with a default of -1 writes -1 at 3 and 4. Shrinking skips the loop.
		for (int32 Index = OldNum; Index < InNum; ++Index)
			Values[Index] = DefaultValue;
	}
	// The value new elements take (not saved: collections set their defaults when they are constructed).
	void SetDefaultValue(const T& Value) { DefaultValue = Value; }
	void RemoveElements(const TArray<int32>& SortedDeletionList) override
	{
		// Goes from the back so that a removal does not shift the indices still to come. For {1,
		// 3} on a b c d e it removes d, then b; from the front the second step would hit e.
		for (int32 Index = SortedDeletionList.Num() - 1; Index >= 0; --Index)
			Values.RemoveAt(SortedDeletionList[Index]);
	}
	void Serialize(Chaos::FChaosArchive& Ar) override
	{
		int32 Count = Values.Num();
		Ar << Count;
		if (Ar.IsLoading())
		{
			// Comes before SetNum, so a count larger than the archive is refused before memory is
			// allocated for it.
			if (Count < 0 || (Ar.TotalSize() > 0 && Count > Ar.TotalSize()))
			{
				Ar.SetError();
				return;
			}
			Values.SetNum(Count);
		}
		for (T& Value : Values)
		{
			UE::ManagedArrayDetail::SerializeValue(Ar, Value);
			if (Ar.IsError())
				return;
		}
	}
	// The copy constructor takes DefaultValue along as well, whereas CopyValuesFrom leaves the
	// target's own default in place.
	TUniquePtr<FManagedArrayBase> Clone() const override { return MakeUnique<TManagedArray>(*this); }
	void CopyValuesFrom(const FManagedArrayBase& Other) override
	{
		check(Other.GetTypeId() == GetTypeId());
		Values = static_cast<const TManagedArray&>(Other).Values;
	}
	bool Equals(const FManagedArrayBase& Other) const override
	{
		// The type must match before the cast below, and the size before Typed is indexed.
		// DefaultValue plays no part in equality.
		if (Other.GetTypeId() != GetTypeId() || Other.Num() != Num())
			return false;
		const TManagedArray& Typed = static_cast<const TManagedArray&>(Other);
		for (int32 Index = 0; Index < Values.Num(); ++Index)
			if (!UE::ManagedArrayDetail::AreEqual(Values[Index], Typed.Values[Index]))
				return false;
		return true;
	}

	T& operator[](int32 Index) { return Values[Index]; }
	const T& operator[](int32 Index) const { return Values[Index]; }
	T* GetData() { return Values.GetData(); }
	const T* GetData() const { return Values.GetData(); }
	void Fill(const T& Value)
	{
		for (T& Element : Values)
			Element = Value;
	}
	auto begin() { return Values.begin(); }
	auto end() { return Values.end(); }
	auto begin() const { return Values.begin(); }
	auto end() const { return Values.end(); }
	const TArray<T>& GetConstArray() const { return Values; }

private:
	TArray<T> Values;
	T DefaultValue{};
};
