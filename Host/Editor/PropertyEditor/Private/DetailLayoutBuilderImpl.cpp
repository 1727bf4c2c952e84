/*
 * Collects the rows of a details panel in memory: AddDefaultProperties sorts the class's editable
 * properties into categories, customizations add, hide or restyle rows through the builders, and
 * GetRows merges the outcome. Properties are matched by path, not by handle object: the set of
 * customized paths and the map of edited default rows are both keyed by it. Builders return
 * references to objects held by shared pointers, so a caller can go on setting up a row while the
 * arrays around it grow.
 */
#include "DetailLayoutBuilderImpl.h"

#include "DetailsContext.h"
#include "IPropertyUtilities.h"
#include "PropertyHandleImpl.h"

IDetailPropertyRow& FDetailPropertyRowImpl::DisplayName(const FText& InDisplayName)
{
	DisplayNameOverride = InDisplayName;
	return *this;
}
IDetailPropertyRow& FDetailPropertyRowImpl::ToolTip(const FText& InToolTip)
{
	ToolTipOverride = InToolTip;
	return *this;
}
IDetailPropertyRow& FDetailPropertyRowImpl::Visibility(TAttribute<EVisibility> InVisibility)
{
	VisibilityAttr = InVisibility;
	return *this;
}
IDetailPropertyRow& FDetailPropertyRowImpl::IsEnabled(TAttribute<bool> InIsEnabled)
{
	IsEnabledAttr = InIsEnabled;
	return *this;
}
// The value is stored apart from IsEnabledAttr, so neither setting overwrites the other.
IDetailPropertyRow& FDetailPropertyRowImpl::EditCondition(TAttribute<bool> EditConditionValue, FSimpleDelegate)
{
	EditConditionAttr = EditConditionValue;
	return *this;
}
IDetailPropertyRow& FDetailPropertyRowImpl::ShouldAutoExpand(bool bForceExpansion)
{
	bAutoExpand = bForceExpansion;
	return *this;
}
// The widget row is created on the first call and reused afterwards: a second call returns the
// same row with the content it already has and replaces only the show-children flag.
FDetailWidgetRow& FDetailPropertyRowImpl::CustomWidget(bool bShowChildren)
{
	bShowChildrenWithCustom = bShowChildren;
	if (!Custom)
	{
		Custom = MakeShared<FDetailWidgetRow>();
	}
	return *Custom;
}
// The overrides are read at the time of the call, so DisplayName and ToolTip must be set before it
// to have an effect on these widgets.
void FDetailPropertyRowImpl::GetDefaultWidgets(TSharedPtr<SWidget>& OutNameWidget, TSharedPtr<SWidget>& OutValueWidget, bool)
{
	// A row without a handle still yields two placeable widgets, so the caller needs no null
	// check.
	if (!Handle)
	{
		OutNameWidget = SNullWidget::NullWidget;
		OutValueWidget = SNullWidget::NullWidget;
		return;
	}
	OutNameWidget = Handle->CreatePropertyNameWidget(DisplayNameOverride, ToolTipOverride);
	OutValueWidget = Handle->CreatePropertyValueWidget(true);
}
TSharedPtr<IPropertyHandle> FDetailPropertyRowImpl::GetPropertyHandle() const
{
	return Handle;
}

// Unlike FDetailCategoryImpl::AddProperty, this does not mark the path as customized, so it does
// not by itself take the property out of its default place.
IDetailPropertyRow& FDetailChildrenBuilderImpl::AddProperty(TSharedRef<IPropertyHandle> PropertyHandle)
{
	FDetailRowSpec& Spec = Rows.AddDefaulted_GetRef();
	// The static cast requires a handle made by FDetailsContext; another IPropertyHandle
	// implementation must not be passed in.
	Spec.PropertyRow = MakeShared<FDetailPropertyRowImpl>(StaticCastSharedRef<FPropertyHandleImpl>(PropertyHandle));
	return *Spec.PropertyRow;
}
// Groups are not looked up by name: two calls with the same GroupName make two separate groups.
IDetailGroup& FDetailChildrenBuilderImpl::AddGroup(FName GroupName, const FText& LocalizedDisplayName, bool bStartExpanded)
{
	FDetailRowSpec& Spec = Rows.AddDefaulted_GetRef();
	Spec.Group = MakeShared<FDetailGroupImpl>(GroupName, LocalizedDisplayName, bStartExpanded);
	return *Spec.Group;
}

// A group holds bare property rows rather than FDetailRowSpec entries, so it cannot contain custom
// rows or nested groups.
IDetailPropertyRow& FDetailGroupImpl::AddPropertyRow(TSharedRef<IPropertyHandle> PropertyHandle)
{
	return *Rows.Add_GetRef(MakeShared<FDetailPropertyRowImpl>(StaticCastSharedRef<FPropertyHandleImpl>(PropertyHandle)));
}

FDetailWidgetRow& FDetailChildrenBuilderImpl::AddCustomRow(const FText& SearchString)
{
	FDetailRowSpec& Spec = Rows.AddDefaulted_GetRef();
	Spec.CustomRow = MakeShared<FDetailWidgetRow>();
	Spec.CustomRow->FilterString(SearchString);
	return *Spec.CustomRow;
}

// Resolves the path and passes the handle to the other overload, which also takes the property out
// of its default place.
IDetailPropertyRow& FDetailCategoryImpl::AddProperty(FName PropertyPath, UClass*, FName, EPropertyLocation::Type Location)
{
	const TSharedPtr<FPropertyHandleImpl> Handle = Layout.FindHandle(PropertyPath.ToString());
	if (!Handle)
	{
		// The caller gets a reference and may chain calls on it, so an unknown path still needs a
		// row; it has no handle, and nothing is marked as customized.
		FDetailRowSpec& Spec = AddedRows.AddDefaulted_GetRef();
		Spec.PropertyRow = MakeShared<FDetailPropertyRowImpl>(nullptr);
		return *Spec.PropertyRow;
	}
	return AddProperty(TSharedPtr<IPropertyHandle>(Handle), Location);
}
IDetailPropertyRow& FDetailCategoryImpl::AddProperty(TSharedPtr<IPropertyHandle> PropertyHandle, EPropertyLocation::Type)
{
	FDetailRowSpec& Spec = AddedRows.AddDefaulted_GetRef();
	const TSharedPtr<FPropertyHandleImpl> Handle = StaticCastSharedPtr<FPropertyHandleImpl>(PropertyHandle);
	if (Handle)
	{
		// Without this mark GetRows would list the property a second time among the defaults.
		// Adding the same handle twice still makes two added rows.
		Layout.MarkCustomized(*Handle);
	}
	Spec.PropertyRow = MakeShared<FDetailPropertyRowImpl>(Handle);
	return *Spec.PropertyRow;
}
FDetailWidgetRow& FDetailCategoryImpl::AddCustomRow(const FText& FilterString, bool)
{
	FDetailRowSpec& Spec = AddedRows.AddDefaulted_GetRef();
	Spec.CustomRow = MakeShared<FDetailWidgetRow>();
	Spec.CustomRow->FilterString(FilterString);
	return *Spec.CustomRow;
}
// Appends to the output without clearing it. Hidden and moved properties are included, since
// IsCustomized is not asked; with both flags false nothing is added.
void FDetailCategoryImpl::GetDefaultProperties(TArray<TSharedRef<IPropertyHandle>>& OutAllProperties, bool bSimpleProperties,
											   bool bAdvancedProperties)
{
	for (const TSharedRef<FPropertyHandleImpl>& Handle : DefaultProperties)
	{
		const bool bAdvanced = Handle->GetProperty()->HasAnyPropertyFlags(CPF_AdvancedDisplay);
		if ((bAdvanced && bAdvancedProperties) || (!bAdvanced && bSimpleProperties))
		{
			OutAllProperties.Add(Handle);
		}
	}
}
IDetailCategoryBuilder& FDetailCategoryImpl::InitiallyCollapsed(bool bShouldBeInitiallyCollapsed)
{
	bInitiallyCollapsed = bShouldBeInitiallyCollapsed;
	return *this;
}
IDetailLayoutBuilder& FDetailCategoryImpl::GetParentLayout() const
{
	return Layout;
}
// With default properties A, B, C and a customization that adds B, the result is B, A, C. The
// array is a copy, but its specs share the row objects with AddedRows.
TArray<FDetailRowSpec> FDetailCategoryImpl::GetRows() const
{
	TArray<FDetailRowSpec> Rows = AddedRows;
	for (const TSharedRef<FPropertyHandleImpl>& Handle : DefaultProperties)
	{
		if (!Layout.IsCustomized(*Handle))
		{
			// A row changed through EditDefaultProperty is reused so that its settings survive;
			// the other default rows are made anew on each call, and changes to them are lost with
			// the returned array.
			const TSharedPtr<FDetailPropertyRowImpl> Edited = Layout.FindEditedDefaultRow(*Handle);
			Rows.AddDefaulted_GetRef().PropertyRow = Edited ? Edited : MakeShared<FDetailPropertyRowImpl>(Handle);
		}
	}
	return Rows;
}

FDetailLayoutBuilderImpl::FDetailLayoutBuilderImpl(const TSharedRef<FDetailsContext>& InContext, const UClass* InBaseClass,
												   const TSharedRef<IPropertyUtilities>& InUtilities)
	: Context(InContext), BaseClass(InBaseClass), Utilities(InUtilities)
{
}

// Meant to run once per builder: handles and functions are appended without a check for
// duplicates, so a second run would list each of them twice.
void FDetailLayoutBuilderImpl::AddDefaultProperties()
{
	for (TFieldIterator<FProperty> It(BaseClass); It; ++It)
	{
		if (!It->HasAnyPropertyFlags(CPF_Edit))
		{
			continue;
		}
		FString Category = It->GetMetaData(TEXT("Category"));
		int32 Separator = INDEX_NONE;
		// For "Movement | Walking" the separator is at index 9, Left(9) gives "Movement " and the
		// trim drops the space. "|Walking" leaves an empty text and ends up in "Default".
		if (Category.FindChar('|', Separator))
		{
			Category = Category.Left(Separator);
		}
		Category = Category.TrimStartAndEnd();
		if (Category.IsEmpty())
		{
			Category = TEXT("Default");
		}
		// The empty display name leaves a name set earlier by a customization alone. The cast
		// holds because EditCategory creates no other category type.
		FDetailCategoryImpl& Builder =
			static_cast<FDetailCategoryImpl&>(EditCategory(FName(*Category), FText::GetEmpty(), ECategoryPriority::Default));
		// The null parent gives the same top-level path that FindHandle uses, so both get the same
		// handle object.
		Builder.DefaultProperties.Add(Context->FindOrMakeHandle(nullptr, *It));
	}
	TArray<const UClass*> Chain;
	for (const UClass* Each = BaseClass; Each; Each = Each->GetSuperClass())
	{
		// The walk goes from derived to base, so inserting at the front reverses it: for C derived
		// from B derived from A the chain is A, B, C.
		Chain.Insert(Each, 0);
	}
	for (const UClass* Each : Chain)
	{
		for (const UFunction* Function : Each->GetOwnFunctions())
		{
			// A button has no arguments to pass, so functions with parameters are left out.
			if (!Function->HasMetaData(TEXT("CallInEditor")) || Function->NumParms() != 0)
			{
				continue;
			}
			const FString Category = Function->GetMetaData(TEXT("Category")).TrimStartAndEnd();
			FDetailCategoryImpl& Builder = static_cast<FDetailCategoryImpl&>(EditCategory(
				FName(Category.IsEmpty() ? TEXT("Default") : *Category), FText::GetEmpty(), ECategoryPriority::Default));
			Builder.CallInEditorFunctions.Add(Function);
		}
	}
}

// Finds the category or appends a new one, so the array keeps the order in which names were first
// used; the priority does not change it.
IDetailCategoryBuilder& FDetailLayoutBuilderImpl::EditCategory(FName CategoryName, const FText& NewLocalizedDisplayName,
															   ECategoryPriority::Type)
{
	// An unnamed category shares the "Default" one with the properties that have no category
	// metadata.
	const FName Name = CategoryName.IsNone() ? FName(TEXT("Default")) : CategoryName;
	for (const TSharedRef<FDetailCategoryImpl>& Category : Categories)
	{
		if (Category->Name == Name)
		{
			if (!NewLocalizedDisplayName.IsEmpty())
			{
				Category->DisplayName = NewLocalizedDisplayName;
			}
			return *Category;
		}
	}
	return *Categories.Add_GetRef(MakeShared<FDetailCategoryImpl>(
		*this, Name, NewLocalizedDisplayName.IsEmpty() ? FText::FromString(Name.ToString()) : NewLocalizedDisplayName));
}

// Only records the name, so it also works before the category exists. The category keeps its rows;
// whoever shows the panel has to ask IsCategoryHidden.
void FDetailLayoutBuilderImpl::HideCategory(FName CategoryName)
{
	HiddenCategories.Add(CategoryName);
}

// Walks the path one segment at a time: "Stats.Health" finds the member Stats in the class, then
// asks its handle for the child Health.
TSharedPtr<FPropertyHandleImpl> FDetailLayoutBuilderImpl::FindHandle(const FString& PropertyPath) const
{
	TArray<FString> Parts;
	// Empty segments are dropped, so "Stats..Health" reads as "Stats.Health" and an empty path
	// yields no segments at all.
	PropertyPath.ParseIntoArray(Parts, TEXT("."), true);
	if (Parts.Num() == 0 || !BaseClass)
	{
		return nullptr;
	}
	FProperty* Member = FindFProperty<FProperty>(BaseClass, FName(*Parts[0]));
	if (!Member)
	{
		return nullptr;
	}
	TSharedPtr<FPropertyHandleImpl> Handle = Context->FindOrMakeHandle(nullptr, Member);
	// The test of Handle ends the walk at the first segment that is not found, before the null
	// handle would be used.
	for (int32 Index = 1; Index < Parts.Num() && Handle; ++Index)
	{
		Handle = StaticCastSharedPtr<FPropertyHandleImpl>(Handle->GetChildHandle(FName(*Parts[Index]), false));
	}
	return Handle;
}

// The return type cannot be null, so an unknown path gives an invalid handle; callers test it with
// IsValidHandle.
TSharedRef<IPropertyHandle> FDetailLayoutBuilderImpl::GetProperty(const FName PropertyPath, const UClass*, FName) const
{
	const TSharedPtr<FPropertyHandleImpl> Handle = FindHandle(PropertyPath.ToString());
	return Handle ? TSharedRef<IPropertyHandle>(Handle.ToSharedRef()) : TSharedRef<IPropertyHandle>(Context->MakeInvalidHandle());
}

void FDetailLayoutBuilderImpl::HideProperty(const TSharedPtr<IPropertyHandle>& PropertyHandle)
{
	if (PropertyHandle)
	{
		MarkCustomized(*PropertyHandle);
	}
}

void FDetailLayoutBuilderImpl::HideProperty(FName PropertyPath, const UClass*, FName)
{
	if (const TSharedPtr<FPropertyHandleImpl> Handle = FindHandle(PropertyPath.ToString()))
	{
		MarkCustomized(*Handle);
	}
}

// Only the exact path counts: marking "Stats.Health" leaves the default row of "Stats" in place,
// because GetRows asks about the path of the whole member.
void FDetailLayoutBuilderImpl::MarkCustomized(const IPropertyHandle& Handle)
{
	CustomizedPaths.Add(static_cast<const FPropertyHandleImpl&>(Handle).GetPath());
}

bool FDetailLayoutBuilderImpl::IsCustomized(const FPropertyHandleImpl& Handle) const
{
	return CustomizedPaths.Contains(Handle.GetPath());
}

// The weak pointers are passed on as they are, including those whose object is gone, so callers
// must test each one.
void FDetailLayoutBuilderImpl::GetObjectsBeingCustomized(TArray<TWeakObjectPtr<UObject>>& OutObjects) const
{
	OutObjects = Context->GetObjects();
}

void FDetailLayoutBuilderImpl::ForceRefreshDetails()
{
	Utilities->RequestRefresh();
}

// Changes a default row without moving it. The row appears through GetRows only if the property is
// among a category's defaults and is not marked as customized.
IDetailPropertyRow* FDetailLayoutBuilderImpl::EditDefaultProperty(TSharedPtr<IPropertyHandle> InPropertyHandle)
{
	if (!InPropertyHandle || !InPropertyHandle->IsValidHandle())
	{
		return nullptr;
	}
	const TSharedRef<FPropertyHandleImpl> Handle = StaticCastSharedRef<FPropertyHandleImpl>(InPropertyHandle.ToSharedRef());
	// Row refers to the slot inside the map, so the assignment below stores the new row; nothing
	// may be added to the map while this reference is in use.
	TSharedPtr<FDetailPropertyRowImpl>& Row = EditedDefaultRows.FindOrAdd(Handle->GetPath());
	if (!Row)
	{
		Row = MakeShared<FDetailPropertyRowImpl>(Handle);
	}
	return Row.Get();
}

TSharedPtr<FDetailPropertyRowImpl> FDetailLayoutBuilderImpl::FindEditedDefaultRow(const FPropertyHandleImpl& Handle) const
{
	const TSharedPtr<FDetailPropertyRowImpl>* Found = EditedDefaultRows.Find(Handle.GetPath());
	return Found ? *Found : nullptr;
}
