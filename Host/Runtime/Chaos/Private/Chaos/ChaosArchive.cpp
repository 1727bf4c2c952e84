#include "Chaos/ChaosArchive.h"

namespace Chaos
{
FChaosArchive::FChaosArchive(FArchive& InInnerArchive) : Inner(InInnerArchive)
{
	bIsLoading = Inner.IsLoading();
	bIsSaving = Inner.IsSaving();
	bIsPersistent = Inner.IsPersistent();
	bIsTransacting = Inner.IsTransacting();
	bIsObjectReferenceCollector = Inner.IsObjectReferenceCollector();
	bIsCountingMemory = Inner.IsCountingMemory();
	bIsError = Inner.IsError();
}

FChaosArchive::~FChaosArchive()
{
	if (IsError())
		Inner.SetError();
}

void FChaosArchive::Serialize(void* Data, int64 Num)
{
	Inner.Serialize(Data, Num);
	if (Inner.IsError())
		SetError();
}

FArchive& FChaosArchive::operator<<(UObject*& Object)
{
	Inner << Object;
	if (Inner.IsError())
		SetError();
	return *this;
}

FArchive& FChaosArchive::operator<<(FName& Name)
{
	Inner << Name;
	if (Inner.IsError())
		SetError();
	return *this;
}

FArchive& FChaosArchive::operator<<(FString& String)
{
	Inner << String;
	if (Inner.IsError())
		SetError();
	return *this;
}

FArchive& FChaosArchive::operator<<(FText& Text)
{
	Inner << Text;
	if (Inner.IsError())
		SetError();
	return *this;
}

// Layout: a tag, -1 for null, the index of an object written earlier, or the next new index followed by the
// object's type and data. The new index is taken before the data, so children written inside it number after it.
void FChaosArchive::SerializeObject(FImplicitObjectPtr& Ptr, int32 RequiredType)
{
	if (!IsLoading())
	{
		int32 Tag = INDEX_NONE;
		if (Ptr)
		{
			if (const int32* Written = WrittenTags.Find(Ptr.GetReference()))
			{
				Tag = *Written;
				*this << Tag;
				return;
			}
			Tag = WrittenTags.Num();
			WrittenTags.Add(Ptr.GetReference(), Tag);
		}
		*this << Tag;
		if (Ptr)
		{
			EImplicitObjectType Type = Ptr->GetType();
			*this << Type;
			Ptr->Serialize(*this);
		}
		return;
	}

	Ptr = nullptr;
	int32 Tag = INDEX_NONE;
	*this << Tag;
	if (IsError() || Tag == INDEX_NONE)
		return;
	FImplicitObjectPtr Object;
	if (Tag >= 0 && Tag < ReadObjects.Num())
		Object = ReadObjects[Tag];
	else if (Tag == ReadObjects.Num() && Depth < MaxNestingDepth)
	{
		EImplicitObjectType Type = 0;
		*this << Type;
		Object = FImplicitObjectPtr(FImplicitObject::CreateOfType(Type));
		if (!Object || IsError())
		{
			SetError();
			return;
		}
		ReadObjects.Add(nullptr);
		++Depth;
		Object->Serialize(*this);
		--Depth;
		if (IsError())
			return;
		ReadObjects[Tag] = Object;
	}
	// A null slot is an object still being read: only a damaged file refers back into it.
	if (!Object || (RequiredType != AnyType && Object->GetType() != RequiredType))
	{
		SetError();
		return;
	}
	Ptr = Object;
}
} // namespace Chaos
