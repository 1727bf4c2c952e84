// FDetailWidgetRow: the widgets of one row of a details panel, as a customization declares them: a name part and
// a value part, or one widget across the whole row. Each part keeps its alignment and width limits.
#pragma once

#include "CoreMinimal.h"
#include "Misc/Attribute.h"
#include "Layout/Visibility.h"
#include "Types/SlateEnums.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/SWidget.h"

class FDetailWidgetRow;

class PROPERTYEDITOR_API FDetailWidgetDecl
{
public:
	explicit FDetailWidgetDecl(FDetailWidgetRow& InParentDecl) : ParentDecl(InParentDecl) {}

	FDetailWidgetRow& operator[](const TSharedRef<SWidget>& InWidget)
	{
		Widget = InWidget;
		bHasWidget = true;
		return ParentDecl;
	}
	FDetailWidgetDecl& HAlign(EHorizontalAlignment InAlignment)
	{
		HorizontalAlignment = InAlignment;
		return *this;
	}
	FDetailWidgetDecl& VAlign(EVerticalAlignment InAlignment)
	{
		VerticalAlignment = InAlignment;
		return *this;
	}
	// [Slate units]
	FDetailWidgetDecl& MinDesiredWidth(TOptional<float> InMinWidth)
	{
		MinWidth = InMinWidth;
		return *this;
	}
	FDetailWidgetDecl& MaxDesiredWidth(TOptional<float> InMaxWidth)
	{
		MaxWidth = InMaxWidth;
		return *this;
	}
	bool HasWidget() const { return bHasWidget; }

	TSharedRef<SWidget> Widget = SNullWidget::NullWidget;
	EHorizontalAlignment HorizontalAlignment = HAlign_Fill;
	EVerticalAlignment VerticalAlignment = VAlign_Center;
	TOptional<float> MinWidth;
	TOptional<float> MaxWidth;

private:
	FDetailWidgetRow& ParentDecl;
	bool bHasWidget = false;
};

class PROPERTYEDITOR_API FDetailWidgetRow
{
public:
	FDetailWidgetRow() : NameWidget(*this), ValueWidget(*this), WholeRowWidget(*this) {}
	FDetailWidgetRow(const FDetailWidgetRow&) = delete;
	FDetailWidgetRow& operator=(const FDetailWidgetRow&) = delete;

	FDetailWidgetDecl& NameContent() { return NameWidget; }
	FDetailWidgetDecl& ValueContent() { return ValueWidget; }
	// One widget across the row; it replaces the name and value parts.
	FDetailWidgetDecl& WholeRowContent() { return WholeRowWidget; }
	// The text the panel's search matches against.
	FDetailWidgetRow& FilterString(const FText& InFilterString)
	{
		FilterTextString = InFilterString;
		return *this;
	}
	// The name the custom-row visibility delegate is asked about.
	FDetailWidgetRow& RowTag(FName InRowTag)
	{
		RowTagName = InRowTag;
		return *this;
	}
	FDetailWidgetRow& Visibility(const TAttribute<EVisibility>& InVisibility)
	{
		VisibilityAttr = InVisibility;
		return *this;
	}
	FDetailWidgetRow& IsEnabled(const TAttribute<bool>& InIsEnabled)
	{
		IsEnabledAttr = InIsEnabled;
		return *this;
	}
	// Enables the row only while the condition holds.
	FDetailWidgetRow& EditCondition(const TAttribute<bool>& InEditConditionValue)
	{
		EditConditionValue = InEditConditionValue;
		return *this;
	}
	bool HasAnyContent() const { return WholeRowWidget.HasWidget() || NameWidget.HasWidget() || ValueWidget.HasWidget(); }

	FDetailWidgetDecl NameWidget;
	FDetailWidgetDecl ValueWidget;
	FDetailWidgetDecl WholeRowWidget;
	FText FilterTextString;
	FName RowTagName;
	TAttribute<EVisibility> VisibilityAttr = EVisibility::Visible;
	TAttribute<bool> IsEnabledAttr = true;
	TAttribute<bool> EditConditionValue = true;
};
