// A row of pieces that pulse one after another to show that work is going on.
#pragma once

#include "Widgets/SLeafWidget.h"

class SLATE_API SThrobber : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SThrobber) : _NumPieces(3), _PieceSize(FVector2D(8.0, 8.0)) {}
		SLATE_ARGUMENT(int32, NumPieces)
		SLATE_ARGUMENT(FVector2D, PieceSize)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

protected:
	virtual FVector2D ComputeDesiredSize(float) const override;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
						  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						  bool bParentEnabled) const override;

private:
	int32 NumPieces = 3;
	FVector2D PieceSize = FVector2D(8.0, 8.0);
};
