// FCapsule: the points within Radius of the segment X1..X2. [cm]
#pragma once

#include "Chaos/ImplicitObject.h"

namespace Chaos
{
class CHAOS_API FCapsule final : public FImplicitObject
{
public:
	FCapsule() : FImplicitObject(ImplicitObjectType::Capsule) {}
	FCapsule(const FVec3& InX1, const FVec3& InX2, FReal InRadius)
		: FImplicitObject(ImplicitObjectType::Capsule), X1(InX1), X2(InX2), Radius(InRadius)
	{
	}
	static constexpr EImplicitObjectType StaticType() { return ImplicitObjectType::Capsule; }

	const FVec3& GetX1() const { return X1; }
	const FVec3& GetX2() const { return X2; }
	FReal GetRadius() const { return Radius; }
	// The length of the segment, without the caps.
	FReal GetHeight() const { return (X2 - X1).Size(); }
	FVec3 GetCenter() const { return (X1 + X2) * 0.5; }

	bool operator==(const FImplicitObject& Other) const override;
	// Loading fails on a non-finite point or a negative or non-finite radius.
	void Serialize(FChaosArchive& Ar) override;

private:
	FVec3 X1 = FVec3::ZeroVector;
	FVec3 X2 = FVec3::ZeroVector;
	FReal Radius = 0;
};
} // namespace Chaos
