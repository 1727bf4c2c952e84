// TImplicitObjectTransformed<FReal, 3>: another implicit object placed by a rigid transform (rotation and
// translation; the scale is 1), as a union holds an oriented box. The object is shared, not copied.
#pragma once

#include "Chaos/ImplicitObject.h"

namespace Chaos
{
template <typename T, int d> class TImplicitObjectTransformed;

template <> class CHAOS_API TImplicitObjectTransformed<FReal, 3> final : public FImplicitObject
{
public:
	TImplicitObjectTransformed() : FImplicitObject(ImplicitObjectType::Transformed) {}
	// The scale of InTransform is dropped.
	TImplicitObjectTransformed(FImplicitObjectPtr InObject, const FRigidTransform3& InTransform);
	static constexpr EImplicitObjectType StaticType() { return ImplicitObjectType::Transformed; }

	// Never null for an object made by the constructor above or loaded without error.
	const FImplicitObject* GetTransformedObject() const { return Object.GetReference(); }
	const FRigidTransform3& GetTransform() const { return Transform; }

	bool operator==(const FImplicitObject& Other) const override;
	// Loading fails on a null or damaged object, or a transform that is not finite.
	void Serialize(FChaosArchive& Ar) override;

private:
	FImplicitObjectPtr Object;
	FRigidTransform3 Transform;
};

using FImplicitObjectTransformed = TImplicitObjectTransformed<FReal, 3>;
} // namespace Chaos
