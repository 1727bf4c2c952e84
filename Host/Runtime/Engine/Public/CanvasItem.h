// Canvas items: 2D drawing over a rendered view, in the pixels of the canvas's render target.
#pragma once

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Math/Vector2D.h"

class FCanvas;

class ENGINE_API FCanvasItem
{
public:
	explicit FCanvasItem(const FVector2D& InPosition) : Position(InPosition) {}
	virtual ~FCanvasItem() = default;
	virtual void Draw(FCanvas* InCanvas) = 0;
	void Draw(FCanvas* InCanvas, const FVector2D& InPosition)
	{
		Position = InPosition;
		Draw(InCanvas);
	}
	void SetColor(const FLinearColor& InColor) { SetColor_Impl(InColor); }

	FVector2D Position;
	FLinearColor Color = FLinearColor::White;

protected:
	virtual void SetColor_Impl(const FLinearColor& InColor) { Color = InColor; }
};

// A straight line from Position to EndPos.
class ENGINE_API FCanvasLineItem : public FCanvasItem
{
public:
	FCanvasLineItem(const FVector2D& InPosition, const FVector2D& InEndPos) : FCanvasItem(InPosition), EndPos(InEndPos) {}
	void Draw(FCanvas* InCanvas) override;

	FVector2D EndPos;
	// [px]
	float LineThickness = 1.0f;
};

// The outline of a rectangle of Size at Position.
class ENGINE_API FCanvasBoxItem : public FCanvasItem
{
public:
	FCanvasBoxItem(const FVector2D& InPosition, const FVector2D& InSize) : FCanvasItem(InPosition), Size(InSize) {}
	void Draw(FCanvas* InCanvas) override;

	FVector2D Size;
	float LineThickness = 1.0f;
};

// A filled rectangle of Size at Position in Color (blended by its alpha).
class ENGINE_API FCanvasTileItem : public FCanvasItem
{
public:
	FCanvasTileItem(const FVector2D& InPosition, const FVector2D& InSize, const FLinearColor& InColor)
		: FCanvasItem(InPosition), Size(InSize)
	{
		Color = InColor;
	}
	void Draw(FCanvas* InCanvas) override;

	FVector2D Size;
};

// One line of text in the Roboto face; Position is the top left corner of the text's box.
class ENGINE_API FCanvasTextItem : public FCanvasItem
{
public:
	FCanvasTextItem(const FVector2D& InPosition, const FText& InText, const FLinearColor& InColor)
		: FCanvasItem(InPosition), Text(InText)
	{
		Color = InColor;
	}
	void Draw(FCanvas* InCanvas) override;

	FText Text;
	// [pt at 96 dpi]
	float FontSize = 10.0f;
	bool bCentreX = false;
	bool bCentreY = false;
	// A one-pixel black shadow under the text.
	bool bOutlined = false;
	FLinearColor ShadowColor = FLinearColor::Black;
};
