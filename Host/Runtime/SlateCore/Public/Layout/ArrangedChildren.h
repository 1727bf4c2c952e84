// The children a panel arranged, filtered by visibility: painting keeps only visible ones, hit testing and geometry
// queries may ask for all that take space.
#pragma once

#include "Layout/ArrangedWidget.h"
#include "Layout/Visibility.h"

class FArrangedChildren
{
public:
	// VisibilityFilter EVisibility::Visible keeps the drawn children; EVisibility::All keeps hidden ones too.
	explicit FArrangedChildren(EVisibility InVisibilityFilter) : VisibilityFilter(InVisibilityFilter) {}

	// Collapsed children are never arranged; hidden ones only under the All filter.
	bool Accepts(EVisibility InVisibility) const
	{
		if (InVisibility == EVisibility::Collapsed)
		{
			return false;
		}
		return VisibilityFilter == EVisibility::All || InVisibility.IsVisible();
	}

	void AddWidget(EVisibility VisibilityOverride, const FArrangedWidget& InWidgetGeometry)
	{
		if (Accepts(VisibilityOverride))
		{
			Array.Add(InWidgetGeometry);
		}
	}
	void AddWidget(const FArrangedWidget& InWidgetGeometry);

	EVisibility GetFilter() const { return VisibilityFilter; }
	int32 Num() const { return Array.Num(); }
	FArrangedWidget& operator[](int32 Index) { return Array[Index]; }
	const FArrangedWidget& operator[](int32 Index) const { return Array[Index]; }
	TArray<FArrangedWidget>& GetInternalArray() { return Array; }
	const TArray<FArrangedWidget>& GetInternalArray() const { return Array; }

	auto begin() { return Array.begin(); }
	auto end() { return Array.end(); }
	auto begin() const { return Array.begin(); }
	auto end() const { return Array.end(); }

private:
	EVisibility VisibilityFilter;
	TArray<FArrangedWidget> Array;
};
