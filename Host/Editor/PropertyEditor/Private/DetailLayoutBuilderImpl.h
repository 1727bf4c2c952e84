// The layout of one details panel while it is built: its categories (in the order first named), the default
// property rows of each in declaration order, the rows customizations add, and what they hide or move.
#pragma once

#include "CoreMinimal.h"
#include "DetailLayoutBuilder.h"
#include "IDetailChildrenBuilder.h"

class FDetailsContext;
class FPropertyHandleImpl;
class FDetailLayoutBuilderImpl;

class FDetailPropertyRowImpl : public IDetailPropertyRow
{
public:
	// A null handle makes a row that shows nothing (for paths that name no property).
	explicit FDetailPropertyRowImpl(const TSharedPtr<FPropertyHandleImpl>& InHandle) : Handle(InHandle) {}

	IDetailPropertyRow& DisplayName(const FText& InDisplayName) override;
	IDetailPropertyRow& ToolTip(const FText& InToolTip) override;
	IDetailPropertyRow& Visibility(TAttribute<EVisibility> InVisibility) override;
	IDetailPropertyRow& IsEnabled(TAttribute<bool> InIsEnabled) override;
	IDetailPropertyRow& EditCondition(TAttribute<bool> EditConditionValue, FSimpleDelegate OnEditConditionValueChanged) override;
	IDetailPropertyRow& ShouldAutoExpand(bool bForceExpansion) override;
	FDetailWidgetRow& CustomWidget(bool bShowChildren) override;
	void GetDefaultWidgets(TSharedPtr<SWidget>& OutNameWidget, TSharedPtr<SWidget>& OutValueWidget,
						   bool bAddWidgetDecoration) override;
	TSharedPtr<IPropertyHandle> GetPropertyHandle() const override;

	TSharedPtr<FPropertyHandleImpl> Handle;
	FText DisplayNameOverride;
	FText ToolTipOverride;
	TAttribute<EVisibility> VisibilityAttr = EVisibility::Visible;
	TAttribute<bool> IsEnabledAttr = true;
	TAttribute<bool> EditConditionAttr = true;
	bool bAutoExpand = false;
	TSharedPtr<FDetailWidgetRow> Custom;
	bool bShowChildrenWithCustom = false;
};

class FDetailGroupImpl : public IDetailGroup
{
public:
	FDetailGroupImpl(FName InName, const FText& InDisplayName, bool bInExpanded)
		: Name(InName), DisplayName(InDisplayName), bExpanded(bInExpanded)
	{
	}
	FName GetGroupName() const override { return Name; }
	IDetailPropertyRow& AddPropertyRow(TSharedRef<IPropertyHandle> PropertyHandle) override;
	void ToggleExpansion(bool bExpand) override { bExpanded = bExpand; }
	bool GetExpansionState() const override { return bExpanded; }

	FName Name;
	FText DisplayName;
	bool bExpanded = false;
	TArray<TSharedPtr<FDetailPropertyRowImpl>> Rows;
};

// One entry of a category or of a children builder: a property row, a custom row or a group.
struct FDetailRowSpec
{
	TSharedPtr<FDetailPropertyRowImpl> PropertyRow;
	TSharedPtr<FDetailWidgetRow> CustomRow;
	TSharedPtr<FDetailGroupImpl> Group;
};

class FDetailChildrenBuilderImpl : public IDetailChildrenBuilder
{
public:
	explicit FDetailChildrenBuilderImpl(IDetailCategoryBuilder& InCategory) : Category(InCategory) {}
	IDetailPropertyRow& AddProperty(TSharedRef<IPropertyHandle> PropertyHandle) override;
	FDetailWidgetRow& AddCustomRow(const FText& SearchString) override;
	IDetailGroup& AddGroup(FName GroupName, const FText& LocalizedDisplayName, bool bStartExpanded = false) override;
	IDetailCategoryBuilder& GetParentCategory() const override { return Category; }

	TArray<FDetailRowSpec> Rows;

private:
	IDetailCategoryBuilder& Category;
};

class FDetailCategoryImpl : public IDetailCategoryBuilder
{
public:
	FDetailCategoryImpl(FDetailLayoutBuilderImpl& InLayout, FName InName, const FText& InDisplayName)
		: Layout(InLayout), Name(InName), DisplayName(InDisplayName)
	{
	}

	IDetailPropertyRow& AddProperty(FName PropertyPath, UClass* ClassOutermost, FName InstanceName,
									EPropertyLocation::Type Location) override;
	IDetailPropertyRow& AddProperty(TSharedPtr<IPropertyHandle> PropertyHandle, EPropertyLocation::Type Location) override;
	FDetailWidgetRow& AddCustomRow(const FText& FilterString, bool bForAdvanced) override;
	void GetDefaultProperties(TArray<TSharedRef<IPropertyHandle>>& OutAllProperties, bool bSimpleProperties,
							  bool bAdvancedProperties) override;
	IDetailCategoryBuilder& InitiallyCollapsed(bool bShouldBeInitiallyCollapsed) override;
	void SetCategoryVisibility(bool bIsVisible) override { bVisible = bIsVisible; }
	const FText& GetDisplayName() const override { return DisplayName; }
	FName GetFName() const override { return Name; }
	IDetailLayoutBuilder& GetParentLayout() const override;

	// The rows the panel shows: the added rows, then the default properties that were neither hidden nor moved.
	TArray<FDetailRowSpec> GetRows() const;

	FDetailLayoutBuilderImpl& Layout;
	FName Name;
	FText DisplayName;
	TArray<FDetailRowSpec> AddedRows;
	TArray<TSharedRef<FPropertyHandleImpl>> DefaultProperties;
	// The CallInEditor functions of the class in this category, shown as a row of buttons after the properties.
	TArray<const UFunction*> CallInEditorFunctions;
	bool bInitiallyCollapsed = false;
	bool bVisible = true;
};

class FDetailLayoutBuilderImpl : public IDetailLayoutBuilder
{
public:
	FDetailLayoutBuilderImpl(const TSharedRef<FDetailsContext>& InContext, const UClass* InBaseClass,
							 const TSharedRef<IPropertyUtilities>& InUtilities);

	// Puts every editable property of the class into its category ("Category" metadata, its first "|" segment), and
	// every CallInEditor function without parameters (base classes' first) into its category's buttons.
	void AddDefaultProperties();

	IDetailCategoryBuilder& EditCategory(FName CategoryName, const FText& NewLocalizedDisplayName,
										 ECategoryPriority::Type CategoryType) override;
	void HideCategory(FName CategoryName) override;
	TSharedRef<IPropertyHandle> GetProperty(const FName PropertyPath, const UClass* ClassOutermost,
											FName InstanceName) const override;
	void HideProperty(const TSharedPtr<IPropertyHandle>& PropertyHandle) override;
	IDetailPropertyRow* EditDefaultProperty(TSharedPtr<IPropertyHandle> InPropertyHandle) override;
	// The row EditDefaultProperty made for the handle's path; null when none was made.
	TSharedPtr<FDetailPropertyRowImpl> FindEditedDefaultRow(const FPropertyHandleImpl& Handle) const;
	void HideProperty(FName PropertyPath, const UClass* ClassOutermost, FName InstanceName) override;
	void GetObjectsBeingCustomized(TArray<TWeakObjectPtr<UObject>>& OutObjects) const override;
	const UClass* GetBaseClass() const override { return BaseClass; }
	void ForceRefreshDetails() override;
	TSharedRef<IPropertyUtilities> GetPropertyUtilities() const override { return Utilities; }

	// The handle of the path, or null when it names no property.
	TSharedPtr<FPropertyHandleImpl> FindHandle(const FString& PropertyPath) const;
	// A property that a customization placed itself or hid leaves its default place.
	void MarkCustomized(const IPropertyHandle& Handle);
	bool IsCustomized(const FPropertyHandleImpl& Handle) const;

	TMap<FString, TSharedPtr<FDetailPropertyRowImpl>> EditedDefaultRows;

	const TArray<TSharedRef<FDetailCategoryImpl>>& GetCategories() const { return Categories; }
	bool IsCategoryHidden(FName CategoryName) const { return HiddenCategories.Contains(CategoryName); }
	const TSharedRef<FDetailsContext>& GetContext() const { return Context; }

private:
	TSharedRef<FDetailsContext> Context;
	const UClass* BaseClass;
	TSharedRef<IPropertyUtilities> Utilities;
	TArray<TSharedRef<FDetailCategoryImpl>> Categories;
	TSet<FName> HiddenCategories;
	TSet<FString> CustomizedPaths;
};
