// FChaosArchive: an archive over another one that also reads and writes shared implicit objects. Each object is
// written once, the first time a pointer to it is met, and later pointers refer back to it, so a loaded collection
// shares objects exactly where the saved one did. Errors of either archive show on both.
#pragma once

#include "Chaos/ImplicitObject.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Serialization/Archive.h"

namespace Chaos
{
class CHAOS_API FChaosArchive : public FArchive
{
public:
	explicit FChaosArchive(FArchive& InInnerArchive);
	~FChaosArchive() override;
	FChaosArchive(const FChaosArchive&) = delete;
	FChaosArchive& operator=(const FChaosArchive&) = delete;

	void Serialize(void* Data, int64 Num) override;
	int64 Tell() const override { return Inner.Tell(); }
	int64 TotalSize() const override { return Inner.TotalSize(); }
	FArchive& operator<<(UObject*& Object) override;
	FArchive& operator<<(FName& Name) override;
	FArchive& operator<<(FString& String) override;
	FArchive& operator<<(FText& Text) override;
	using FArchive::operator<<;

	// Loading fails (error flag, pointer null) on an unknown type, a reference to an object not yet read, an object
	// of a type Ptr cannot hold, damaged object data, or nesting deeper than MaxNestingDepth.
	template <typename T> FChaosArchive& operator<<(TRefCountPtr<T>& Ptr)
	{
		FImplicitObjectPtr Object(const_cast<FImplicitObject*>(static_cast<const FImplicitObject*>(Ptr.GetReference())));
		SerializeObject(Object, T::StaticType());
		if (IsLoading())
			Ptr = TRefCountPtr<T>(Object ? static_cast<T*>(Object.GetReference()) : nullptr);
		return *this;
	}
	FChaosArchive& operator<<(FImplicitObjectPtr& Ptr)
	{
		SerializeObject(Ptr, AnyType);
		return *this;
	}

	// Unions nested deeper than this are refused when loading.
	static constexpr int32 MaxNestingDepth = 64;

private:
	static constexpr int32 AnyType = -1;
	void SerializeObject(FImplicitObjectPtr& Ptr, int32 RequiredType);

	FArchive& Inner;
	TMap<const FImplicitObject*, int32> WrittenTags;
	TArray<FImplicitObjectPtr> ReadObjects;
	int32 Depth = 0;
};
} // namespace Chaos
