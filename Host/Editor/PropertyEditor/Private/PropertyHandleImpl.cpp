/*
 * Reads, writes and announces changes to one property across all the objects a details panel
 * shows. Handles form a tree: a root handle resolves its address from an object of the shared
 * context, and a struct member or array element resolves it through its parent. Reads go through
 * GetCommon, which merges the objects' values into one result. Writes go through Edit, which
 * checks the handle, opens a transaction, notifies the objects, writes each one and notifies
 * again. Array changes first pass EditArray, which asks every object whether the change is
 * possible before Edit touches the first.
 */
#include "PropertyHandleImpl.h"

#include "DetailsContext.h"
#include "PropertyValueWidgets.h"
#include "ScopedTransaction.h"
#include "Widgets/Text/STextBlock.h"

#include <cmath>

#define LOCTEXT_NAMESPACE "PropertyEditor"

namespace
{
// Any text that is not a finite number is refused; numbers keep their full precision.
bool ParseNumber(const FString& Text, double& OutValue)
{
	return LexTryParseString(OutValue, *Text.TrimStartAndEnd()) && std::isfinite(OutValue);
}

// The value limited to what the numeric type holds, so that no edit wraps around.
double ClampToType(const FNumericProperty& Numeric, double Value)
{
	// Floating types only need the 4-byte case limited, because a double already fits the 8-byte
	// one. Without the clamp a large double would turn into infinity when stored as a float.
	if (Numeric.IsFloatingPoint())
	{
		return Numeric.GetElementSize() == 4
				   ? FMath::Clamp(Value, -double(TNumericLimits<float>::Max()), double(TNumericLimits<float>::Max()))
				   : Value;
	}
	// For an unsigned 8-bit property the range is 0 to just under 256: 300 is clamped to
	// 255.99..., which the caller's integer cast cuts to 255, and -5 becomes 0. For a signed one,
	// Lowest is -128 and the top value casts to 127.
	const int32 Bits = Numeric.GetElementSize() * 8;
	const double Lowest = Numeric.IsSigned() ? -std::ldexp(1.0, Bits - 1) : 0.0;
	// The largest double below 2^Bits (or 2^(Bits-1)) that converts back without overflow.
	const double Highest = std::nextafter(std::ldexp(1.0, Numeric.IsSigned() ? Bits - 1 : Bits), 0.0);
	return FMath::Clamp(std::trunc(Value), Lowest, Highest);
}
} // namespace

// InArrayIndex is INDEX_NONE for roots and struct members. For an array element it is the
// position, and InProperty is then the array's Inner property, not the array. The context is held
// weakly and must be pinned before each use, while the parent is held strongly, so a child handle
// keeps its whole chain of parents alive.
FPropertyHandleImpl::FPropertyHandleImpl(const TSharedRef<FDetailsContext>& InContext,
										 const TSharedPtr<FPropertyHandleImpl>& InParent, FProperty* InProperty,
										 int32 InArrayIndex, const FString& InPath)
	: Context(InContext), Parent(InParent), Property(InProperty), ArrayIndex(InArrayIndex), Path(InPath)
{
}

// Null unless this handle is an element, so callers also use it as the test for "is an array
// element".
const FArrayProperty* FPropertyHandleImpl::GetParentArrayProperty() const
{
	return Parent && ArrayIndex != INDEX_NONE ? CastField<FArrayProperty>(Parent->Property) : nullptr;
}

// Gives the type in which the names of an edit condition are looked up. That is the enclosing
// struct for a struct member and the class of the first object for a root. An array element has an
// array as parent, not a struct, and so gets null.
const UStruct* FPropertyHandleImpl::GetOwnerStructForConditions() const
{
	if (Parent)
	{
		const FStructProperty* Struct = CastField<FStructProperty>(Parent->Property);
		return Struct ? Struct->Struct : nullptr;
	}
	const TSharedPtr<FDetailsContext> Pinned = Context.Pin();
	if (!Pinned || Pinned->GetObjects().Num() == 0 || !Pinned->GetObjects()[0].IsValid())
	{
		return nullptr;
	}
	return Pinned->GetObjects()[0]->GetClass();
}

// Returns the memory that holds the property, as the InContainer accessors expect: the object
// itself for a root, the parent's struct value for a member. Array elements have no container in
// this sense and give null.
void* FPropertyHandleImpl::GetContainerAddress(int32 ObjectIndex) const
{
	if (!Property || ArrayIndex != INDEX_NONE)
	{
		return nullptr;
	}
	if (Parent)
	{
		return CastField<FStructProperty>(Parent->Property) ? Parent->GetValueAddress(ObjectIndex) : nullptr;
	}
	const TSharedPtr<FDetailsContext> Pinned = Context.Pin();
	if (!Pinned || !Pinned->GetObjects().IsValidIndex(ObjectIndex))
	{
		return nullptr;
	}
	return Pinned->GetObjects()[ObjectIndex].Get();
}

// Resolves recursively: for Items[2].Weight, Weight asks the element handle for its struct, the
// element asks Items for the array, and Items asks the object. Nothing is cached, because an array
// may reallocate or shrink between calls. Callers must therefore fetch the address anew after any
// change.
void* FPropertyHandleImpl::GetValueAddress(int32 ObjectIndex) const
{
	if (!Property)
	{
		return nullptr;
	}
	if (const FArrayProperty* Array = GetParentArrayProperty())
	{
		void* ArrayAddress = Parent->GetValueAddress(ObjectIndex);
		if (!ArrayAddress)
		{
			return nullptr;
		}
		FScriptArrayHelper Helper(Array, ArrayAddress);
		// An element handle can outlive its element. Once the array is shorter than the index, the
		// address is null and the handle stops being valid.
		return Helper.IsValidIndex(ArrayIndex) ? Helper.GetRawPtr(ArrayIndex) : nullptr;
	}
	const FBoolProperty* Bool = CastField<FBoolProperty>(Property);
	// A bitfield bool shares its byte with other flags, so no pointer can stand for its value
	// alone. Readers and writers must go through GetContainerAddress instead.
	if (Bool && Bool->IsBitfield())
	{
		return nullptr;
	}
	void* Container = GetContainerAddress(ObjectIndex);
	return Container ? Property->ContainerPtrToValuePtr(Container) : nullptr;
}

bool FPropertyHandleImpl::IsValidHandle() const
{
	const TSharedPtr<FDetailsContext> Pinned = Context.Pin();
	if (!Property || !Pinned || Pinned->GetLiveObjects().Num() == 0)
	{
		return false;
	}
	// Every object must resolve, so one destroyed object or one array that is too short
	// invalidates the handle for all of them. The container address is the fallback that lets
	// bitfield bools pass, since they have no value address. The write lambdas given to Edit
	// depend on this check and use the addresses without testing them.
	for (int32 Index = 0; Index < Pinned->GetObjects().Num(); ++Index)
	{
		if (!GetValueAddress(Index) && !GetContainerAddress(Index))
		{
			return false;
		}
	}
	return true;
}

// Metadata is written on the array declaration, not on its Inner property, so an element answers
// with the metadata and tooltip of its array.
FProperty* FPropertyHandleImpl::GetMetaDataProperty() const
{
	const FArrayProperty* Array = GetParentArrayProperty();
	return Array ? const_cast<FArrayProperty*>(Array) : Property;
}

FText FPropertyHandleImpl::GetPropertyDisplayName() const
{
	if (!Property)
	{
		return FText::GetEmpty();
	}
	if (ArrayIndex != INDEX_NONE)
	{
		return FText::Format(LOCTEXT("ArrayElementName", "Index [{0}]"), FText::AsNumber(ArrayIndex));
	}
	return Property->GetDisplayNameText();
}

FText FPropertyHandleImpl::GetToolTipText() const
{
	const FProperty* Meta = GetMetaDataProperty();
	return Meta ? Meta->GetToolTipText() : FText::GetEmpty();
}

bool FPropertyHandleImpl::HasMetaData(const FName& Key) const
{
	const FProperty* Meta = GetMetaDataProperty();
	return Meta && Meta->HasMetaData(Key);
}

const FString& FPropertyHandleImpl::GetMetaData(const FName& Key) const
{
	// The function returns a reference, so the empty result needs static storage.
	static const FString Empty;
	const FProperty* Meta = GetMetaDataProperty();
	return Meta ? Meta->GetMetaData(Key) : Empty;
}

// A missing key and text that is not a finite number both give an unset optional, so a limit
// written as "abc" counts as no limit.
TOptional<double> FPropertyHandleImpl::GetNumericMeta(const TCHAR* Key) const
{
	double Value = 0.0;
	if (!HasMetaData(Key) || !ParseNumber(GetMetaData(Key), Value))
	{
		return TOptional<double>();
	}
	return Value;
}

bool FPropertyHandleImpl::IsEditConst() const
{
	// A flag on any ancestor locks everything below it: a member of an EditConst struct is const
	// as well.
	for (const FPropertyHandleImpl* Node = this; Node; Node = Node->Parent.Get())
	{
		if (Node->Property && Node->Property->HasAnyPropertyFlags(CPF_EditConst))
		{
			return true;
		}
		// CanEditChange is asked only with the root property, since that is the one declared by
		// the object's own class. A single object that refuses makes the handle const for the
		// whole selection.
		if (!Node->Parent && Node->Property)
		{
			TArray<UObject*> Objects;
			GetOuterObjects(Objects);
			for (const UObject* Object : Objects)
			{
				if (!Object->CanEditChange(Node->Property))
				{
					return true;
				}
			}
		}
	}
	return false;
}

// Ordered from the immediate parent outwards, without this property itself. Array element handles
// contribute their Inner property as a separate entry.
TArray<const FProperty*> FPropertyHandleImpl::GetParentProperties() const
{
	TArray<const FProperty*> Result;
	for (const FPropertyHandleImpl* Node = Parent.Get(); Node; Node = Node->Parent.Get())
	{
		Result.Add(Node->Property);
	}
	return Result;
}

// Adds the panel's own read-only delegate to IsEditConst. Edit checks only IsEditConst, so this
// result governs what the panel offers and does not stop a SetValue call from code.
bool FPropertyHandleImpl::IsReadOnlyInPanel() const
{
	if (IsEditConst())
	{
		return true;
	}
	const TSharedPtr<FDetailsContext> Pinned = Context.Pin();
	if (!Pinned || !Pinned->IsPropertyReadOnly.IsBound())
	{
		return false;
	}
	// The delegate is asked about each ancestor too, each time with that ancestor's own parents,
	// so that making a struct read-only also covers its members.
	for (const FPropertyHandleImpl* Node = this; Node; Node = Node->Parent.Get())
	{
		if (Node->Property && Pinned->IsPropertyReadOnly.Execute(
								  FPropertyAndParent(*Node->Property, Node->GetParentProperties(), Pinned->GetObjects())))
		{
			return true;
		}
	}
	return false;
}

void FPropertyHandleImpl::GetOuterObjects(TArray<UObject*>& OutObjects) const
{
	const TSharedPtr<FDetailsContext> Pinned = Context.Pin();
	OutObjects = Pinned ? Pinned->GetLiveObjects() : TArray<UObject*>();
}

int32 FPropertyHandleImpl::GetNumOuterObjects() const
{
	TArray<UObject*> Objects;
	GetOuterObjects(Objects);
	return Objects.Num();
}

// Calls Read once per object and merges the answers. OutValue keeps the first object's value even
// when the result is MultipleValues: objects holding 1 and 2 give MultipleValues with OutValue 1.
// The loop goes on after a difference, because a later object that cannot be read must still turn
// the result into Fail.
template <typename T>
FPropertyAccess::Result FPropertyHandleImpl::GetCommon(T& OutValue, TFunctionRef<bool(int32, T&)> Read) const
{
	const int32 Count = GetNumOuterObjects();
	if (Count == 0)
	{
		return FPropertyAccess::Fail;
	}
	bool bDiffers = false;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		T Value{};
		if (!Read(Index, Value))
		{
			return FPropertyAccess::Fail;
		}
		if (Index == 0)
		{
			OutValue = Value;
		}
		else if (!(Value == OutValue))
		{
			bDiffers = true;
		}
	}
	return bDiffers ? FPropertyAccess::MultipleValues : FPropertyAccess::Success;
}

FPropertyAccess::Result FPropertyHandleImpl::GetValue(bool& OutValue) const
{
	const FBoolProperty* Bool = CastField<FBoolProperty>(Property);
	return GetCommon<bool>(OutValue,
						   [this, Bool](int32 Index, bool& Out)
						   {
							   // A property that is not a bool fails inside the reader, so the
							   // null Bool is never used.
							   if (!Bool)
								   return false;
							   if (Bool->IsBitfield())
							   {
								   const void* Container = GetContainerAddress(Index);
								   if (Container)
									   Out = Bool->GetPropertyValue_InContainer(Container);
								   return Container != nullptr;
							   }
							   const void* Address = GetValueAddress(Index);
							   if (Address)
								   Out = Bool->GetPropertyValue(Address);
							   return Address != nullptr;
						   });
}

// Handles integers, floats and enums; an enum class property is read through its underlying
// integer. The cast to T does no range check, so an int32 holding 300 read as uint8 yields 44.
// Callers choose a T wide enough for the property.
template <typename T> FPropertyAccess::Result FPropertyHandleImpl::GetNumber(T& OutValue) const
{
	const FNumericProperty* Numeric = CastField<FNumericProperty>(Property);
	if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
	{
		Numeric = Enum->GetUnderlyingProperty();
	}
	return GetCommon<T>(OutValue,
						[this, Numeric](int32 Index, T& Out)
						{
							const void* Address = Numeric ? GetValueAddress(Index) : nullptr;
							if (!Address)
								return false;
							// Each kind of number has its own accessor so that 64-bit integers are
							// not rounded by a detour through double.
							if (Numeric->IsFloatingPoint())
								Out = T(Numeric->GetFloatingPointPropertyValue(Address));
							else if (Numeric->IsSigned())
								Out = T(Numeric->GetSignedIntPropertyValue(Address));
							else
								Out = T(Numeric->GetUnsignedIntPropertyValue(Address));
							return true;
						});
}

// The header's inline GetValue overloads use these.
template FPropertyAccess::Result FPropertyHandleImpl::GetNumber<int8>(int8&) const;
// The template body lives in this source file, so each type the header calls it with must be
// instantiated here; a missing one shows up as a link error.
template FPropertyAccess::Result FPropertyHandleImpl::GetNumber<int16>(int16&) const;
template FPropertyAccess::Result FPropertyHandleImpl::GetNumber<int32>(int32&) const;
template FPropertyAccess::Result FPropertyHandleImpl::GetNumber<int64>(int64&) const;
template FPropertyAccess::Result FPropertyHandleImpl::GetNumber<uint8>(uint8&) const;
template FPropertyAccess::Result FPropertyHandleImpl::GetNumber<uint16>(uint16&) const;
template FPropertyAccess::Result FPropertyHandleImpl::GetNumber<uint32>(uint32&) const;
template FPropertyAccess::Result FPropertyHandleImpl::GetNumber<uint64>(uint64&) const;
template FPropertyAccess::Result FPropertyHandleImpl::GetNumber<float>(float&) const;
template FPropertyAccess::Result FPropertyHandleImpl::GetNumber<double>(double&) const;

FPropertyAccess::Result FPropertyHandleImpl::GetValue(FString& OutValue) const
{
	if (CastField<FStrProperty>(Property))
	{
		return GetCommon<FString>(OutValue,
								  [this](int32 Index, FString& Out)
								  {
									  const FString* Address = static_cast<const FString*>(GetValueAddress(Index));
									  if (Address)
										  Out = *Address;
									  return Address != nullptr;
								  });
	}
	// Names and texts are read by their own overloads and then converted. OutValue is overwritten
	// even when that read fails, so callers must check the result first.
	if (CastField<FNameProperty>(Property))
	{
		FName Name;
		const FPropertyAccess::Result Result = GetValue(Name);
		OutValue = Name.ToString();
		return Result;
	}
	if (CastField<FTextProperty>(Property))
	{
		FText Text;
		const FPropertyAccess::Result Result = GetValue(Text);
		OutValue = Text.ToString();
		return Result;
	}
	return FPropertyAccess::Fail;
}

FPropertyAccess::Result FPropertyHandleImpl::GetValue(FName& OutValue) const
{
	if (!CastField<FNameProperty>(Property))
	{
		return FPropertyAccess::Fail;
	}
	return GetCommon<FName>(OutValue,
							[this](int32 Index, FName& Out)
							{
								const FName* Address = static_cast<const FName*>(GetValueAddress(Index));
								if (Address)
									Out = *Address;
								return Address != nullptr;
							});
}

FPropertyAccess::Result FPropertyHandleImpl::GetValue(FText& OutValue) const
{
	if (!CastField<FTextProperty>(Property))
	{
		return FPropertyAccess::Fail;
	}
	// Texts are compared by their displayed string, since FText has no equality operator. OutValue
	// receives the first object's FText itself rather than one rebuilt from the string, which
	// keeps its localization identity.
	FString Common;
	const FPropertyAccess::Result Result = GetCommon<FString>(Common,
															  [this, &OutValue](int32 Index, FString& Out)
															  {
																  const FText* Address =
																	  static_cast<const FText*>(GetValueAddress(Index));
																  if (!Address)
																	  return false;
																  if (Index == 0)
																	  OutValue = *Address;
																  Out = Address->ToString();
																  return true;
															  });
	return Result;
}

FPropertyAccess::Result FPropertyHandleImpl::GetValue(UObject*& OutValue) const
{
	const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Property);
	return GetCommon<UObject*>(OutValue,
							   [this, Object](int32 Index, UObject*& Out)
							   {
								   // A null reference is a successful read: success depends on the
								   // address, not on the object found there.
								   const void* Address = Object ? GetValueAddress(Index) : nullptr;
								   if (Address)
									   Out = Object->GetObjectPropertyValue(Address);
								   return Address != nullptr;
							   });
}

// Gives one text per object, in object order, and adds an empty text where a value cannot be
// reached, so that positions still match the objects. SetPerObjectValues takes an array of the
// same shape.
TArray<FString> FPropertyHandleImpl::ExportValues() const
{
	TArray<FString> Result;
	const int32 Count = GetNumOuterObjects();
	for (int32 Index = 0; Index < Count; ++Index)
	{
		FString Text;
		if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property); Bool && Bool->IsBitfield())
		{
			const void* Container = GetContainerAddress(Index);
			Text = Container ? (Bool->GetPropertyValue_InContainer(Container) ? TEXT("True") : TEXT("False")) : TEXT("");
		}
		else if (const void* Address = GetValueAddress(Index))
		{
			Property->ExportTextItem_Direct(Text, Address, nullptr, nullptr, 0);
		}
		Result.Add(Text);
	}
	return Result;
}

FPropertyAccess::Result FPropertyHandleImpl::GetValueAsFormattedString(FString& OutValue) const
{
	if (!IsValidHandle())
	{
		return FPropertyAccess::Fail;
	}
	// Comparing exported text works for any property type, structs and arrays included, with no
	// typed comparison. When the objects differ, OutValue still holds the first one's text.
	const TArray<FString> Values = ExportValues();
	OutValue = Values.Num() ? Values[0] : FString();
	for (const FString& Value : Values)
	{
		if (Value != OutValue)
		{
			return FPropertyAccess::MultipleValues;
		}
	}
	return FPropertyAccess::Success;
}

// Walks from this property up to the root and adds at the head, so the chain reads from the
// outermost member inwards. Element handles are skipped because the array above them already
// stands for them: Items[2].Weight gives Items, Weight.
void FPropertyHandleImpl::BuildChain(FEditPropertyChain& OutChain) const
{
	for (const FPropertyHandleImpl* Node = this; Node; Node = Node->Parent.Get())
	{
		if (Node->ArrayIndex == INDEX_NONE)
		{
			OutChain.AddHead(Node->Property);
		}
	}
}

// For an element this is the array that holds it, so objects are told about a property they
// declare and not about an Inner property.
FProperty* FPropertyHandleImpl::GetChangedProperty() const
{
	for (const FPropertyHandleImpl* Node = this; Node; Node = Node->Parent.Get())
	{
		if (Node->ArrayIndex == INDEX_NONE)
		{
			return Node->Property;
		}
	}
	return nullptr;
}

// Must run before the first write, because PreEditChange is where objects record their old state
// for undo. Each object gets a chain of its own, as the call takes it by mutable reference.
void FPropertyHandleImpl::NotifyPreChange()
{
	TArray<UObject*> Objects;
	GetOuterObjects(Objects);
	for (UObject* Object : Objects)
	{
		FEditPropertyChain Chain;
		BuildChain(Chain);
		Object->PreEditChange(Chain);
	}
}

void FPropertyHandleImpl::NotifyPostChange(EPropertyChangeType::Type ChangeType)
{
	TArray<UObject*> Objects;
	GetOuterObjects(Objects);
	TArray<const UObject*> ConstObjects;
	for (UObject* Object : Objects)
	{
		ConstObjects.Add(Object);
	}
	// The loop leaves Member at the root's property, the one declared on the object's class. For
	// Items[2].Weight the event carries Weight as the changed property and Items as
	// MemberProperty.
	FProperty* Member = nullptr;
	for (const FPropertyHandleImpl* Node = this; Node; Node = Node->Parent.Get())
	{
		Member = Node->Property;
	}
	FPropertyChangedEvent Event(GetChangedProperty(), ChangeType, &ConstObjects);
	Event.MemberProperty = Member;
	// The objects hear of the change first, so that whatever they adjust in response is already in
	// place when the delegates below run.
	for (UObject* Object : Objects)
	{
		FEditPropertyChain Chain;
		BuildChain(Chain);
		FPropertyChangedChainEvent ChainEvent(Chain, Event);
		Object->PostEditChangeChainProperty(ChainEvent);
	}
	// Keep this handle alive while listeners run: a listener may refresh the panel.
	const TSharedRef<IPropertyHandle> KeepAlive = AsShared();
	OnValueChanged.ExecuteIfBound();
	// ChangeType is a bit mask. Only adding, removing and clearing elements count as structural,
	// which is when child handles may appear or disappear.
	const bool bStructural =
		(ChangeType & (EPropertyChangeType::ArrayAdd | EPropertyChangeType::ArrayRemove | EPropertyChangeType::ArrayClear)) != 0;
	if (bStructural)
	{
		OnNumElementsChanged.ExecuteIfBound();
	}
	// Each ancestor learns that something below it changed, from the nearest parent up to the
	// root. This handle's own OnChildValueChanged does not fire.
	for (FPropertyHandleImpl* Node = Parent.Get(); Node; Node = Node->Parent.Get())
	{
		Node->OnChildValueChanged.ExecuteIfBound();
	}
	// The context comes last and is pinned only now, since a listener above may already have
	// dropped the panel.
	if (const TSharedPtr<FDetailsContext> Pinned = Context.Pin(); Pinned && Pinned->OnPropertyChanged)
	{
		Pinned->OnPropertyChanged(Event, bStructural);
	}
}

void FPropertyHandleImpl::NotifyFinishedChangingProperties()
{
	NotifyPostChange(EPropertyChangeType::ValueSet);
}

FText FPropertyHandleImpl::EditTitle() const
{
	return FText::Format(LOCTEXT("EditProperty", "Edit {0}"), GetPropertyDisplayName());
}

TSharedRef<FPropertyHandleImpl> FPropertyHandleImpl::SharedThisImpl() const
{
	return StaticCastSharedRef<FPropertyHandleImpl>(ConstCastSharedRef<IPropertyHandle>(AsShared()));
}

// The single route for writes. Write is called once per object index and always before this
// function returns, which is why callers may capture their arguments by reference. It runs only
// after IsValidHandle has passed, so its addresses resolve.
FPropertyAccess::Result FPropertyHandleImpl::Edit(const FText& Title, EPropertyValueSetFlags::Type Flags,
												  EPropertyChangeType::Type ChangeType,
												  TFunctionRef<void(int32 ObjectIndex)> Write)
{
	if (!IsValidHandle() || IsEditConst())
	{
		return FPropertyAccess::Fail;
	}
	// The transaction opens before NotifyPreChange, because state recorded outside an open
	// transaction is not undoable. It closes when the function returns, so changes made by objects
	// and listeners during the post-change notification join the same undo step.
	TUniquePtr<FScopedTransaction> Transaction;
	if ((Flags & EPropertyValueSetFlags::NotTransactable) == 0)
	{
		Transaction = MakeUnique<FScopedTransaction>(TEXT("PropertyEditor"), Title, nullptr);
	}
	NotifyPreChange();
	const int32 Count = GetNumOuterObjects();
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Write(Index);
	}
	// An interactive edit, such as a slider drag, reports Interactive in place of the caller's
	// change type, so listeners can tell it from the final value.
	NotifyPostChange((Flags & EPropertyValueSetFlags::InteractiveChange) ? EPropertyChangeType::Interactive : ChangeType);
	return FPropertyAccess::Success;
}

FPropertyAccess::Result FPropertyHandleImpl::SetValue(bool InValue, EPropertyValueSetFlags::Type Flags)
{
	const FBoolProperty* Bool = CastField<FBoolProperty>(Property);
	if (!Bool)
	{
		return FPropertyAccess::Fail;
	}
	return Edit(EditTitle(), Flags, EPropertyChangeType::ValueSet,
				[this, Bool, InValue](int32 Index)
				{
					// The bitfield form changes just this flag's bit and leaves its neighbours in
					// the byte alone.
					if (Bool->IsBitfield())
						Bool->SetPropertyValue_InContainer(GetContainerAddress(Index), InValue);
					else
						Bool->SetPropertyValue(GetValueAddress(Index), InValue);
				});
}

// Applies the metadata limits, minimum first, so the maximum wins if the two contradict each
// other. An unset limit leaves the value as it is.
double FPropertyHandleImpl::ClampNumber(double Value) const
{
	if (const TOptional<double> Min = GetClampMin(); Min.IsSet())
	{
		Value = FMath::Max(Value, Min.GetValue());
	}
	if (const TOptional<double> Max = GetClampMax(); Max.IsSet())
	{
		Value = FMath::Min(Value, Max.GetValue());
	}
	return Value;
}

FPropertyAccess::Result FPropertyHandleImpl::SetNumber(double InValue, EPropertyValueSetFlags::Type Flags)
{
	// A byte property may carry an enum while being numeric itself, whereas an enum class property
	// wraps its number. Both cases end with Numeric as the storage to write and Enum as the set of
	// permitted values.
	const FNumericProperty* Numeric = CastField<FNumericProperty>(Property);
	const UEnum* Enum = Numeric ? Numeric->GetIntPropertyEnum() : nullptr;
	if (const FEnumProperty* EnumProperty = CastField<FEnumProperty>(Property))
	{
		Numeric = EnumProperty->GetUnderlyingProperty();
		Enum = EnumProperty->GetEnum();
	}
	// Enums take only the values they declare.
	if (!Numeric || !std::isfinite(InValue) ||
		(Enum && (InValue != std::trunc(InValue) || !Enum->IsValidEnumValue(int64(InValue)))))
	{
		return FPropertyAccess::Fail;
	}
	// The metadata limits come first and the type's own range second, so a ClampMax beyond the
	// type cannot cause an overflow. A plain integer property drops the fraction here, so 2.7 is
	// stored as 2.
	const double Value = ClampToType(*Numeric, ClampNumber(InValue));
	return Edit(EditTitle(), Flags, EPropertyChangeType::ValueSet,
				[this, Numeric, Value](int32 Index)
				{
					void* Address = GetValueAddress(Index);
					// The casts choose between the signed and unsigned overloads of
					// SetIntPropertyValue. ClampToType has already brought Value into range, which
					// matters because converting an out-of-range double to an integer is
					// undefined.
					if (Numeric->IsFloatingPoint())
						Numeric->SetFloatingPointPropertyValue(Address, Value);
					else if (Numeric->IsSigned())
						Numeric->SetIntPropertyValue(Address, int64(Value));
					else
						Numeric->SetIntPropertyValue(Address, uint64(Value));
				});
}

// A double holds integers exactly only up to 2^53, so 9007199254740993 would be stored as
// 9007199254740992 on the double path. The direct path is taken only for signed 64-bit properties
// without clamp limits, as it applies no limits itself.
FPropertyAccess::Result FPropertyHandleImpl::SetInteger(int64 InValue, EPropertyValueSetFlags::Type Flags)
{
	const FNumericProperty* Numeric = CastField<FNumericProperty>(Property);
	// 64-bit integers keep every digit; everything else goes through the clamped double path.
	if (Numeric && !Numeric->IsFloatingPoint() && Numeric->IsSigned() && Numeric->GetElementSize() == 8 &&
		!GetClampMin().IsSet() && !GetClampMax().IsSet())
	{
		return Edit(EditTitle(), Flags, EPropertyChangeType::ValueSet,
					[this, Numeric, InValue](int32 Index) { Numeric->SetIntPropertyValue(GetValueAddress(Index), InValue); });
	}
	return SetNumber(double(InValue), Flags);
}

// The unsigned counterpart of SetInteger, needed because values above the int64 maximum do not fit
// that function's parameter.
FPropertyAccess::Result FPropertyHandleImpl::SetValue(uint64 InValue, EPropertyValueSetFlags::Type Flags)
{
	const FNumericProperty* Numeric = CastField<FNumericProperty>(Property);
	if (Numeric && !Numeric->IsFloatingPoint() && !Numeric->IsSigned() && Numeric->GetElementSize() == 8 &&
		!GetClampMin().IsSet() && !GetClampMax().IsSet())
	{
		return Edit(EditTitle(), Flags, EPropertyChangeType::ValueSet,
					[this, Numeric, InValue](int32 Index) { Numeric->SetIntPropertyValue(GetValueAddress(Index), InValue); });
	}
	return SetNumber(double(InValue), Flags);
}

// Accepts name, text and string properties only. Numbers and other types written as text go
// through SetValueFromFormattedString.
FPropertyAccess::Result FPropertyHandleImpl::SetValue(const FString& InValue, EPropertyValueSetFlags::Type Flags)
{
	if (CastField<FNameProperty>(Property))
	{
		return SetValue(FName(*InValue), Flags);
	}
	if (CastField<FTextProperty>(Property))
	{
		return SetValue(FText::FromString(InValue), Flags);
	}
	if (!CastField<FStrProperty>(Property))
	{
		return FPropertyAccess::Fail;
	}
	return Edit(EditTitle(), Flags, EPropertyChangeType::ValueSet,
				[this, &InValue](int32 Index) { *static_cast<FString*>(GetValueAddress(Index)) = InValue; });
}

FPropertyAccess::Result FPropertyHandleImpl::SetValue(const FName& InValue, EPropertyValueSetFlags::Type Flags)
{
	if (!CastField<FNameProperty>(Property))
	{
		return FPropertyAccess::Fail;
	}
	return Edit(EditTitle(), Flags, EPropertyChangeType::ValueSet,
				[this, &InValue](int32 Index) { *static_cast<FName*>(GetValueAddress(Index)) = InValue; });
}

FPropertyAccess::Result FPropertyHandleImpl::SetValue(const FText& InValue, EPropertyValueSetFlags::Type Flags)
{
	if (!CastField<FTextProperty>(Property))
	{
		return FPropertyAccess::Fail;
	}
	return Edit(EditTitle(), Flags, EPropertyChangeType::ValueSet,
				[this, &InValue](int32 Index) { *static_cast<FText*>(GetValueAddress(Index)) = InValue; });
}

FPropertyAccess::Result FPropertyHandleImpl::SetValue(UObject* InValue, EPropertyValueSetFlags::Type Flags)
{
	const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Property);
	// Null clears the reference and is accepted for any class; an object of the wrong class is
	// refused before a transaction opens.
	if (!Object || (InValue && !InValue->IsA(Object->GetPropertyClass())))
	{
		return FPropertyAccess::Fail;
	}
	return Edit(EditTitle(), Flags, EPropertyChangeType::ValueSet,
				[this, Object, InValue](int32 Index) { Object->SetObjectPropertyValue(GetValueAddress(Index), InValue); });
}

FPropertyAccess::Result FPropertyHandleImpl::SetValueFromFormattedString(const FString& InValue,
																		 EPropertyValueSetFlags::Type Flags)
{
	// Checked here as well as in Edit, because Property and the first object's address are used
	// before Edit is reached.
	if (!IsValidHandle())
	{
		return FPropertyAccess::Fail;
	}
	// Plain numbers take the SetNumber route so that the clamp limits apply to typed text. Numeric
	// properties with an enum are left to the import below, which also understands the names of
	// enum values.
	if (CastField<FNumericProperty>(Property) && !CastField<FNumericProperty>(Property)->GetIntPropertyEnum())
	{
		double Number = 0.0;
		return ParseNumber(InValue, Number) ? SetNumber(Number, Flags) : FPropertyAccess::Fail;
	}
	// A bitfield has no address to import into, so its accepted words are matched here: True,
	// False, 1 and 0, ignoring case and surrounding spaces.
	if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property); Bool && Bool->IsBitfield())
	{
		const FString Trimmed = InValue.TrimStartAndEnd();
		if (Trimmed.Equals(TEXT("True"), ESearchCase::IgnoreCase) || Trimmed == TEXT("1"))
			return SetValue(true, Flags);
		if (Trimmed.Equals(TEXT("False"), ESearchCase::IgnoreCase) || Trimmed == TEXT("0"))
			return SetValue(false, Flags);
		return FPropertyAccess::Fail;
	}
	// Parse into a scratch value first, so that text that does not parse changes nothing and opens no transaction.
	const FPropertyCppOps& Ops = Property->GetCppOps();
	// Raw memory of the property's size and alignment, with a floor of 1 for each. It becomes a
	// value only through InitializeValue and must be ended with DestroyValue before it is freed
	// with the same alignment.
	void* Scratch = ::operator new(size_t(FMath::Max(Ops.Size, 1)), std::align_val_t(size_t(FMath::Max(Ops.Alignment, 1))));
	Property->InitializeValue(Scratch);
	// Starting from the first object's value lets text that names only some members of a struct
	// leave the others in the scratch as that object has them.
	Property->CopySingleValue(Scratch, GetValueAddress(0));
	const bool bParsed = Property->ImportText_Direct(*InValue, Scratch, nullptr, 0) != nullptr;
	FPropertyAccess::Result Result = FPropertyAccess::Fail;
	if (bParsed)
	{
		Result = Edit(EditTitle(), Flags, EPropertyChangeType::ValueSet,
					  [this, Scratch](int32 Index) { Property->CopySingleValue(GetValueAddress(Index), Scratch); });
	}
	// Destroyed only after Edit has returned, since the write lambda copies from the scratch for
	// each object.
	Property->DestroyValue(Scratch);
	::operator delete(Scratch, std::align_val_t(size_t(FMath::Max(Ops.Alignment, 1))));
	return Result;
}

FPropertyAccess::Result FPropertyHandleImpl::AccessRawData(TArray<void*>& RawData)
{
	TArray<const void*> Values;
	// The cast selects the const overload; without it this function would not reach the shared
	// implementation.
	const FPropertyAccess::Result Result = static_cast<const FPropertyHandleImpl*>(this)->AccessRawData(Values);
	RawData.Reset();
	for (const void* Value : Values)
	{
		RawData.Add(const_cast<void*>(Value));
	}
	return Result;
}

// Fills one pointer per object, in object order, with null for a bitfield bool. Writing through
// these pointers bypasses Edit, so the caller has to send the change notifications itself. The
// pointers go stale when a containing array reallocates.
FPropertyAccess::Result FPropertyHandleImpl::AccessRawData(TArray<const void*>& RawData) const
{
	RawData.Reset();
	if (!IsValidHandle())
	{
		return FPropertyAccess::Fail;
	}
	for (int32 Index = 0; Index < GetNumOuterObjects(); ++Index)
	{
		RawData.Add(GetValueAddress(Index));
	}
	return FPropertyAccess::Success;
}

int32 FPropertyHandleImpl::GetNumPerObjectValues() const
{
	return IsValidHandle() ? GetNumOuterObjects() : 0;
}

// Writes a different value to each object in one transaction, for example when restoring or
// pasting a mixed selection. The texts are matched to objects by position, so their number must be
// exact. One text that does not parse refuses the whole call.
FPropertyAccess::Result FPropertyHandleImpl::SetPerObjectValues(const TArray<FString>& InPerObjectValues,
																EPropertyValueSetFlags::Type Flags)
{
	if (!IsValidHandle() || InPerObjectValues.Num() != GetNumOuterObjects())
	{
		return FPropertyAccess::Fail;
	}
	// Every text is parsed into a scratch value of its own before anything is written.
	const FPropertyCppOps& Ops = Property->GetCppOps();
	const size_t Size = size_t(FMath::Max(Ops.Size, 1));
	const std::align_val_t Alignment = std::align_val_t(size_t(FMath::Max(Ops.Alignment, 1)));
	TArray<void*> Scratches;
	bool bParsed = true;
	for (int32 Index = 0; Index < InPerObjectValues.Num(); ++Index)
	{
		void* Scratch = ::operator new(Size, Alignment);
		Property->InitializeValue(Scratch);
		Scratches.Add(Scratch);
		// Each scratch starts from its own object's value, so partial struct text keeps that
		// object's other members.
		if (void* Current = GetValueAddress(Index))
		{
			Property->CopySingleValue(Scratch, Current);
		}
		// After the first failure the remaining texts are not parsed, but their scratch values are
		// still created, so the cleanup loop can treat all entries alike.
		bParsed = bParsed && Property->ImportText_Direct(*InPerObjectValues[Index], Scratch, nullptr, 0) != nullptr;
	}
	FPropertyAccess::Result Result = FPropertyAccess::Fail;
	if (bParsed)
	{
		Result = Edit(EditTitle(), Flags, EPropertyChangeType::ValueSet,
					  [this, &Scratches](int32 Index)
					  {
						  if (void* Target = GetValueAddress(Index))
						  {
							  Property->CopySingleValue(Target, Scratches[Index]);
						  }
					  });
	}
	for (void* Scratch : Scratches)
	{
		Property->DestroyValue(Scratch);
		::operator delete(Scratch, Alignment);
	}
	return Result;
}

// Lists only members marked editable, while GetChildHandle by name finds unmarked ones too.
// Anything that is not a struct gives an empty list.
TArray<FProperty*> FPropertyHandleImpl::GetStructChildProperties() const
{
	TArray<FProperty*> Result;
	if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
	{
		for (TFieldIterator<FProperty> It(Struct->Struct); It; ++It)
		{
			if (It->HasAnyPropertyFlags(CPF_Edit))
			{
				Result.Add(*It);
			}
		}
	}
	return Result;
}

TArray<TSharedRef<FPropertyHandleImpl>> FPropertyHandleImpl::GetChildHandles() const
{
	TArray<TSharedRef<FPropertyHandleImpl>> Result;
	const TSharedPtr<FDetailsContext> Pinned = Context.Pin();
	if (!Pinned)
	{
		return Result;
	}
	const TSharedPtr<FPropertyHandleImpl> Self = SharedThisImpl();
	if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		uint32 Num = 0;
		// Elements are offered only when every object has the same number of them. With lengths 3
		// and 5 the result is empty, since an index would not exist everywhere.
		if (GetNumElements(Num) == FPropertyAccess::Success)
		{
			for (uint32 Index = 0; Index < Num; ++Index)
			{
				Result.Add(Pinned->FindOrMakeHandle(Self, Array->Inner, int32(Index)));
			}
		}
		return Result;
	}
	for (FProperty* Child : GetStructChildProperties())
	{
		Result.Add(Pinned->FindOrMakeHandle(Self, Child));
	}
	return Result;
}

FPropertyAccess::Result FPropertyHandleImpl::GetNumChildren(uint32& OutNumChildren) const
{
	OutNumChildren = 0;
	if (!IsValidHandle())
	{
		return FPropertyAccess::Fail;
	}
	// For arrays of differing length this passes on MultipleValues with the first object's count,
	// even though GetChildHandles then returns no children.
	if (CastField<FArrayProperty>(Property))
	{
		return GetNumElements(OutNumChildren);
	}
	OutNumChildren = uint32(GetStructChildProperties().Num());
	return FPropertyAccess::Success;
}

// The comparison is unsigned, so an index past the end yields null rather than an invalid handle.
TSharedPtr<IPropertyHandle> FPropertyHandleImpl::GetChildHandle(uint32 Index) const
{
	const TArray<TSharedRef<FPropertyHandleImpl>> Children = GetChildHandles();
	return Index < uint32(Children.Num()) ? TSharedPtr<IPropertyHandle>(Children[int32(Index)]) : TSharedPtr<IPropertyHandle>();
}

TSharedPtr<IPropertyHandle> FPropertyHandleImpl::GetChildHandle(FName ChildName, bool bRecurse) const
{
	const FStructProperty* Struct = CastField<FStructProperty>(Property);
	const TSharedPtr<FDetailsContext> Pinned = Context.Pin();
	if (!Struct || !Pinned)
	{
		return nullptr;
	}
	const TSharedPtr<FPropertyHandleImpl> Self = SharedThisImpl();
	// A direct member wins over one nested deeper. The lookup covers all properties of the struct,
	// editable or not.
	if (FProperty* Child = FindFProperty<FProperty>(Struct->Struct, ChildName))
	{
		return Pinned->FindOrMakeHandle(Self, Child);
	}
	if (bRecurse)
	{
		// Depth first through nested struct members in declaration order, returning the first
		// match. Arrays are not entered. The recursion ends because a struct cannot contain itself
		// by value.
		for (TFieldIterator<FStructProperty> It(Struct->Struct); It; ++It)
		{
			if (TSharedPtr<IPropertyHandle> Found = Pinned->FindOrMakeHandle(Self, *It)->GetChildHandle(ChildName, true))
			{
				return Found;
			}
		}
	}
	return nullptr;
}

TSharedPtr<IPropertyHandleArray> FPropertyHandleImpl::AsArray()
{
	if (!CastField<FArrayProperty>(Property))
	{
		return nullptr;
	}
	// The aliasing constructor points at the array interface but shares this handle's reference
	// count, so holding the result keeps the handle alive.
	return TSharedPtr<IPropertyHandleArray>(TSharedPtr<IPropertyHandle>(AsShared()), static_cast<IPropertyHandleArray*>(this));
}

FPropertyAccess::Result FPropertyHandleImpl::GetNumElements(uint32& OutNumItems) const
{
	OutNumItems = 0;
	const FArrayProperty* Array = CastField<FArrayProperty>(Property);
	const int32 Count = GetNumOuterObjects();
	if (!Array || Count == 0)
	{
		return FPropertyAccess::Fail;
	}
	// Stops at the first object whose length differs and leaves the first object's count in
	// OutNumItems: lengths 3 and 5 give MultipleValues with 3.
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const void* Address = GetValueAddress(Index);
		if (!Address)
		{
			return FPropertyAccess::Fail;
		}
		const uint32 Num = uint32(FScriptArrayHelper(Array, Address).Num());
		if (Index > 0 && Num != OutNumItems)
		{
			return FPropertyAccess::MultipleValues;
		}
		OutNumItems = Num;
	}
	return FPropertyAccess::Success;
}

// The index is not compared with the array's length; a handle past the end is still returned but
// does not resolve. Calling this on a property that is not an array, or after the context is gone,
// trips the check.
TSharedRef<IPropertyHandle> FPropertyHandleImpl::GetElement(int32 Index) const
{
	const FArrayProperty* Array = CastField<FArrayProperty>(Property);
	const TSharedPtr<FDetailsContext> Pinned = Context.Pin();
	check(Array && Pinned);
	const TSharedPtr<FPropertyHandleImpl> Self = SharedThisImpl();
	return Pinned->FindOrMakeHandle(Self, Array->Inner, Index);
}

// Adds two conditions to Edit: the array must not be fixed in size, and CanEdit must agree for
// every object. The whole selection is tested first, so inserting at 4 into arrays of length 5 and
// 3 changes neither.
FPropertyAccess::Result FPropertyHandleImpl::EditArray(const FText& Title, EPropertyChangeType::Type ChangeType,
													   TFunctionRef<bool(FScriptArrayHelper&)> CanEdit,
													   TFunctionRef<void(FScriptArrayHelper&)> Write)
{
	const FArrayProperty* Array = CastField<FArrayProperty>(Property);
	if (!Array || !IsValidHandle() || Property->HasAnyPropertyFlags(CPF_EditFixedSize))
	{
		return FPropertyAccess::Fail;
	}
	const int32 Count = GetNumOuterObjects();
	for (int32 Index = 0; Index < Count; ++Index)
	{
		FScriptArrayHelper Helper(Array, GetValueAddress(Index));
		if (!CanEdit(Helper))
		{
			return FPropertyAccess::Fail;
		}
	}
	return Edit(Title, EPropertyValueSetFlags::DefaultFlags, ChangeType,
				[this, Array, &Write](int32 Index)
				{
					// The helper is built anew for each object at write time, because the objects
					// have been notified since the first pass and could have replaced their array
					// memory.
					FScriptArrayHelper Helper(Array, GetValueAddress(Index));
					Write(Helper);
				});
}

FPropertyAccess::Result FPropertyHandleImpl::AddItem()
{
	return EditArray(
		LOCTEXT("AddElement", "Add Element"), EPropertyChangeType::ArrayAdd, [](FScriptArrayHelper&) { return true; },
		[](FScriptArrayHelper& Helper) { Helper.AddValue(); });
}

FPropertyAccess::Result FPropertyHandleImpl::EmptyArray()
{
	return EditArray(
		LOCTEXT("EmptyArray", "Empty Array"), EPropertyChangeType::ArrayClear, [](FScriptArrayHelper&) { return true; },
		[](FScriptArrayHelper& Helper) { Helper.EmptyValues(); });
}

FPropertyAccess::Result FPropertyHandleImpl::Insert(int32 Index)
{
	const FArrayProperty* Array = CastField<FArrayProperty>(Property);
	return EditArray(
		LOCTEXT("InsertElement", "Insert Element"), EPropertyChangeType::ArrayAdd,
		[Index](FScriptArrayHelper& Helper) { return Index >= 0 && Index <= Helper.Num(); },
		[Array, Index](FScriptArrayHelper& Helper)
		{
			// Grow by one default element, then rotate it down to Index through the element copy.
			const int32 Last = Helper.AddValue();
			const FProperty* Inner = Array->Inner;
			// Runs from the end downwards so that no element is overwritten before it is copied.
			// Inserting at 1 into A, B, C grows to four slots, copies C to 3 and B to 2, and
			// leaves the old B in slot 1.
			for (int32 At = Last; At > Index; --At)
			{
				Inner->CopySingleValue(Helper.GetRawPtr(At), Helper.GetRawPtr(At - 1));
			}
			// The slot still holds a live copy of its old element. It is destroyed before being
			// initialized, so that memory it owns, such as a string's buffer, is released.
			Inner->DestroyValue(Helper.GetRawPtr(Index));
			Inner->InitializeValue(Helper.GetRawPtr(Index));
		});
}

FPropertyAccess::Result FPropertyHandleImpl::DeleteItem(int32 Index)
{
	const FArrayProperty* Array = CastField<FArrayProperty>(Property);
	return EditArray(
		LOCTEXT("DeleteElement", "Delete Element"), EPropertyChangeType::ArrayRemove,
		[Index](FScriptArrayHelper& Helper) { return Helper.IsValidIndex(Index); },
		[Array, Index](FScriptArrayHelper& Helper)
		{
			const int32 Num = Helper.Num();
			// Moves later elements down by one, in ascending order, then drops the last slot.
			// Deleting 1 from A, B, C, D gives A, C, D, D and then A, C, D.
			for (int32 At = Index; At + 1 < Num; ++At)
			{
				Array->Inner->CopySingleValue(Helper.GetRawPtr(At), Helper.GetRawPtr(At + 1));
			}
			Helper.Resize(Num - 1);
		});
}

// An empty override means "use the property's own text", so an override cannot blank the name or
// tooltip.
TSharedRef<SWidget> FPropertyHandleImpl::CreatePropertyNameWidget(const FText& NameOverride, const FText& ToolTipOverride) const
{
	return SNew(STextBlock)
		.Text(NameOverride.IsEmpty() ? GetPropertyDisplayName() : NameOverride)
		.ToolTipText(ToolTipOverride.IsEmpty() ? GetToolTipText() : ToolTipOverride);
}

TSharedRef<SWidget> FPropertyHandleImpl::CreatePropertyValueWidget(bool) const
{
	return TW::MakePropertyValueWidget(SharedThisImpl());
}

#undef LOCTEXT_NAMESPACE
