// How a style draws an image or box: the resource (an image file, or none), its nominal size in slate units, the tint,
// the margin of a box or border and whether the image tiles. Brushes are owned by the style set that holds them;
// everybody else keeps const pointers, valid while that set exists.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Styling/SlateColor.h"

enum class ESlateBrushDrawType : uint8
{
	NoDrawType,
	Box,
	Border,
	Image,
	RoundedBox
};

enum class ESlateBrushTileType : uint8
{
	NoTile,
	Horizontal,
	Vertical,
	Both
};

enum class ESlateBrushImageType : uint8
{
	NoImage,
	FullColor,
	Linear,
	Vector
};

struct SLATECORE_API FSlateBrush
{
	FSlateBrush() = default;
	virtual ~FSlateBrush() = default;

	FVector2D ImageSize = FVector2D(32.0, 32.0);
	FMargin Margin;
	FSlateColor TintColor = FSlateColor(FLinearColor::White);
	ESlateBrushDrawType DrawAs = ESlateBrushDrawType::Image;
	ESlateBrushTileType Tiling = ESlateBrushTileType::NoTile;
	ESlateBrushImageType ImageType = ESlateBrushImageType::NoImage;

	// The image file (a path), or None for a brush that draws no image.
	const FName GetResourceName() const { return ResourceName; }
	const FVector2D& GetImageSize() const { return ImageSize; }
	ESlateBrushDrawType GetDrawType() const { return DrawAs; }
	ESlateBrushTileType GetTiling() const { return Tiling; }
	ESlateBrushImageType GetImageType() const { return ImageType; }
	bool HasUObject() const { return false; }

protected:
	FSlateBrush(ESlateBrushDrawType InDrawType, const FName InResourceName, const FMargin& InMargin, ESlateBrushTileType InTiling,
				ESlateBrushImageType InImageType, const FVector2D& InImageSize, const FLinearColor& InTint)
		: ImageSize(InImageSize), Margin(InMargin), TintColor(InTint), DrawAs(InDrawType), Tiling(InTiling),
		  ImageType(InImageType), ResourceName(InResourceName)
	{
	}

	FName ResourceName;
};
