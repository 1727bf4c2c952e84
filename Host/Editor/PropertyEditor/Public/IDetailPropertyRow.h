// IDetailPropertyRow: a property row that a customization added; it can rename the row, change its tooltip, bind
// its visibility, enabled state and edit condition, or give it custom widgets in place of the default ones.
#pragma once

#include "CoreMinimal.h"
#include "DetailWidgetRow.h"
#include "PropertyHandle.h"

class PROPERTYEDITOR_API IDetailPropertyRow
{
public:
	virtual ~IDetailPropertyRow() = default;

	virtual IDetailPropertyRow& DisplayName(const FText& InDisplayName) = 0;
	virtual IDetailPropertyRow& ToolTip(const FText& InToolTip) = 0;
	virtual IDetailPropertyRow& Visibility(TAttribute<EVisibility> InVisibility) = 0;
	virtual IDetailPropertyRow& IsEnabled(TAttribute<bool> InIsEnabled) = 0;
	// Enables the row only while the condition holds (in addition to the property's own EditCondition). Rows show no
	// inline toggle for the condition, so OnEditConditionValueChanged is never called.
	virtual IDetailPropertyRow& EditCondition(TAttribute<bool> EditConditionValue,
											  FSimpleDelegate OnEditConditionValueChanged) = 0;
	// Expands a struct or array row when it is first shown.
	virtual IDetailPropertyRow& ShouldAutoExpand(bool bForceExpansion = true) = 0;
	// Replaces the row's default widgets; with bShowChildren a struct's or array's child rows still follow.
	virtual FDetailWidgetRow& CustomWidget(bool bShowChildren = false) = 0;
	// The default name and value widgets of the row, to place inside custom widgets.
	virtual void GetDefaultWidgets(TSharedPtr<SWidget>& OutNameWidget, TSharedPtr<SWidget>& OutValueWidget,
								   bool bAddWidgetDecoration = false) = 0;
	virtual TSharedPtr<IPropertyHandle> GetPropertyHandle() const = 0;
};
