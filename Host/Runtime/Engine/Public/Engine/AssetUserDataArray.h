// The IInterface_AssetUserData operations over an asset's reflected user-data array, shared by every asset class
// that holds user data (at most one object per class; null entries are ignored).
#pragma once

#include "Engine/AssetUserData.h"
#include "Templates/SubclassOf.h"
#include "UObject/ObjectPtr.h"

namespace AssetUserDataArray
{
using FArray = TArray<TObjectPtr<UAssetUserData>>;

// Matches with IsA, so a base class also takes out entries of its derived classes: passing
// UAssetUserData itself empties the array of everything but nulls.
inline void Remove(FArray& Array, TSubclassOf<UAssetUserData> Class)
{
	// The null test comes first because IsA is called through the pointer; a null entry yields
	// false and so stays in the array.
	Array.RemoveAll([&](UAssetUserData* Data) { return Data && Data->IsA(Class); });
}
// Keeps one entry per concrete class by removing before appending, so a replaced entry moves to
// the end of the array.
inline void Add(FArray& Array, UAssetUserData* UserData)
{
	if (!UserData)
		return;
	// The match is one-way. With B derived from A, adding an A to [B] leaves [A], while adding a B
	// to [A] leaves [A, B], since an A is not a B.
	Remove(Array, UserData->GetClass());
	Array.Add(UserData);
}
// Returns the first match in array order, which may be of a derived class: with B derived from A,
// asking for A in [B, A] gives the B.
inline UAssetUserData* Find(const FArray& Array, TSubclassOf<UAssetUserData> Class)
{
	for (UAssetUserData* Data : Array)
		if (Data && Data->IsA(Class))
			return Data;
	return nullptr;
}
// TObjectPtr is one pointer wide, so the reflected array is also an array of raw pointers.
inline const TArray<UAssetUserData*>* AsRaw(const FArray& Array)
{
	// Stops the build if the two element sizes ever differ, as the cast below would then step
	// through the elements wrongly.
	static_assert(sizeof(TObjectPtr<UAssetUserData>) == sizeof(UAssetUserData*));
	// This is a view of the same array, not a copy: it shows later changes, lasts only as long as
	// Array does, and still contains any null entries.
	return reinterpret_cast<const TArray<UAssetUserData*>*>(&Array);
}
} // namespace AssetUserDataArray

// Defines the four IInterface_AssetUserData overrides of Class over its AssetUserData member.
#define TW_IMPLEMENT_ASSET_USER_DATA(Class)                                                                                      \
	void Class::AddAssetUserData(UAssetUserData* InUserData)                                                                     \
	{                                                                                                                            \
		AssetUserDataArray::Add(AssetUserData, InUserData);                                                                      \
	}                                                                                                                            \
	UAssetUserData* Class::GetAssetUserDataOfClass(TSubclassOf<UAssetUserData> InUserDataClass)                                  \
	{                                                                                                                            \
		return AssetUserDataArray::Find(AssetUserData, InUserDataClass);                                                         \
	}                                                                                                                            \
	void Class::RemoveUserDataOfClass(TSubclassOf<UAssetUserData> InUserDataClass)                                               \
	{                                                                                                                            \
		AssetUserDataArray::Remove(AssetUserData, InUserDataClass);                                                              \
	}                                                                                                                            \
	const TArray<UAssetUserData*>* Class::GetAssetUserDataArray() const                                                          \
	{                                                                                                                            \
		return AssetUserDataArray::AsRaw(AssetUserData);                                                                         \
	}
