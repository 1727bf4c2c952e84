/*
 * Builds the value widget of a details panel row by testing the property's type and handing the
 * handle to the matching maker. The widgets made here poll the handle whenever the panel asks for
 * their text or state, and send edits back through its SetValue or array calls. Their lambdas hold
 * the handle weakly and pin it on each use, so a widget left on screen after its handle is gone
 * shows a fallback and drops edits. Number limits, option lists and the choice of widget are fixed
 * when the widget is made, so a change to them needs a new widget.
 */
#include "PropertyValueWidgets.h"

#include "DetailsContext.h"
#include "PropertyCustomizationHelpers.h"
#include "PropertyHandleImpl.h"
#include "Widgets/Colors/SColorBlock.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Input/SNumericEntryBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "PropertyEditor"

namespace
{
using FHandle = TSharedRef<FPropertyHandleImpl>;

// Stands in for a value when the edited objects disagree, so that one object's value is not taken
// for all of them.
FText MultipleValuesText()
{
	return LOCTEXT("MultipleValues", "Multiple Values");
}

// The short text shown after a number for its Units metadata.
FString UnitSuffix(const FString& Units)
{
	static const TPair<const TCHAR*, const TCHAR*> Table[] = {
		{TEXT("Degrees"), TEXT("\xC2\xB0")}, {TEXT("Percent"), TEXT("%")},		{TEXT("Seconds"), TEXT("s")},
		{TEXT("Milliseconds"), TEXT("ms")},	 {TEXT("Centimeters"), TEXT("cm")}, {TEXT("Meters"), TEXT("m")},
		{TEXT("Radians"), TEXT("rad")},
	};
	// Names match without regard to case, so "seconds" also gives "s".
	for (const TPair<const TCHAR*, const TCHAR*>& Entry : Table)
	{
		if (Units.Equals(Entry.Key, ESearchCase::IgnoreCase))
		{
			return Entry.Value;
		}
	}
	// A unit outside the table is shown as it was written: "Kilograms" stays "Kilograms".
	return Units;
}

// Puts the unit label to the right of the value widget, or returns the widget untouched when there
// is no unit metadata. The label is only text: the number is neither converted nor rescaled.
TSharedRef<SWidget> WithUnits(const FHandle& Handle, const TSharedRef<SWidget>& Value)
{
	if (!Handle->HasMetaData(TEXT("Units")) && !Handle->HasMetaData(TEXT("ForceUnits")))
	{
		return Value;
	}
	// ForceUnits wins when both keys are present.
	const FString Units =
		Handle->HasMetaData(TEXT("ForceUnits")) ? Handle->GetMetaData(TEXT("ForceUnits")) : Handle->GetMetaData(TEXT("Units"));
	return SNew(SHorizontalBox) + SHorizontalBox::Slot().FillWidth(1.0f)[Value] +
		   SHorizontalBox::Slot()
			   .AutoWidth()
			   .VAlign(VAlign_Center)
			   .Padding(4.0f, 0.0f, 0.0f, 0.0f)[SNew(STextBlock).Text(FText::FromString(UnitSuffix(Units)))];
}

// A metadata number as a T inside the type's range; unset when absent or not a number.
template <typename T> TOptional<T> NumericMetaAs(const FHandle& Handle, const TCHAR* Key)
{
	// The clamp runs in double, before the narrowing cast, because converting a double outside the
	// range of T is undefined. For float, a metadata value of 1e40 becomes the largest float.
	const TOptional<double> Value = Handle->GetNumericMeta(Key);
	return Value.IsSet() ? TOptional<T>(T(FMath::Clamp(Value.GetValue(), double(TNumericLimits<T>::Lowest()),
													   double(TNumericLimits<T>::Max()))))
						 : TOptional<T>();
}

// The limits, getter and setter of a number box of type T over the handle. ClampMin/ClampMax bound every value;
// UIMin/UIMax, kept inside those, give the range a drag maps onto. A drag shows its value in the box and sets the
// property once, when the mouse is released.
template <typename T> struct FNumberBoxParts
{
	// Reads the four limits once. An absent key leaves its limit unset, which leaves that side
	// open, not zero.
	explicit FNumberBoxParts(const FHandle& Handle)
		: Weak(Handle), Min(NumericMetaAs<T>(Handle, TEXT("ClampMin"))), Max(NumericMetaAs<T>(Handle, TEXT("ClampMax"))),
		  SliderMin(NumericMetaAs<T>(Handle, TEXT("UIMin"))), SliderMax(NumericMetaAs<T>(Handle, TEXT("UIMax")))
	{
		// With ClampMin 0, ClampMax 10, UIMin -5 and UIMax 20, the drag range becomes 0 to 10.
		if (SliderMin.IsSet())
			SliderMin = TW::ClampNumeric(SliderMin.GetValue(), Min, Max);
		if (SliderMax.IsSet())
			SliderMax = TW::ClampNumeric(SliderMax.GetValue(), Min, Max);
		// A reversed range collapses onto its lower end: UIMin 8 with UIMax 3 gives 8 to 8, so the
		// slider never gets a maximum below its minimum.
		if (SliderMin.IsSet() && SliderMax.IsSet() && SliderMax.GetValue() < SliderMin.GetValue())
			SliderMax = SliderMin;
	}
	// The dragged value comes first, because the property still holds the old number until the
	// drag ends. The result is unset when the handle is gone, the read fails or the objects
	// differ, and the box then has no single number to show.
	TOptional<T> Get() const
	{
		if (DraggedValue->IsSet())
			return *DraggedValue;
		T Value{};
		const TSharedPtr<FPropertyHandleImpl> Pinned = Weak.Pin();
		return Pinned && Pinned->GetValue(Value) == FPropertyAccess::Success ? TOptional<T>(Value) : TOptional<T>();
	}
	// The box can also report changes outside a drag. Those are ignored here, since a stored value
	// would hide the property from Get until the next commit; they reach the property through Set.
	void Drag(T Value) const
	{
		if (*bDragging)
			*DraggedValue = Value;
	}
	// Runs for typed values as well as for the end of a drag, and is the only place where a number
	// box writes to the property.
	void Set(T Value) const
	{
		*bDragging = false;
		// Must be emptied on commit, or Get would keep returning the dragged number. Once empty,
		// the box shows what the property really holds, even if SetValue refused or adjusted the
		// number.
		DraggedValue->Reset();
		if (const TSharedPtr<FPropertyHandleImpl> Pinned = Weak.Pin())
			Pinned->SetValue(Value);
	}
	TWeakPtr<FPropertyHandleImpl> Weak;
	TOptional<T> Min;
	TOptional<T> Max;
	TOptional<T> SliderMin;
	TOptional<T> SliderMax;
	// The drag state is shared because each lambda of the number box captures its own copy of this
	// struct. With plain members, the copy that notes the start of a drag would not be the one
	// that Drag, Get and Set look at.
	TSharedRef<bool> bDragging = MakeShared<bool>(false);
	TSharedRef<TOptional<T>> DraggedValue = MakeShared<TOptional<T>>();
};

// SNew needs a concrete widget type, so each number type has its own maker.
#define TW_NUMBER_BOX_MAKER(Name, NumberType)                                                                                    \
	TSharedRef<SWidget> Name(const FHandle& Handle)                                                                              \
	{                                                                                                                            \
		const FNumberBoxParts<NumberType> Parts(Handle);                                                                         \
		return WithUnits(Handle,                                                                                                 \
						 SNew(SNumericEntryBox<NumberType>)                                                                      \
							 .AllowSpin(true)                                                                                    \
							 .MinValue(Parts.Min)                                                                                \
							 .MaxValue(Parts.Max)                                                                                \
							 .MinSliderValue(Parts.SliderMin)                                                                    \
							 .MaxSliderValue(Parts.SliderMax)                                                                    \
							 .Value_Lambda([Parts] { return Parts.Get(); })                                                      \
							 .OnBeginSliderMovement_Lambda([Parts] { *Parts.bDragging = true; })                                 \
							 .OnValueChanged_Lambda([Parts](NumberType Value) { Parts.Drag(Value); })                            \
							 .OnValueCommitted_Lambda([Parts](NumberType Value, ETextCommit::Type) { Parts.Set(Value); }));      \
	}
TW_NUMBER_BOX_MAKER(MakeFloatBox, float)
TW_NUMBER_BOX_MAKER(MakeDoubleBox, double)
TW_NUMBER_BOX_MAKER(MakeIntegerBox, int64)
#undef TW_NUMBER_BOX_MAKER

TSharedRef<SWidget> MakeNumericWidget(const FHandle& Handle, const FNumericProperty& Numeric)
{
	if (Numeric.IsFloatingPoint())
	{
		// A four-byte property is a float; the other floating-point size is edited as double, so
		// its extra digits are not lost in the box.
		return Numeric.GetElementSize() == 4 ? MakeFloatBox(Handle) : MakeDoubleBox(Handle);
	}
	// Integer properties of every width share the int64 box. The handle's int64 overload takes the
	// number as an integer, whereas going through double would round values beyond 2^53.
	return MakeIntegerBox(Handle);
}

TSharedRef<SWidget> MakeEnumWidget(const FHandle& Handle, const UEnum& Enum)
{
	// The combo box keeps only a pointer to this array, so the array must live as long as the
	// widget. The OnGenerateWidget lambda captures Options for that purpose, although its body
	// never uses it; dropping the capture would leave the pointer dangling.
	const TSharedRef<TArray<TSharedPtr<int64>>> Options = MakeShared<TArray<TSharedPtr<int64>>>();
	TSharedPtr<int64> Current;
	int64 CurrentValue = 0;
	const bool bHasValue = Handle->GetValue(CurrentValue) == FPropertyAccess::Success;
	for (int32 Index = 0; Index < Enum.NumEnums(); ++Index)
	{
		// Hidden entries cannot be picked. A property that already holds one starts with no
		// selected option, yet its name still shows, because the button text is looked up by value
		// and not in the options.
		if (Enum.HasMetaData(TEXT("Hidden"), Index))
		{
			continue;
		}
		Options->Add(MakeShared<int64>(Enum.GetValueByIndex(Index)));
		// When two visible entries share a value, the later one becomes the selection. If the
		// objects differ, nothing is selected.
		if (bHasValue && *Options->Last() == CurrentValue)
		{
			Current = Options->Last();
		}
	}
	const TWeakPtr<FPropertyHandleImpl> Weak = Handle;
	// Captured as a raw pointer, so the enum has to outlive the widget.
	const UEnum* EnumPtr = &Enum;
	return SNew(SComboBox<TSharedPtr<int64>>)
		.OptionsSource(&Options.Get())
		.InitiallySelectedItem(Current)
		.OnGenerateWidget_Lambda(
			[Options, EnumPtr](TSharedPtr<int64> Option) -> TSharedRef<SWidget>
			{
				const int32 Index = EnumPtr->GetIndexByValue(*Option);
				return SNew(STextBlock)
					.Text(EnumPtr->GetDisplayNameTextByValue(*Option))
					.ToolTipText(EnumPtr->GetToolTipTextByIndex(Index));
			})
		.OnSelectionChanged_Lambda(
			[Weak](TSharedPtr<int64> Option, ESelectInfo::Type)
			{
				const TSharedPtr<FPropertyHandleImpl> Pinned = Weak.Pin();
				// Option is null when the selection is cleared, which must not write anything.
				if (Option && Pinned)
					Pinned->SetValue(*Option);
			})[SNew(STextBlock)
				   .Text_Lambda(
					   [Weak, EnumPtr]
					   {
						   // The button reads the property and not the combo box's selection, so a
						   // change made elsewhere shows up without rebuilding the widget.
						   int64 Value = 0;
						   const TSharedPtr<FPropertyHandleImpl> Pinned = Weak.Pin();
						   const FPropertyAccess::Result Result = Pinned ? Pinned->GetValue(Value) : FPropertyAccess::Fail;
						   return Result == FPropertyAccess::MultipleValues ? MultipleValuesText()
								  : Result == FPropertyAccess::Success		? EnumPtr->GetDisplayNameTextByValue(Value)
																			: FText::GetEmpty();
					   })];
}

// The names a GetOptions function of the edited objects' class lists; unset when there is no such function.
TOptional<TArray<FString>> CallGetOptions(const FHandle& Handle)
{
	TArray<UObject*> Objects;
	Handle->GetOuterObjects(Objects);
	if (Objects.Num() == 0)
	{
		return TOptional<TArray<FString>>();
	}
	// Only the first object is asked, and its list then serves all the edited objects.
	UFunction* Function = Objects[0]->GetClass()->FindFunctionByName(FName(*Handle->GetMetaData(TEXT("GetOptions"))));
	const FArrayProperty* Return = Function ? CastField<FArrayProperty>(Function->GetReturnProperty()) : nullptr;
	// The return value counts as a parameter, so NumParms of 1 means a function without arguments;
	// one that takes an int32 has 2 and is refused. The element type is checked because the loop
	// below reinterprets raw memory as FName or FString.
	if (!Return || Function->NumParms() != 1 ||
		!(CastField<FNameProperty>(Return->Inner) || CastField<FStrProperty>(Return->Inner)))
	{
		return TOptional<TArray<FString>>();
	}
	TArray<uint8> Parms;
	// Holds the call's parameters, here just the returned array. At least one byte is allocated so
	// that GetData has real storage to point to.
	Parms.SetNumZeroed(FMath::Max(Function->ParmsSize(), 1));
	Function->InitializeParms(Parms.GetData());
	Function->Invoke(Objects[0], Parms.GetData());
	TArray<FString> Result;
	// The helper looks straight into Parms, so the strings have to be copied out before
	// DestroyParms frees the returned array.
	FScriptArrayHelper Helper(Return, Return->ContainerPtrToValuePtr(Parms.GetData()));
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		if (CastField<FNameProperty>(Return->Inner))
			Result.Add(reinterpret_cast<const FName*>(Helper.GetRawPtr(Index))->ToString());
		else
			Result.Add(*reinterpret_cast<const FString*>(Helper.GetRawPtr(Index)));
	}
	// Pairs with InitializeParms: the byte buffer does not know that it holds an array and would
	// not release its elements.
	Function->DestroyParms(Parms.GetData());
	// An empty list is still a set result, so the caller builds a combo box without choices and
	// does not fall back to a text box.
	return Result;
}

// Offers the names as a combo box that reads and writes the property as a string, whichever of the
// name, string or text types it has.
TSharedRef<SWidget> MakeOptionsWidget(const FHandle& Handle, const TArray<FString>& Names)
{
	// Kept alive by the OnGenerateWidget capture, as in MakeEnumWidget.
	const TSharedRef<TArray<TSharedPtr<FString>>> Options = MakeShared<TArray<TSharedPtr<FString>>>();
	FString CurrentValue;
	Handle->GetValue(CurrentValue);
	TSharedPtr<FString> Current;
	for (const FString& Name : Names)
	{
		Options->Add(MakeShared<FString>(Name));
		// A current value missing from the list leaves Current null, so nothing is selected, but
		// the button still shows that value.
		if (Name == CurrentValue)
			Current = Options->Last();
	}
	const TWeakPtr<FPropertyHandleImpl> Weak = Handle;
	return SNew(SComboBox<TSharedPtr<FString>>)
		.OptionsSource(&Options.Get())
		.InitiallySelectedItem(Current)
		.OnGenerateWidget_Lambda([Options](TSharedPtr<FString> Option) -> TSharedRef<SWidget>
								 { return SNew(STextBlock).Text(FText::FromString(*Option)); })
		.OnSelectionChanged_Lambda(
			[Weak](TSharedPtr<FString> Option, ESelectInfo::Type)
			{
				const TSharedPtr<FPropertyHandleImpl> Pinned = Weak.Pin();
				if (Option && Pinned)
					Pinned->SetValue(*Option);
			})[SNew(STextBlock)
				   .Text_Lambda(
					   [Weak]
					   {
						   FString Value;
						   const TSharedPtr<FPropertyHandleImpl> Pinned = Weak.Pin();
						   const FPropertyAccess::Result Result = Pinned ? Pinned->GetValue(Value) : FPropertyAccess::Fail;
						   return Result == FPropertyAccess::MultipleValues ? MultipleValuesText() : FText::FromString(Value);
					   })];
}

// The box has text only when all objects agree. When they differ the text is empty, which lets the
// hint say so without putting those words into the editable value.
TSharedRef<SWidget> MakeTextWidget(const FHandle& Handle)
{
	const TWeakPtr<FPropertyHandleImpl> Weak = Handle;
	return SNew(SEditableTextBox)
		.Text_Lambda(
			[Weak]
			{
				FString Value;
				const TSharedPtr<FPropertyHandleImpl> Pinned = Weak.Pin();
				const FPropertyAccess::Result Result = Pinned ? Pinned->GetValue(Value) : FPropertyAccess::Fail;
				return Result == FPropertyAccess::Success ? FText::FromString(Value) : FText::GetEmpty();
			})
		.HintText_Lambda(
			[Weak]
			{
				FString Value;
				const TSharedPtr<FPropertyHandleImpl> Pinned = Weak.Pin();
				return Pinned && Pinned->GetValue(Value) == FPropertyAccess::MultipleValues ? MultipleValuesText()
																							: FText::GetEmpty();
			})
		.OnTextCommitted_Lambda(
			[Weak](const FText& Text, ETextCommit::Type Kind)
			{
				const TSharedPtr<FPropertyHandleImpl> Pinned = Weak.Pin();
				FString Current;
				if (Pinned && Kind != ETextCommit::OnCleared &&
					!(Pinned->GetValue(Current) == FPropertyAccess::Success && Current == Text.ToString()))
					Pinned->SetValue(Text.ToString());
			});
}

// Reads through GetValue and not through an address, because bitfield bools have none. Objects
// that differ give the undetermined state; a handle that is gone reads as unchecked.
TSharedRef<SWidget> MakeBoolWidget(const FHandle& Handle)
{
	const TWeakPtr<FPropertyHandleImpl> Weak = Handle;
	return SNew(SCheckBox)
		.IsChecked_Lambda(
			[Weak]
			{
				bool bValue = false;
				const TSharedPtr<FPropertyHandleImpl> Pinned = Weak.Pin();
				const FPropertyAccess::Result Result = Pinned ? Pinned->GetValue(bValue) : FPropertyAccess::Fail;
				return Result == FPropertyAccess::MultipleValues ? ECheckBoxState::Undetermined
					   : bValue									 ? ECheckBoxState::Checked
																 : ECheckBoxState::Unchecked;
			})
		.OnCheckStateChanged_Lambda(
			[Weak](ECheckBoxState State)
			{
				// One click writes the same state to every object, which also ends a mixed state.
				if (const TSharedPtr<FPropertyHandleImpl> Pinned = Weak.Pin())
					Pinned->SetValue(State == ECheckBoxState::Checked);
			});
}

TSharedRef<SWidget> MakeArrayWidget(const FHandle& Handle)
{
	const TWeakPtr<FPropertyHandleImpl> Weak = Handle;
	TSharedRef<SHorizontalBox> Box =
		SNew(SHorizontalBox) +
		SHorizontalBox::Slot().AutoWidth().VAlign(
			VAlign_Center)[SNew(STextBlock)
							   .Text_Lambda(
								   [Weak]
								   {
									   uint32 Num = 0;
									   const TSharedPtr<FPropertyHandleImpl> Pinned = Weak.Pin();
									   // Covers a handle that is gone and a failed read as well as
									   // arrays of different lengths.
									   if (!Pinned || Pinned->GetNumElements(Num) != FPropertyAccess::Success)
										   return MultipleValuesText();
									   return FText::Format(LOCTEXT("ArrayElements", "{0} Array elements"), FText::AsNumber(Num));
								   })];
	// Arrays marked EditFixedSize show only their count, as both buttons would change the number
	// of elements.
	if (!Handle->GetProperty()->HasAnyPropertyFlags(CPF_EditFixedSize))
	{
		Box->AddSlot().AutoWidth().Padding(4.0f, 0.0f, 0.0f,
										   0.0f)[SNew(SButton)
													 .Text(FText::FromString(TEXT("+")))
													 .ToolTipText(LOCTEXT("AddElementTip", "Adds Element"))
													 .OnClicked_Lambda(
														 [Weak]
														 {
															 if (const TSharedPtr<FPropertyHandleImpl> Pinned = Weak.Pin())
																 Pinned->AddItem();
															 return FReply::Handled();
														 })];
		Box->AddSlot().AutoWidth().Padding(2.0f, 0.0f, 0.0f,
										   0.0f)[SNew(SButton)
													 .Text(LOCTEXT("EmptyArrayButton", "Clear"))
													 .ToolTipText(LOCTEXT("EmptyArrayTip", "Removes All Elements"))
													 .OnClicked_Lambda(
														 [Weak]
														 {
															 if (const TSharedPtr<FPropertyHandleImpl> Pinned = Weak.Pin())
																 Pinned->EmptyArray();
															 return FReply::Handled();
														 })];
	}
	return Box;
}

// Only the two colour structs have a widget of their own, a swatch without a click handler. Other
// structs leave the value column empty, since their fields are shown through the child handles.
TSharedRef<SWidget> MakeStructWidget(const FHandle& Handle, const FStructProperty& Struct)
{
	const FName StructName = Struct.Struct->GetFName();
	if (StructName != TEXT("LinearColor") && StructName != TEXT("Color"))
	{
		return SNullWidget::NullWidget;
	}
	const TWeakPtr<FPropertyHandleImpl> Weak = Handle;
	// Decides how the lambda below casts raw memory: FLinearColor is four floats, FColor four
	// bytes. The flag must therefore match the struct's real type.
	const bool bLinear = StructName == TEXT("LinearColor");
	return SNew(SColorBlock)
		.Size(FVector2D(64.0, 16.0))
		.Color_Lambda(
			[Weak, bLinear]
			{
				const TSharedPtr<FPropertyHandleImpl> Pinned = Weak.Pin();
				// Shows the first object's colour even when others differ. The address is fetched
				// on each call because an edit can move the value; null gives a transparent
				// swatch.
				const void* Address = Pinned ? Pinned->GetValueAddress(0) : nullptr;
				if (!Address)
					return FLinearColor::Transparent;
				return bLinear ? *static_cast<const FLinearColor*>(Address) : FLinearColor(*static_cast<const FColor*>(Address));
			});
}
} // namespace

// Picks the widget for a handle. It returns the null widget and not a null pointer when there is
// no property, so callers can place the result in a slot without a check.
TSharedRef<SWidget> TW::MakePropertyValueWidget(const TSharedRef<FPropertyHandleImpl>& Handle)
{
	const FProperty* Property = Handle->GetProperty();
	if (!Property)
	{
		return SNullWidget::NullWidget;
	}
	if (CastField<FBoolProperty>(Property))
	{
		return MakeBoolWidget(Handle);
	}
	if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
	{
		return MakeEnumWidget(Handle, *Enum->GetEnum());
	}
	if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
	{
		// An integer property can carry an enum too, as a TEnumAsByte field does, so this is asked
		// before a number box is chosen.
		return Numeric->GetIntPropertyEnum() ? MakeEnumWidget(Handle, *Numeric->GetIntPropertyEnum())
											 : MakeNumericWidget(Handle, *Numeric);
	}
	if (CastField<FNameProperty>(Property) || CastField<FStrProperty>(Property) || CastField<FTextProperty>(Property))
	{
		if (Handle->HasMetaData(TEXT("GetOptions")))
		{
			// Runs the function once, while the widget is being made. An unset result, from a
			// missing or unsuitable function, falls through to the plain text box.
			if (const TOptional<TArray<FString>> Names = CallGetOptions(Handle); Names.IsSet())
			{
				return MakeOptionsWidget(Handle, Names.GetValue());
			}
		}
		return MakeTextWidget(Handle);
	}
	if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Property))
	{
		// The entry box gets the handle itself and does its own reading and writing. The base
		// class test also takes in weak and soft references, not just plain object pointers.
		return SNew(SObjectPropertyEntryBox)
			.AllowedClass(Object->GetPropertyClass())
			.PropertyHandle(TSharedPtr<IPropertyHandle>(Handle));
	}
	if (CastField<FArrayProperty>(Property))
	{
		return MakeArrayWidget(Handle);
	}
	if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
	{
		return MakeStructWidget(Handle, *Struct);
	}
	// Maps and sets show their text form.
	const TWeakPtr<FPropertyHandleImpl> Weak = Handle;
	// Types that matched no test above end here as well. The text is display only, with no way to
	// edit it.
	return SNew(STextBlock)
		.Text_Lambda(
			[Weak]
			{
				FString Value;
				const TSharedPtr<FPropertyHandleImpl> Pinned = Weak.Pin();
				const FPropertyAccess::Result Result = Pinned ? Pinned->GetValueAsFormattedString(Value) : FPropertyAccess::Fail;
				return Result == FPropertyAccess::MultipleValues ? MultipleValuesText() : FText::FromString(Value);
			});
}

#undef LOCTEXT_NAMESPACE
