// FImplicitObject: the base of Chaos collision geometry (spheres, boxes, capsules, convex hulls, unions of them).
// Objects are reference counted and shared by pointer (FImplicitObjectPtr): one convex may be a collection's
// ConvexHull entry and a child of an external-collision union at once, and saving keeps that sharing.
#pragma once

#include "Chaos/Core.h"
#include "Templates/RefCounting.h"

namespace Chaos
{
class FChaosArchive;

using EImplicitObjectType = uint8;
// Stable type numbers; they are written into saved collections.
namespace ImplicitObjectType
{
enum : EImplicitObjectType
{
	Sphere = 0,
	Box = 1,
	Capsule = 3,
	Transformed = 4,
	Union = 5,
	Convex = 8,
};
} // namespace ImplicitObjectType

class CHAOS_API FImplicitObject : public FRefCountBase
{
public:
	explicit FImplicitObject(EImplicitObjectType InType) : Type(InType) {}

	EImplicitObjectType GetType() const { return Type; }
	// This object as T, or null when it is of another type.
	template <typename T> const T* GetObject() const { return Type == T::StaticType() ? static_cast<const T*>(this) : nullptr; }
	template <typename T> T* GetObject() { return Type == T::StaticType() ? static_cast<T*>(this) : nullptr; }

	// Same type and same geometry (children compared by value, not by pointer).
	virtual bool operator==(const FImplicitObject& Other) const = 0;
	bool operator!=(const FImplicitObject& Other) const { return !(*this == Other); }
	// The object's own data; FChaosArchive writes the type and the sharing around it.
	virtual void Serialize(FChaosArchive& Ar) = 0;

	// A default object of a saved type, or null for a type number this build does not know.
	static FImplicitObject* CreateOfType(EImplicitObjectType InType);

private:
	EImplicitObjectType Type;
};

using FImplicitObjectPtr = TRefCountPtr<FImplicitObject>;
using FConstImplicitObjectPtr = TRefCountPtr<const FImplicitObject>;

template <typename T, typename... ArgTypes> TRefCountPtr<T> MakeImplicitObjectPtr(ArgTypes&&... Args)
{
	return TRefCountPtr<T>(new T(std::forward<ArgTypes>(Args)...));
}

// Both null, or both set and equal by value.
inline bool AreEqualImplicitObjects(const FImplicitObject* A, const FImplicitObject* B)
{
	return A == B || (A && B && *A == *B);
}
} // namespace Chaos
