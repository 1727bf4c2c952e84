// IPropertyHandle: one property of the objects a details panel edits (a member, a field of a struct member at any
// depth, or an element of an array), read and written for every edited object at once. Setting a value opens an
// undoable transaction (unless told not to), calls PreEditChange on each object, writes the value (numbers clamped
// to ClampMin/ClampMax), then calls PostEditChangeChainProperty with the chain of properties from the member to the
// changed one. Handles stay safe after the objects are gone or an array shrank: they then answer Fail.
// Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Widgets/SWidget.h"

class IPropertyHandleArray;

namespace FPropertyAccess
{
enum Result : int32
{
	// The objects hold different values.
	MultipleValues,
	// No value: the handle is stale, the type does not match, or the property cannot be edited.
	Fail,
	Success,
};
}

namespace EPropertyValueSetFlags
{
enum Type : uint32
{
	DefaultFlags = 0,
	// No transaction is opened (the caller's own, if any, still records the objects).
	NotTransactable = 1 << 0,
	// The edit is part of a drag: PostEditChange gets EPropertyChangeType::Interactive.
	InteractiveChange = 1 << 1,
};
}

class PROPERTYEDITOR_API IPropertyHandle : public TSharedFromThis<IPropertyHandle>
{
public:
	virtual ~IPropertyHandle() = default;

	// False once every edited object is gone or the value no longer exists (an element past the array's end).
	virtual bool IsValidHandle() const = 0;
	virtual FProperty* GetProperty() const = 0;
	// The member property of the edited objects that holds this property.
	virtual FProperty* GetMetaDataProperty() const { return GetProperty(); }
	virtual FText GetPropertyDisplayName() const = 0;
	virtual FText GetToolTipText() const = 0;
	virtual bool HasMetaData(const FName& Key) const = 0;
	virtual const FString& GetMetaData(const FName& Key) const = 0;
	// Read-only: the property (or a parent of it) is EditConst, or an edited object refuses CanEditChange.
	virtual bool IsEditConst() const = 0;
	// The element index for an array element, else INDEX_NONE.
	virtual int32 GetIndexInArray() const = 0;
	virtual TSharedPtr<IPropertyHandle> GetParentHandle() const = 0;
	virtual void GetOuterObjects(TArray<UObject*>& OutObjects) const = 0;
	virtual int32 GetNumOuterObjects() const = 0;

	virtual FPropertyAccess::Result GetValue(bool& OutValue) const = 0;
	virtual FPropertyAccess::Result GetValue(int8& OutValue) const = 0;
	virtual FPropertyAccess::Result GetValue(int16& OutValue) const = 0;
	virtual FPropertyAccess::Result GetValue(int32& OutValue) const = 0;
	virtual FPropertyAccess::Result GetValue(int64& OutValue) const = 0;
	virtual FPropertyAccess::Result GetValue(uint8& OutValue) const = 0;
	virtual FPropertyAccess::Result GetValue(uint16& OutValue) const = 0;
	virtual FPropertyAccess::Result GetValue(uint32& OutValue) const = 0;
	virtual FPropertyAccess::Result GetValue(uint64& OutValue) const = 0;
	virtual FPropertyAccess::Result GetValue(float& OutValue) const = 0;
	virtual FPropertyAccess::Result GetValue(double& OutValue) const = 0;
	virtual FPropertyAccess::Result GetValue(FString& OutValue) const = 0;
	virtual FPropertyAccess::Result GetValue(FName& OutValue) const = 0;
	virtual FPropertyAccess::Result GetValue(FText& OutValue) const = 0;
	virtual FPropertyAccess::Result GetValue(UObject*& OutValue) const = 0;

	virtual FPropertyAccess::Result SetValue(bool InValue,
											 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) = 0;
	virtual FPropertyAccess::Result SetValue(int8 InValue,
											 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) = 0;
	virtual FPropertyAccess::Result SetValue(int16 InValue,
											 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) = 0;
	virtual FPropertyAccess::Result SetValue(int32 InValue,
											 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) = 0;
	virtual FPropertyAccess::Result SetValue(int64 InValue,
											 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) = 0;
	virtual FPropertyAccess::Result SetValue(uint8 InValue,
											 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) = 0;
	virtual FPropertyAccess::Result SetValue(uint16 InValue,
											 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) = 0;
	virtual FPropertyAccess::Result SetValue(uint32 InValue,
											 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) = 0;
	virtual FPropertyAccess::Result SetValue(uint64 InValue,
											 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) = 0;
	virtual FPropertyAccess::Result SetValue(float InValue,
											 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) = 0;
	virtual FPropertyAccess::Result SetValue(double InValue,
											 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) = 0;
	virtual FPropertyAccess::Result SetValue(const FString& InValue,
											 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) = 0;
	virtual FPropertyAccess::Result SetValue(const FName& InValue,
											 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) = 0;
	virtual FPropertyAccess::Result SetValue(const FText& InValue,
											 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) = 0;
	virtual FPropertyAccess::Result SetValue(UObject* InValue,
											 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) = 0;
	FPropertyAccess::Result SetValue(const TCHAR* InValue,
									 EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags)
	{
		return SetValue(FString(InValue), Flags);
	}

	// The engine's text form of the value (ExportText); MultipleValues when the objects differ.
	virtual FPropertyAccess::Result GetValueAsFormattedString(FString& OutValue) const = 0;
	// Parses the text as the property's type (ImportText) and sets it on every object; Fail, with nothing changed,
	// when the text does not parse.
	virtual FPropertyAccess::Result
	SetValueFromFormattedString(const FString& InValue,
								EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) = 0;

	// The value's memory in each edited object, in the objects' order (null where an object has no value).
	virtual FPropertyAccess::Result AccessRawData(TArray<void*>& RawData) = 0;
	virtual FPropertyAccess::Result AccessRawData(TArray<const void*>& RawData) const = 0;
	// One value per edited object.
	virtual int32 GetNumPerObjectValues() const = 0;
	// Sets each edited object's value from its own text (ImportText), in one undoable edit; Fail, with nothing
	// changed, when the count differs from the objects' or a text does not parse.
	virtual FPropertyAccess::Result
	SetPerObjectValues(const TArray<FString>& InPerObjectValues,
					   EPropertyValueSetFlags::Type Flags = EPropertyValueSetFlags::DefaultFlags) = 0;

	// Struct fields (the editable ones, in declaration order) or array elements.
	virtual FPropertyAccess::Result GetNumChildren(uint32& OutNumChildren) const = 0;
	virtual TSharedPtr<IPropertyHandle> GetChildHandle(uint32 Index) const = 0;
	// A field of a struct by name (any depth below when it is not a direct field); null when there is none.
	virtual TSharedPtr<IPropertyHandle> GetChildHandle(FName ChildName, bool bRecurse = true) const = 0;
	// The array interface of an array property, else null.
	virtual TSharedPtr<IPropertyHandleArray> AsArray() = 0;

	// The notifications around a change made directly to the objects' memory; SetValue calls them itself.
	virtual void NotifyPreChange() = 0;
	virtual void NotifyPostChange(EPropertyChangeType::Type ChangeType) = 0;
	virtual void NotifyFinishedChangingProperties() = 0;
	// Called after every change of this value made through the panel (a panel hands out one handle per property).
	virtual void SetOnPropertyValueChanged(const FSimpleDelegate& InOnPropertyValueChanged) = 0;
	// Called after a change of any property below this one.
	virtual void SetOnChildPropertyValueChanged(const FSimpleDelegate& InOnChildPropertyValueChanged) = 0;

	// The row widgets a default details row shows: the display name with the tooltip, and the editor of the value
	// (check box, number box, text box, enum combo, asset picker, or a summary for structs and containers).
	virtual TSharedRef<SWidget> CreatePropertyNameWidget(const FText& NameOverride = FText::GetEmpty(),
														 const FText& ToolTipOverride = FText::GetEmpty()) const = 0;
	virtual TSharedRef<SWidget> CreatePropertyValueWidget(bool bDisplayDefaultPropertyButtons = true) const = 0;
};

// The array operations of an array property's handle. Each is one undoable edit of every edited object and calls
// PostEditChange with ArrayAdd, ArrayRemove or ArrayClear.
class PROPERTYEDITOR_API IPropertyHandleArray
{
public:
	virtual ~IPropertyHandleArray() = default;
	virtual FPropertyAccess::Result AddItem() = 0;
	virtual FPropertyAccess::Result EmptyArray() = 0;
	virtual FPropertyAccess::Result Insert(int32 Index) = 0;
	virtual FPropertyAccess::Result DeleteItem(int32 Index) = 0;
	virtual FPropertyAccess::Result GetNumElements(uint32& OutNumItems) const = 0;
	virtual TSharedRef<IPropertyHandle> GetElement(int32 Index) const = 0;
	virtual void SetOnNumElementsChanged(const FSimpleDelegate& InOnNumElementsChanged) = 0;
};
