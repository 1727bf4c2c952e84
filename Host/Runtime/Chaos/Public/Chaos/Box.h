// TBox<FReal, 3>: an axis-aligned box collision shape between Min and Max. [cm]
#pragma once

#include "Chaos/ImplicitObject.h"

namespace Chaos
{
template <typename T, int d> class TBox;

template <> class CHAOS_API TBox<FReal, 3> final : public FImplicitObject
{
public:
	TBox() : FImplicitObject(ImplicitObjectType::Box) {}
	TBox(const FVec3& InMin, const FVec3& InMax) : FImplicitObject(ImplicitObjectType::Box), MinCorner(InMin), MaxCorner(InMax) {}
	static constexpr EImplicitObjectType StaticType() { return ImplicitObjectType::Box; }

	const FVec3& Min() const { return MinCorner; }
	const FVec3& Max() const { return MaxCorner; }
	FVec3 Center() const { return (MinCorner + MaxCorner) * 0.5; }
	FVec3 Extents() const { return MaxCorner - MinCorner; }

	bool operator==(const FImplicitObject& Other) const override;
	// Loading fails on a non-finite corner or a Min above Max on any axis.
	void Serialize(FChaosArchive& Ar) override;

private:
	FVec3 MinCorner = FVec3::ZeroVector;
	FVec3 MaxCorner = FVec3::ZeroVector;
};

using FImplicitBox3 = TBox<FReal, 3>;
} // namespace Chaos
