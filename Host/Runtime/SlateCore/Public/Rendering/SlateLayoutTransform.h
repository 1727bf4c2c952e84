// A uniform scale followed by a translation: how a widget's local space maps to its parent's (or to the window's).
#pragma once

#include "CoreMinimal.h"

class FSlateLayoutTransform
{
public:
	explicit FSlateLayoutTransform(float InScale = 1.0f, const FVector2D& InTranslation = FVector2D(0.0, 0.0))
		: Scale(InScale), Translation(InTranslation)
	{
	}
	explicit FSlateLayoutTransform(const FVector2D& InTranslation) : Scale(1.0f), Translation(InTranslation) {}

	float GetScale() const { return Scale; }
	const FVector2D& GetTranslation() const { return Translation; }

	FVector2D TransformPoint(const FVector2D& Point) const { return Point * double(Scale) + Translation; }
	FVector2D TransformVector(const FVector2D& Vector) const { return Vector * double(Scale); }

	// This transform applied first, then Other.
	FSlateLayoutTransform Concatenate(const FSlateLayoutTransform& Other) const
	{
		return FSlateLayoutTransform(Scale * Other.Scale, Other.TransformPoint(Translation));
	}

	FSlateLayoutTransform Inverse() const
	{
		const float InverseScale = 1.0f / Scale;
		return FSlateLayoutTransform(InverseScale, -Translation * double(InverseScale));
	}

	bool operator==(const FSlateLayoutTransform& Other) const { return Scale == Other.Scale && Translation == Other.Translation; }

private:
	float Scale;
	FVector2D Translation;
};
