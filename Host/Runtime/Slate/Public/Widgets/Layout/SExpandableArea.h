// A titled area whose body shows or collapses when its header is clicked.
#pragma once

#include "Widgets/SCompoundWidget.h"

// Folds a body away under a header; the caller supplies the title or a header widget, the body and
// the starting state, and may bind a bool delegate for expansion changes.
DECLARE_DELEGATE_OneParam(FOnBooleanValueChanged, bool);

class SLATE_API SExpandableArea : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SExpandableArea) : _InitiallyCollapsed(false), _Padding(FMargin(4.0f)) {}
		SLATE_ATTRIBUTE(FText, AreaTitle)
		SLATE_NAMED_SLOT(FArguments, HeaderContent)
		SLATE_NAMED_SLOT(FArguments, BodyContent)
		SLATE_ARGUMENT(bool, InitiallyCollapsed)
		SLATE_ATTRIBUTE(FMargin, Padding)
		SLATE_EVENT(FOnBooleanValueChanged, OnAreaExpansionChanged)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	// The state is stored as collapsed and inverted here, so the default false reads as expanded.
	bool IsExpanded() const { return !bAreaCollapsed; }
	void SetExpanded(bool bExpanded);

private:
	FReply OnHeaderClicked();

	FOnBooleanValueChanged OnAreaExpansionChanged;
	bool bAreaCollapsed = false;
};
