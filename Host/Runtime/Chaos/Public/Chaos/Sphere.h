// TSphere<FReal, 3>: a sphere collision shape. [cm]
#pragma once

#include "Chaos/ImplicitObject.h"

namespace Chaos
{
template <typename T, int d> class TSphere;

template <> class CHAOS_API TSphere<FReal, 3> final : public FImplicitObject
{
public:
	TSphere() : FImplicitObject(ImplicitObjectType::Sphere) {}
	TSphere(const FVec3& InCenter, FReal InRadius)
		: FImplicitObject(ImplicitObjectType::Sphere), Center(InCenter), Radius(InRadius)
	{
	}
	static constexpr EImplicitObjectType StaticType() { return ImplicitObjectType::Sphere; }

	const FVec3& GetCenter() const { return Center; }
	FReal GetRadius() const { return Radius; }

	bool operator==(const FImplicitObject& Other) const override;
	// Loading fails on a non-finite centre or a negative or non-finite radius.
	void Serialize(FChaosArchive& Ar) override;

private:
	FVec3 Center = FVec3::ZeroVector;
	FReal Radius = 0;
};

using FSphere = TSphere<FReal, 3>;
using FImplicitSphere3 = TSphere<FReal, 3>;
} // namespace Chaos
