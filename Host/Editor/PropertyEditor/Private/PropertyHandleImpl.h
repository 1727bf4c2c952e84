// FPropertyHandleImpl: the details panel's property handle. It finds the value again on every access by walking
// from each object through its parent handles, so it never keeps an address that an edit could invalidate.
#pragma once

#include "CoreMinimal.h"
#include "PropertyHandle.h"

class FDetailsContext;

class FPropertyHandleImpl : public IPropertyHandle, public IPropertyHandleArray
{
public:
	FPropertyHandleImpl(const TSharedRef<FDetailsContext>& InContext, const TSharedPtr<FPropertyHandleImpl>& InParent,
						FProperty* InProperty, int32 InArrayIndex, const FString& InPath);

	const FString& GetPath() const { return Path; }
	// The struct whose fields this handle's siblings are: the parent's struct, else the objects' class.
	const UStruct* GetOwnerStructForConditions() const;
	// The container the property lives in for object ObjectIndex (the object, or the parent's struct value); null
	// when it is gone. Array elements have no container.
	void* GetContainerAddress(int32 ObjectIndex) const;
	// The value's address for object ObjectIndex; null when it is gone. Bitfield bools have no address.
	void* GetValueAddress(int32 ObjectIndex) const;
	// The properties above this one, the closest first (element nodes give their array once).
	TArray<const FProperty*> GetParentProperties() const;
	// The panel's read-only rule, EditConst and CanEditChange, for this handle or any above it.
	bool IsReadOnlyInPanel() const;
	// The property that changes when this value changes (the array for an element) and the chain from the member.
	FProperty* GetChangedProperty() const;
	TSharedPtr<FDetailsContext> GetContext() const { return Context.Pin(); }
	// ClampMin/ClampMax of the property (of the array for an element); unset when absent or not a number.
	TOptional<double> GetClampMin() const { return GetNumericMeta(TEXT("ClampMin")); }
	TOptional<double> GetClampMax() const { return GetNumericMeta(TEXT("ClampMax")); }
	TOptional<double> GetNumericMeta(const TCHAR* Key) const;
	// The text form of the value of each object, "" where one is gone.
	TArray<FString> ExportValues() const;

	// IPropertyHandle
	bool IsValidHandle() const override;
	FProperty* GetProperty() const override { return Property; }
	FProperty* GetMetaDataProperty() const override;
	FText GetPropertyDisplayName() const override;
	FText GetToolTipText() const override;
	bool HasMetaData(const FName& Key) const override;
	const FString& GetMetaData(const FName& Key) const override;
	bool IsEditConst() const override;
	int32 GetIndexInArray() const override { return ArrayIndex; }
	TSharedPtr<IPropertyHandle> GetParentHandle() const override { return Parent; }
	void GetOuterObjects(TArray<UObject*>& OutObjects) const override;
	int32 GetNumOuterObjects() const override;

	FPropertyAccess::Result AccessRawData(TArray<void*>& RawData) override;
	FPropertyAccess::Result AccessRawData(TArray<const void*>& RawData) const override;
	int32 GetNumPerObjectValues() const override;
	FPropertyAccess::Result
	SetPerObjectValues(const TArray<FString>& InPerObjectValues,
					   EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) override;
	FPropertyAccess::Result GetValue(bool& OutValue) const override;
	FPropertyAccess::Result GetValue(int8& OutValue) const override { return GetNumber(OutValue); }
	FPropertyAccess::Result GetValue(int16& OutValue) const override { return GetNumber(OutValue); }
	FPropertyAccess::Result GetValue(int32& OutValue) const override { return GetNumber(OutValue); }
	FPropertyAccess::Result GetValue(int64& OutValue) const override { return GetNumber(OutValue); }
	FPropertyAccess::Result GetValue(uint8& OutValue) const override { return GetNumber(OutValue); }
	FPropertyAccess::Result GetValue(uint16& OutValue) const override { return GetNumber(OutValue); }
	FPropertyAccess::Result GetValue(uint32& OutValue) const override { return GetNumber(OutValue); }
	FPropertyAccess::Result GetValue(uint64& OutValue) const override { return GetNumber(OutValue); }
	FPropertyAccess::Result GetValue(float& OutValue) const override { return GetNumber(OutValue); }
	FPropertyAccess::Result GetValue(double& OutValue) const override { return GetNumber(OutValue); }
	FPropertyAccess::Result GetValue(FString& OutValue) const override;
	FPropertyAccess::Result GetValue(FName& OutValue) const override;
	FPropertyAccess::Result GetValue(FText& OutValue) const override;
	FPropertyAccess::Result GetValue(UObject*& OutValue) const override;

	FPropertyAccess::Result SetValue(bool InValue,
									 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) override;
	FPropertyAccess::Result SetValue(int8 InValue,
									 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) override
	{
		return SetNumber(double(InValue), Flags);
	}
	FPropertyAccess::Result SetValue(int16 InValue,
									 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) override
	{
		return SetNumber(double(InValue), Flags);
	}
	FPropertyAccess::Result SetValue(int32 InValue,
									 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) override
	{
		return SetNumber(double(InValue), Flags);
	}
	FPropertyAccess::Result SetValue(int64 InValue,
									 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) override
	{
		return SetInteger(InValue, Flags);
	}
	FPropertyAccess::Result SetValue(uint8 InValue,
									 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) override
	{
		return SetNumber(double(InValue), Flags);
	}
	FPropertyAccess::Result SetValue(uint16 InValue,
									 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) override
	{
		return SetNumber(double(InValue), Flags);
	}
	FPropertyAccess::Result SetValue(uint32 InValue,
									 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) override
	{
		return SetNumber(double(InValue), Flags);
	}
	FPropertyAccess::Result SetValue(uint64 InValue,
									 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) override;
	FPropertyAccess::Result SetValue(float InValue,
									 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) override
	{
		return SetNumber(double(InValue), Flags);
	}
	FPropertyAccess::Result SetValue(double InValue,
									 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) override
	{
		return SetNumber(InValue, Flags);
	}
	FPropertyAccess::Result SetValue(const FString& InValue,
									 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) override;
	FPropertyAccess::Result SetValue(const FName& InValue,
									 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) override;
	FPropertyAccess::Result SetValue(const FText& InValue,
									 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) override;
	FPropertyAccess::Result SetValue(UObject* InValue,
									 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) override;
	using IPropertyHandle::SetValue;

	FPropertyAccess::Result GetValueAsFormattedString(FString& OutValue) const override;
	FPropertyAccess::Result
	SetValueFromFormattedString(const FString& InValue,
								EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) override;

	FPropertyAccess::Result GetNumChildren(uint32& OutNumChildren) const override;
	TSharedPtr<IPropertyHandle> GetChildHandle(uint32 Index) const override;
	TSharedPtr<IPropertyHandle> GetChildHandle(FName ChildName, bool bRecurse) const override;
	TSharedPtr<IPropertyHandleArray> AsArray() override;

	void NotifyPreChange() override;
	void NotifyPostChange(EPropertyChangeType::Type ChangeType) override;
	void NotifyFinishedChangingProperties() override;
	void SetOnPropertyValueChanged(const FSimpleDelegate& InOnPropertyValueChanged) override
	{
		OnValueChanged = InOnPropertyValueChanged;
	}
	void SetOnChildPropertyValueChanged(const FSimpleDelegate& InOnChildPropertyValueChanged) override
	{
		OnChildValueChanged = InOnChildPropertyValueChanged;
	}
	TSharedRef<SWidget> CreatePropertyNameWidget(const FText& NameOverride, const FText& ToolTipOverride) const override;
	TSharedRef<SWidget> CreatePropertyValueWidget(bool bDisplayDefaultPropertyButtons) const override;

	// IPropertyHandleArray
	FPropertyAccess::Result AddItem() override;
	FPropertyAccess::Result EmptyArray() override;
	FPropertyAccess::Result Insert(int32 Index) override;
	FPropertyAccess::Result DeleteItem(int32 Index) override;
	FPropertyAccess::Result GetNumElements(uint32& OutNumItems) const override;
	TSharedRef<IPropertyHandle> GetElement(int32 Index) const override;
	void SetOnNumElementsChanged(const FSimpleDelegate& InOnNumElementsChanged) override
	{
		OnNumElementsChanged = InOnNumElementsChanged;
	}

	// The editable fields of a struct value, in declaration order (empty for other types).
	TArray<FProperty*> GetStructChildProperties() const;
	// The child handles rows show: struct fields or array elements.
	TArray<TSharedRef<FPropertyHandleImpl>> GetChildHandles() const;

private:
	template <typename T> FPropertyAccess::Result GetNumber(T& OutValue) const;
	FPropertyAccess::Result SetNumber(double InValue, EPropertyValueSetFlags::Type Flags);
	FPropertyAccess::Result SetInteger(int64 InValue, EPropertyValueSetFlags::Type Flags);
	// Reads one value per live object; MultipleValues when they differ (by Equal), Fail when Read fails for one.
	template <typename T> FPropertyAccess::Result GetCommon(T& OutValue, TFunctionRef<bool(int32, T&)> Read) const;
	// The edit: a transaction unless NotTransactable, PreEditChange, Write on every object, PostEditChange.
	FPropertyAccess::Result Edit(const FText& Title, EPropertyValueSetFlags::Type Flags, EPropertyChangeType::Type ChangeType,
								 TFunctionRef<void(int32 ObjectIndex)> Write);
	FPropertyAccess::Result EditArray(const FText& Title, EPropertyChangeType::Type ChangeType,
									  TFunctionRef<bool(FScriptArrayHelper&)> CanEdit,
									  TFunctionRef<void(FScriptArrayHelper&)> Write);
	void BuildChain(FEditPropertyChain& OutChain) const;
	// "Edit <display name>": the title of a value edit's transaction.
	FText EditTitle() const;
	TSharedRef<FPropertyHandleImpl> SharedThisImpl() const;
	const FArrayProperty* GetParentArrayProperty() const;
	double ClampNumber(double Value) const;

	TWeakPtr<FDetailsContext> Context;
	TSharedPtr<FPropertyHandleImpl> Parent;
	FProperty* Property;
	int32 ArrayIndex;
	FString Path;
	FSimpleDelegate OnValueChanged;
	FSimpleDelegate OnChildValueChanged;
	FSimpleDelegate OnNumElementsChanged;
};
