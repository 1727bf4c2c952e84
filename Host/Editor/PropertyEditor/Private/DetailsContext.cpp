/*
 * Resolves the edited objects and hands out the panel's property handles, caching them by path so
 * that repeated requests for a property share one handle.
 */
#include "DetailsContext.h"

#include "PropertyHandleImpl.h"

TArray<UObject*> FDetailsContext::GetLiveObjects() const
{
	TArray<UObject*> Result;
	for (const TWeakObjectPtr<UObject>& Object : Objects)
	{
		if (!Object.IsValid())
		{
			return TArray<UObject*>();
		}
		Result.Add(Object.Get());
	}
	return Result;
}

TSharedRef<FPropertyHandleImpl> FDetailsContext::FindOrMakeHandle(const TSharedPtr<FPropertyHandleImpl>& Parent,
																  FProperty* Property, int32 ArrayIndex)
{
	check(Property);
	FString Path = Parent ? Parent->GetPath() : FString();
	if (ArrayIndex != INDEX_NONE)
	{
		Path += FString::Printf(TEXT("[%d]"), ArrayIndex);
	}
	else
	{
		// Paths grow from the parent's: member Items, its element 2 and that element's member Name
		// give "Items", "Items[2]" and "Items[2].Name".
		Path += (Path.IsEmpty() ? TEXT("") : TEXT(".")) + Property->GetName();
	}
	if (const TSharedRef<FPropertyHandleImpl>* Found = Handles.Find(Path))
	{
		return *Found;
	}
	const TSharedRef<FPropertyHandleImpl> Handle =
		MakeShared<FPropertyHandleImpl>(AsShared(), Parent, Property, ArrayIndex, Path);
	Handles.Add(Path, Handle);
	return Handle;
}

TSharedRef<FPropertyHandleImpl> FDetailsContext::MakeInvalidHandle()
{
	// Kept out of Handles, so each call makes a new one.
	return MakeShared<FPropertyHandleImpl>(AsShared(), nullptr, nullptr, INDEX_NONE, FString());
}
