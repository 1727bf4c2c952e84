// FConvex: a convex hull collision shape given by its vertices in single precision. [cm]
#pragma once

#include "Chaos/ImplicitObject.h"
#include "Containers/Array.h"

namespace Chaos
{
class CHAOS_API FConvex final : public FImplicitObject
{
public:
	using FVec3Type = FVec3f;

	FConvex() : FImplicitObject(ImplicitObjectType::Convex) {}
	FConvex(TArray<FVec3Type>&& InVertices, FReal InMargin)
		: FImplicitObject(ImplicitObjectType::Convex), Vertices(MoveTemp(InVertices)), Margin(InMargin)
	{
	}
	static constexpr EImplicitObjectType StaticType() { return ImplicitObjectType::Convex; }

	const TArray<FVec3Type>& GetVertices() const { return Vertices; }
	int32 NumVertices() const { return Vertices.Num(); }
	const FVec3Type& GetVertex(int32 Index) const { return Vertices[Index]; }
	FReal GetMargin() const { return Margin; }

	bool operator==(const FImplicitObject& Other) const override;
	// Loading fails on a vertex count beyond the archive, a non-finite vertex or a negative or non-finite margin.
	void Serialize(FChaosArchive& Ar) override;

private:
	TArray<FVec3Type> Vertices;
	FReal Margin = 0;
};

using FConvexPtr = TRefCountPtr<FConvex>;
} // namespace Chaos
