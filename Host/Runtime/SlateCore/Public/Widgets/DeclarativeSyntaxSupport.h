// The declarative way widgets are made: SNew(SType, RequiredArgs...).Arg(Value)[Content] builds the widget's
// FArguments, makes the widget shared, applies the common arguments and calls Construct(Args, RequiredArgs...).
// SAssignNew(Var, SType, ...) also stores the new widget in Var (before Construct runs). A widget declares its
// arguments between SLATE_BEGIN_ARGS and SLATE_END_ARGS with the SLATE_ARGUMENT, SLATE_ATTRIBUTE, SLATE_EVENT,
// SLATE_STYLE_ARGUMENT, SLATE_DEFAULT_SLOT, SLATE_NAMED_SLOT and SLATE_SLOT_ARGUMENT macros.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Clipping.h"
#include "Layout/Visibility.h"
#include "Misc/Attribute.h"
#include "Styling/ISlateStyle.h"
#include "Widgets/IToolTip.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/SWidget.h"

#include <tuple>

// The arguments every widget takes.
struct FSlateBaseNamedArgs
{
	// The fields carry an underscore so that the setter can have the plain name: ToolTipText(...)
	// writes _ToolTipText. The argument macros below follow the same rule, and Construct reads the
	// underscored fields.
	TAttribute<FText> _ToolTipText;
	TSharedPtr<IToolTip> _ToolTip;
	// With no argument given, a widget starts visible and enabled.
	TAttribute<EVisibility> _Visibility = EVisibility::Visible;
	TAttribute<bool> _IsEnabled = true;
	EWidgetClipping _Clipping = EWidgetClipping::Inherit;
	FName _Tag;
};

// Adds the chaining setters for the common arguments. It is parameterised on the widget so that
// the setters can return the widget's own FArguments rather than this base, which lets common and
// widget-specific arguments be mixed in any order in one chain. It is instantiated while
// FArguments is still being defined, so the class body may name that type but not depend on its
// size or members.
template <typename WidgetType> struct TSlateBaseNamedArgs : public FSlateBaseNamedArgs
{
	using WidgetArgsType = typename WidgetType::FArguments;

	WidgetArgsType& ToolTipText(const TAttribute<FText>& InToolTipText)
	{
		_ToolTipText = InToolTipText;
		return Me();
	}
	// The functor is stored and run when the attribute is read, not here, so whatever it captures
	// by reference or raw pointer must live as long as the attribute is in use.
	template <typename FunctorType> WidgetArgsType& ToolTipText_Lambda(FunctorType&& InFunctor)
	{
		_ToolTipText = TAttribute<FText>::CreateLambda(Forward<FunctorType>(InFunctor));
		return Me();
	}
	WidgetArgsType& ToolTip(const TSharedPtr<IToolTip>& InToolTip)
	{
		_ToolTip = InToolTip;
		return Me();
	}
	WidgetArgsType& Visibility(const TAttribute<EVisibility>& InVisibility)
	{
		_Visibility = InVisibility;
		return Me();
	}
	template <typename FunctorType> WidgetArgsType& Visibility_Lambda(FunctorType&& InFunctor)
	{
		_Visibility = TAttribute<EVisibility>::CreateLambda(Forward<FunctorType>(InFunctor));
		return Me();
	}
	// Binds a const method as the getter. CreateSP keeps a weak reference, so the object must
	// already be owned by a shared pointer; it therefore cannot be used from that object's own
	// constructor.
	template <typename UserClass> WidgetArgsType& Visibility(UserClass* InUserObject, EVisibility (UserClass::*InMethod)() const)
	{
		_Visibility = TAttribute<EVisibility>::CreateSP(InUserObject, InMethod);
		return Me();
	}
	WidgetArgsType& IsEnabled(const TAttribute<bool>& InIsEnabled)
	{
		_IsEnabled = InIsEnabled;
		return Me();
	}
	template <typename FunctorType> WidgetArgsType& IsEnabled_Lambda(FunctorType&& InFunctor)
	{
		_IsEnabled = TAttribute<bool>::CreateLambda(Forward<FunctorType>(InFunctor));
		return Me();
	}
	// Same binding rule as the Visibility overload taking a method: the object must be
	// shared-owned, and the bound method is asked for the value at each read rather than once.
	template <typename UserClass> WidgetArgsType& IsEnabled(UserClass* InUserObject, bool (UserClass::*InMethod)() const)
	{
		_IsEnabled = TAttribute<bool>::CreateSP(InUserObject, InMethod);
		return Me();
	}
	WidgetArgsType& Clipping(EWidgetClipping InClipping)
	{
		_Clipping = InClipping;
		return Me();
	}
	WidgetArgsType& Tag(FName InTag)
	{
		_Tag = InTag;
		return Me();
	}

	// The cast is unchecked. It holds because this template is used as the base of exactly
	// WidgetType::FArguments; deriving any other struct from it would make the returned reference
	// invalid.
	WidgetArgsType& Me() { return static_cast<WidgetArgsType&>(*this); }
};

// A slot argument's widget: the null widget until content is given.
struct TAlwaysValidWidget
{
	// A TSharedRef cannot be null, so Construct can place this widget in its layout without a null
	// check even when the caller gave no content.
	TSharedRef<SWidget> Widget = SNullWidget::NullWidget;
};

// A short-lived helper returned by the named slot functions, so that .SlotName()[Content] can be
// written: the call yields this object, the brackets fill the slot, and the result is the
// declaration again for further chaining.
template <typename DeclarationType> struct TNamedSlotProperty
{
	TNamedSlotProperty(DeclarationType& InOwnerDeclaration, TAlwaysValidWidget& InSlotContent)
		: OwnerDeclaration(InOwnerDeclaration), SlotContent(InSlotContent)
	{
	}
	// Replaces any content already in the slot, so the last one given wins.
	DeclarationType& operator[](const TSharedRef<SWidget>& InChild)
	{
		SlotContent.Widget = InChild;
		return OwnerDeclaration;
	}
	// Both members are references into the FArguments being built. The helper must be used within
	// the same expression and not stored, since that FArguments is normally a temporary.
	DeclarationType& OwnerDeclaration;
	TAlwaysValidWidget& SlotContent;
};

// Ends right after the constructor's name, so the widget must supply the rest: an optional
// initialiser list and a body, as in SLATE_BEGIN_ARGS(SFoo) : _Width(10.0f) {}. Common arguments
// such as _Visibility belong to the base and can only be changed in that body, not in the list.
// The typedefs are repeated here because, in a widget that is itself a template, names from the
// dependent base would not be found. Access stays public after the macro.
#define SLATE_BEGIN_ARGS(InWidgetType)                                                                                           \
public:                                                                                                                          \
	struct FArguments : public TSlateBaseNamedArgs<InWidgetType>                                                                 \
	{                                                                                                                            \
		typedef FArguments WidgetArgsType;                                                                                       \
		typedef InWidgetType WidgetType;                                                                                         \
		FArguments()

// Closes FArguments. Members declared after it are public until the widget writes another access
// specifier.
#define SLATE_END_ARGS()                                                                                                         \
	}                                                                                                                            \
	;

// Declares the field and its setter. The field has no initialiser, so a bool, number or pointer
// must be set in the FArguments constructor, or Construct reads an indeterminate value when the
// caller omits it. A type containing a comma, such as TMap<FName, float>, would be split into two
// macro arguments and needs an alias first.
#define SLATE_ARGUMENT(ArgType, ArgName)                                                                                         \
	ArgType _##ArgName;                                                                                                          \
	WidgetArgsType& ArgName(ArgType InArg)                                                                                       \
	{                                                                                                                            \
		_##ArgName = InArg;                                                                                                      \
		return *this;                                                                                                            \
	}

// SLATE_ATTRIBUTE(float, Width) declares _Width and four ways to fill it: Width(5.0f) for a
// constant or an existing attribute, Width_Lambda for a functor, Width(Object, Method) for a
// shared-owned object, and Width_Raw for a plain pointer. The raw form does not track the object's
// lifetime, so the object must outlive the attribute. They all write the same field, so the last
// call wins.
#define SLATE_ATTRIBUTE(AttrType, AttrName)                                                                                      \
	TAttribute<AttrType> _##AttrName;                                                                                            \
	WidgetArgsType& AttrName(const TAttribute<AttrType>& InAttribute)                                                            \
	{                                                                                                                            \
		_##AttrName = InAttribute;                                                                                               \
		return *this;                                                                                                            \
	}                                                                                                                            \
	template <typename FunctorType> WidgetArgsType& AttrName##_Lambda(FunctorType&& InFunctor)                                   \
	{                                                                                                                            \
		_##AttrName = TAttribute<AttrType>::CreateLambda(Forward<FunctorType>(InFunctor));                                       \
		return *this;                                                                                                            \
	}                                                                                                                            \
	template <typename UserClass> WidgetArgsType& AttrName(UserClass* InUserObject, AttrType (UserClass::*InMethod)() const)     \
	{                                                                                                                            \
		_##AttrName = TAttribute<AttrType>::CreateSP(InUserObject, InMethod);                                                    \
		return *this;                                                                                                            \
	}                                                                                                                            \
	template <typename UserClass>                                                                                                \
	WidgetArgsType& AttrName##_Raw(UserClass* InUserObject, AttrType (UserClass::*InMethod)() const)                             \
	{                                                                                                                            \
		_##AttrName = TAttribute<AttrType>::Create(TAttribute<AttrType>::FGetter::CreateRaw(InUserObject, InMethod));            \
		return *this;                                                                                                            \
	}

// Stores a delegate, given ready-made or built from a method or functor. Vars are copied when the
// event is bound and passed after the delegate's own parameters: .OnPicked(this, &SFoo::Pick, 3)
// on a delegate without parameters calls Pick(3) when it fires. The method form needs a
// shared-owned object, while _Raw needs one that outlives the delegate. Unlike SLATE_ATTRIBUTE,
// the method type is free, so non-const methods can be bound.
#define SLATE_EVENT(DelegateName, EventName)                                                                                     \
	DelegateName _##EventName;                                                                                                   \
	WidgetArgsType& EventName(const DelegateName& InDelegate)                                                                    \
	{                                                                                                                            \
		_##EventName = InDelegate;                                                                                               \
		return *this;                                                                                                            \
	}                                                                                                                            \
	template <typename UserClass, typename MethodType, typename... VarTypes>                                                     \
	WidgetArgsType& EventName(UserClass* InUserObject, MethodType InMethod, VarTypes... Vars)                                    \
	{                                                                                                                            \
		_##EventName = DelegateName::CreateSP(InUserObject, InMethod, Vars...);                                                  \
		return *this;                                                                                                            \
	}                                                                                                                            \
	template <typename UserClass, typename MethodType, typename... VarTypes>                                                     \
	WidgetArgsType& EventName##_Raw(UserClass* InUserObject, MethodType InMethod, VarTypes... Vars)                              \
	{                                                                                                                            \
		_##EventName = DelegateName::CreateRaw(InUserObject, InMethod, Vars...);                                                 \
		return *this;                                                                                                            \
	}                                                                                                                            \
	template <typename FunctorType> WidgetArgsType& EventName##_Lambda(FunctorType&& InFunctor)                                  \
	{                                                                                                                            \
		_##EventName = DelegateName::CreateLambda(Forward<FunctorType>(InFunctor));                                              \
		return *this;                                                                                                            \
	}

// A style of the widget's style type: given as a pointer, or as a style set and the name of the style in it.
#define SLATE_STYLE_ARGUMENT(ArgType, ArgName)                                                                                   \
	const ArgType* _##ArgName;                                                                                                   \
	WidgetArgsType& ArgName(const ArgType* InArg)                                                                                \
	{                                                                                                                            \
		_##ArgName = InArg;                                                                                                      \
		return *this;                                                                                                            \
	}                                                                                                                            \
	WidgetArgsType& ArgName(const ISlateStyle& InSlateStyle, const FName& StyleName)                                             \
	{                                                                                                                            \
		_##ArgName = &InSlateStyle.GetWidgetStyle<ArgType>(StyleName);                                                           \
		return *this;                                                                                                            \
	}

// DeclarationType must be FArguments, since *this is handed over as the declaration to return to.
// The function fills nothing by itself: without the brackets after it, the slot keeps the null
// widget.
#define SLATE_NAMED_SLOT(DeclarationType, SlotName)                                                                              \
	TNamedSlotProperty<DeclarationType> SlotName()                                                                               \
	{                                                                                                                            \
		return TNamedSlotProperty<DeclarationType>(*this, _##SlotName);                                                          \
	}                                                                                                                            \
	TAlwaysValidWidget _##SlotName;

// Adds brackets directly on the arguments, so SNew(SFoo)[Content] and
// SNew(SFoo).SlotName()[Content] fill the same slot. A widget can have one default slot at most,
// because a second would declare the same operator[] again and not compile.
#define SLATE_DEFAULT_SLOT(DeclarationType, SlotName)                                                                            \
	SLATE_NAMED_SLOT(DeclarationType, SlotName)                                                                                  \
	DeclarationType& operator[](const TSharedRef<SWidget>& InChild)                                                              \
	{                                                                                                                            \
		_##SlotName.Widget = InChild;                                                                                            \
		return *this;                                                                                                            \
	}

// Slots given with "+ SPanel::Slot()": the panel's Construct takes ownership of them.
#define SLATE_SLOT_ARGUMENT(SlotType, SlotName)                                                                                  \
	TArray<SlotType*> _##SlotName;                                                                                               \
	WidgetArgsType& operator+(SlotType& InSlot)                                                                                  \
	{                                                                                                                            \
		_##SlotName.Add(&InSlot);                                                                                                \
		return *this;                                                                                                            \
	}

// The widget under construction and the required arguments for its Construct.
template <typename WidgetType, typename... RequiredArgTypes> class TDecl
{
public:
	// The widget is default-constructed here, so its type needs an accessible constructor without
	// arguments; the real set-up waits for Construct. Required arguments are kept as decayed
	// copies: an lvalue is copied and an rvalue moved.
	TDecl(const ANSICHAR* InType, const ANSICHAR* InFile, int32 OnLine, RequiredArgTypes&&... InRequiredArgs)
		: Widget(MakeShared<WidgetType>()), RequiredArgs(Forward<RequiredArgTypes>(InRequiredArgs)...)
	{
		// Set before Construct runs, so the type name and the place of creation are already
		// recorded if something goes wrong inside it.
		Widget->SetDebugInfo(InType, InFile, OnLine);
	}

	// Hands out the widget while it is not yet constructed, so that its Construct, or code called
	// from there, can already reach it through the caller's variable. It returns this same object
	// as an rvalue because <<= accepts only rvalues.
	template <typename ExposeAsWidgetType> TDecl&& Expose(TSharedPtr<ExposeAsWidgetType>& OutVarToInit) &&
	{
		OutVarToInit = Widget;
		return MoveTemp(*this);
	}
	// A TSharedRef has no empty state, so the caller's variable must already refer to some widget,
	// which this replaces.
	template <typename ExposeAsWidgetType> TDecl&& Expose(TSharedRef<ExposeAsWidgetType>& OutVarToInit) &&
	{
		OutVarToInit = Widget;
		return MoveTemp(*this);
	}
	// A weak pointer does not keep the widget alive: the caller must also hold the reference
	// returned by the whole expression, or the variable expires at the end of the statement.
	template <typename ExposeAsWidgetType> TDecl&& Expose(TWeakPtr<ExposeAsWidgetType>& OutVarToInit) &&
	{
		OutVarToInit = Widget;
		return MoveTemp(*this);
	}

	// The last step, which turns the declaration into a finished widget. InArgs is normally a
	// temporary that dies at the end of the full expression, so Construct must copy what it needs
	// and not keep pointers into it.
	TSharedRef<WidgetType> operator<<=(const typename WidgetType::FArguments& InArgs) &&
	{
		// Common arguments go first, so Construct starts from the caller's visibility, enabled
		// state and the like, and whatever it sets itself comes later and prevails.
		Widget->SWidgetConstruct(InArgs);
		// Unpacks the tuple into separate parameters: SNew(SFoo, 3, Name) ends as
		// Construct(InArgs, 3, Name), and with no required arguments as Construct(InArgs). The
		// elements are passed as lvalues of the stored copies, so a Construct parameter cannot be
		// an rvalue reference, and writing through a non-const reference changes the copy, not the
		// caller's variable.
		std::apply([this, &InArgs](auto&&... Args) { Widget->Construct(InArgs, Args...); }, RequiredArgs);
		return Widget;
	}

private:
	// Until Expose or <<= copies it, this is the reference that keeps the new widget alive. It is
	// declared before RequiredArgs and so is initialised first.
	TSharedRef<WidgetType> Widget;
	// Decaying drops references and turns arrays into pointers, so a string literal is kept as a
	// pointer to its characters.
	std::tuple<std::decay_t<RequiredArgTypes>...> RequiredArgs;
};

// Exists so that the types of the required arguments are deduced; the macros can name the widget
// type but not those. For an lvalue the deduced type is a reference, which is how the constructor
// tells copying from moving.
template <typename WidgetType, typename... RequiredArgTypes>
TDecl<WidgetType, RequiredArgTypes...> MakeTDecl(const ANSICHAR* InType, const ANSICHAR* InFile, int32 OnLine,
												 RequiredArgTypes&&... InRequiredArgs)
{
	return TDecl<WidgetType, RequiredArgTypes...>(InType, InFile, OnLine, Forward<RequiredArgTypes>(InRequiredArgs)...);
}

// The macro ends in FArguments(), so what the caller writes next, such as .Arg(Value)[Content],
// binds to the arguments, because <<= has lower precedence than calls and brackets. In a compound
// assignment the right side is evaluated first, so child widgets in the content are fully
// constructed before this widget is even created. The ## drops the comma when there are no
// required arguments.
#define SNew(WidgetType, ...)                                                                                                    \
	MakeTDecl<WidgetType>(#WidgetType, __FILE__, __LINE__, ##__VA_ARGS__) <<= typename WidgetType::FArguments()

// ExposeAs is assigned after the argument chain has been evaluated but before Construct. An
// argument that reads the variable directly therefore still sees its old value; a lambda that
// reads it later, through a captured owner or reference, sees the new widget.
#define SAssignNew(ExposeAs, WidgetType, ...)                                                                                    \
	MakeTDecl<WidgetType>(#WidgetType, __FILE__, __LINE__, ##__VA_ARGS__).Expose(ExposeAs) <<= typename WidgetType::FArguments()
