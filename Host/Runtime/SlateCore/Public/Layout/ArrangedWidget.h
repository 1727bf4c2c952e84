// A widget together with the geometry its parent arranged it at.
#pragma once

#include "Layout/Geometry.h"

struct FArrangedWidget
{
	FArrangedWidget(const TSharedRef<SWidget>& InWidget, const FGeometry& InGeometry) : Geometry(InGeometry), Widget(InWidget) {}

	SWidget* GetWidgetPtr() const { return &Widget.Get(); }
	// Compares the widget alone, so two entries for the same widget at different geometries are
	// equal.
	bool operator==(const FArrangedWidget& Other) const { return Widget == Other.Widget; }

	FGeometry Geometry;
	TSharedRef<SWidget> Widget;
};

// Defined here and not in the geometry header because it returns FArrangedWidget by value, which
// needs the complete type, and that type itself holds an FGeometry.
inline FArrangedWidget FGeometry::MakeChild(const TSharedRef<SWidget>& ChildWidget, const FVector2D& ChildOffset,
											 const FVector2D& ChildSize, float ChildScale) const
{
	return FArrangedWidget(ChildWidget, MakeChild(ChildOffset, ChildSize, ChildScale));
}
