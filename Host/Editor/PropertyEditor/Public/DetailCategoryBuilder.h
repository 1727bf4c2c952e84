// IDetailCategoryBuilder: one category of a details panel. Rows added here come first, in the order added; the
// category's remaining default property rows follow in declaration order.
#pragma once

#include "CoreMinimal.h"
#include "DetailWidgetRow.h"
#include "IDetailPropertyRow.h"

class IDetailLayoutBuilder;

namespace ECategoryPriority
{
enum Type : int32
{
	Variable = 0,
	Transform,
	Important,
	TypeSpecific,
	Default,
	Uncommon,
};
}

namespace EPropertyLocation
{
enum Type : int32
{
	Default,
	Common,
	Advanced,
};
}

class PROPERTYEDITOR_API IDetailCategoryBuilder
{
public:
	virtual ~IDetailCategoryBuilder() = default;

	// Adds a row for a property of the customized class by path ("Member" or "Member.Field"); moves it here when it
	// belongs to another category. An unknown path adds nothing and returns a row that shows nothing.
	virtual IDetailPropertyRow& AddProperty(FName PropertyPath, UClass* ClassOutermost = nullptr, FName InstanceName = NAME_None,
											EPropertyLocation::Type Location = EPropertyLocation::Default) = 0;
	virtual IDetailPropertyRow& AddProperty(TSharedPtr<IPropertyHandle> PropertyHandle,
											EPropertyLocation::Type Location = EPropertyLocation::Default) = 0;
	virtual FDetailWidgetRow& AddCustomRow(const FText& FilterString, bool bForAdvanced = false) = 0;
	// The handles of the category's default properties, in declaration order.
	virtual void GetDefaultProperties(TArray<TSharedRef<IPropertyHandle>>& OutAllProperties, bool bSimpleProperties = true,
									  bool bAdvancedProperties = true) = 0;
	virtual IDetailCategoryBuilder& InitiallyCollapsed(bool bShouldBeInitiallyCollapsed) = 0;
	virtual void SetCategoryVisibility(bool bIsVisible) = 0;
	virtual const FText& GetDisplayName() const = 0;
	virtual FName GetFName() const = 0;
	virtual IDetailLayoutBuilder& GetParentLayout() const = 0;
};
