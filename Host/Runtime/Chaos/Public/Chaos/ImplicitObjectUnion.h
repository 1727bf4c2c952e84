// FImplicitObjectUnion: the union of child shapes, kept in the order they were given. Children are shared, not
// copied: a child may also be held elsewhere (a collection's ConvexHull entry, another union).
#pragma once

#include "Chaos/ImplicitObject.h"
#include "Containers/Array.h"

namespace Chaos
{
class CHAOS_API FImplicitObjectUnion final : public FImplicitObject
{
public:
	FImplicitObjectUnion() : FImplicitObject(ImplicitObjectType::Union) {}
	// Null children are dropped.
	explicit FImplicitObjectUnion(TArray<FImplicitObjectPtr>&& InObjects);
	static constexpr EImplicitObjectType StaticType() { return ImplicitObjectType::Union; }

	const TArray<FImplicitObjectPtr>& GetObjects() const { return Objects; }
	int32 GetNumRootObjects() const { return Objects.Num(); }

	bool operator==(const FImplicitObject& Other) const override;
	// Loading fails on a child count beyond the archive or a null child.
	void Serialize(FChaosArchive& Ar) override;

private:
	TArray<FImplicitObjectPtr> Objects;
};
} // namespace Chaos
