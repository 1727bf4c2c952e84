/*
 * Draws a row of rounded pieces whose opacity pulses along the row, using the paint time alone, so
 * no animation state is kept between frames.
 */
#include "Widgets/Images/SThrobber.h"

#include "Brushes/SlateRoundedBoxBrush.h"

void SThrobber::Construct(const FArguments& InArgs)
{
	// At least one piece is needed, because OnPaint divides by NumPieces.
	NumPieces = FMath::Clamp(InArgs._NumPieces, 1, 25);
	PieceSize = InArgs._PieceSize;
}

FVector2D SThrobber::ComputeDesiredSize(float) const
{
	// Gaps of 2 lie between pieces only: three pieces 8 wide need 3 * 8 + 2 * 2 = 28.
	return FVector2D(PieceSize.X * NumPieces + 2.0 * (NumPieces - 1), PieceSize.Y);
}

int32 SThrobber::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect&,
						 FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool) const
{
	static const FSlateRoundedBoxBrush Piece(FLinearColor::White);
	// One pulse a second travels along the pieces; each piece's opacity follows a raised cosine of its phase.
	const double Time = Args.GetCurrentTime();
	for (int32 Index = 0; Index < NumPieces; ++Index)
	{
		// Adding 10 keeps the Fmod input positive near time zero. Piece 1 of 4 at time 0 gives
		// 9.75, hence phase 0.75.
		const double Phase = FMath::Fmod(Time - double(Index) / NumPieces + 10.0, 1.0);
		const float Opacity = float(0.25 + 0.75 * 0.5 * (1.0 + FMath::Cos(Phase * 2.0 * UE_DOUBLE_PI)));
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(FVector2D((PieceSize.X + 2.0) * Index, 0.0), PieceSize),
								   &Piece, ESlateDrawEffect::None,
								   InWidgetStyle.GetColorAndOpacityTint() * InWidgetStyle.GetForegroundColor().CopyWithNewOpacity(Opacity));
	}
	return LayerId;
}
