/*
 * Supplies the brushes that the docking widgets paint with. Each is a function-local static built
 * on the first call, so the returned pointer stays valid while widgets use it and must not be
 * deleted.
 */
#include "DockingStyle.h"

#include "Brushes/SlateColorBrush.h"
#include "Brushes/SlateRoundedBoxBrush.h"

namespace TW::Docking
{
const FSlateBrush* GetTabWellBrush()
{
	static const FSlateColorBrush Brush(FLinearColor(0.0091f, 0.0091f, 0.0091f, 1.0f));
	return &Brush;
}

const FSlateBrush* GetForegroundTabBrush()
{
	// The radii round the two top corners by 4 and leave the bottom square. The colour equals that
	// of the content area, so the front tab runs into it.
	static const FSlateRoundedBoxBrush Brush(FLinearColor(0.0242f, 0.0242f, 0.0242f, 1.0f), FVector4(4.0, 4.0, 0.0, 0.0));
	return &Brush;
}

const FSlateBrush* GetBackgroundTabBrush()
{
	static const FSlateRoundedBoxBrush Brush(FLinearColor(0.0151f, 0.0151f, 0.0151f, 1.0f), FVector4(4.0, 4.0, 0.0, 0.0));
	return &Brush;
}

const FSlateBrush* GetContentAreaBrush()
{
	static const FSlateColorBrush Brush(FLinearColor(0.0242f, 0.0242f, 0.0242f, 1.0f));
	return &Brush;
}

const FSlateBrush* GetDropTargetBrush()
{
	// The fill is a quarter opaque, so the stack shows through beneath the solid outline, which is
	// 2 thick.
	static const FSlateRoundedBoxBrush Brush(FLinearColor(0.728f, 0.364f, 0.003f, 0.25f), 0.0f,
											 FLinearColor(0.728f, 0.364f, 0.003f, 1.0f), 2.0f);
	return &Brush;
}
} // namespace TW::Docking
