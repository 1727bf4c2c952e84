// IDetailLayoutBuilder: the layout of one details panel while a class customization edits it: its categories, the
// properties it hides or moves, and the objects it shows.
#pragma once

#include "CoreMinimal.h"
#include "DetailCategoryBuilder.h"
#include "PropertyHandle.h"
#include "UObject/WeakObjectPtrTemplates.h"

class IPropertyUtilities;

class PROPERTYEDITOR_API IDetailLayoutBuilder
{
public:
	virtual ~IDetailLayoutBuilder() = default;

	// The category named CategoryName, made (after the existing ones) when there is none yet.
	virtual IDetailCategoryBuilder& EditCategory(FName CategoryName, const FText& NewLocalizedDisplayName = FText::GetEmpty(),
												 ECategoryPriority::Type CategoryType = ECategoryPriority::Default) = 0;
	virtual void HideCategory(FName CategoryName) = 0;
	// A handle of a property of the customized class by path ("Member" or "Member.Field"); an invalid handle when the
	// path names no property.
	virtual TSharedRef<IPropertyHandle> GetProperty(const FName PropertyPath, const UClass* ClassOutermost = nullptr,
													FName InstanceName = NAME_None) const = 0;
	virtual void HideProperty(const TSharedPtr<IPropertyHandle>& PropertyHandle) = 0;
	// The row the property has in its own category, to be changed in place (a custom widget, a new name); null for
	// an invalid handle.
	virtual IDetailPropertyRow* EditDefaultProperty(TSharedPtr<IPropertyHandle> InPropertyHandle) = 0;
	virtual void HideProperty(FName PropertyPath, const UClass* ClassOutermost = nullptr, FName InstanceName = NAME_None) = 0;
	virtual void GetObjectsBeingCustomized(TArray<TWeakObjectPtr<UObject>>& OutObjects) const = 0;
	virtual const UClass* GetBaseClass() const = 0;
	// Rebuilds the panel on its next tick.
	virtual void ForceRefreshDetails() = 0;
	virtual TSharedRef<IPropertyUtilities> GetPropertyUtilities() const = 0;
};
