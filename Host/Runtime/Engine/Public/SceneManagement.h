// FPrimitiveDrawInterface: where collision elements and editor helpers draw. The host records what is drawn; the
// viewport turns the records into pixels.
#pragma once

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Math/Transform.h"
#include "Math/Vector.h"

class FMaterialRenderProxy;

namespace EAggCollisionShape
{
enum Type : uint8
{
	Sphere = 0,
	Box = 1,
	Sphyl = 2,
	Convex = 3,
	TaperedCapsule = 4,
	LevelSet = 5,
	SkinnedLevelSet = 6,
	MLLevelSet = 7,
	SkinnedTriangleMesh = 8,
	Unknown = 9,
};
} // namespace EAggCollisionShape

// One solid element draw: the element kind, its world transform (element frame, size scale folded in) and the
// material proxy it was drawn with (may be null).
struct FRecordedSolidElement
{
	EAggCollisionShape::Type Shape = EAggCollisionShape::Unknown;
	FTransform Transform;
	FVector Size = FVector::ZeroVector; // box: full extents; sphere: (R, R, R); sphyl: (R, R, Length)
	const FMaterialRenderProxy* Material = nullptr;
};

struct FRecordedLine
{
	FVector Start = FVector::ZeroVector;
	FVector End = FVector::ZeroVector;
	FLinearColor Color;
};

class ENGINE_API FPrimitiveDrawInterface
{
public:
	virtual ~FPrimitiveDrawInterface() = default;
	virtual void DrawLine(const FVector& Start, const FVector& End, const FLinearColor& Color, uint8 DepthPriorityGroup = 0,
						  float Thickness = 0.0f);
	virtual void DrawSolidElement(const FRecordedSolidElement& Element);

	TArray<FRecordedLine> Lines;
	TArray<FRecordedSolidElement> SolidElements;
};
