// Small value types shared by widgets and commands, and the styles of the standard widgets.
#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Layout/Margin.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"
#include "Styling/SlateWidgetStyle.h"

// Describes the look of the standard widgets as plain data. A style is filled in field by field
// from the defaults here, then given to FSlateStyleSet::Set, which stores a copy under a name, so
// later changes to the original do not reach the stored style. A widget reads it back by name,
// with TypeName identifying the style type it expects. Brushes, margins and nested styles are held
// by value, so copying a style copies its whole tree. Colours left at UseForeground take their
// real value when FWidgetStyle::Resolve is applied to them.
enum class ECheckBoxState : uint8
{
	Unchecked,
	Checked,
	Undetermined
};

namespace ESlateCheckBoxType
{
// The namespace scopes the names of this unscoped enum, so they are written
// ESlateCheckBoxType::CheckBox and still convert implicitly to int32.
enum Type : int32
{
	// A box with a check mark.
	CheckBox,
	// A button that stays pressed while checked (radio and toggle buttons).
	ToggleButton,
};
}

// Gives a style its identity. TypeName is only declared here, so each type using the macro needs
// one definition of TypeName and one of GetDefault in a source file, or linking fails. GetTypeName
// is virtual, so it gives the name of the concrete style even through a FSlateWidgetStyle pointer.
// A new style type must use the macro too, since GetTypeName is pure in the base.
#define TW_WIDGET_STYLE_TYPE(StyleType)                                                                                        \
	static const FName TypeName;                                                                                               \
	virtual const FName GetTypeName() const override { return TypeName; }                                                      \
	static SLATECORE_API const StyleType& GetDefault();

struct SLATECORE_API FTextBlockStyle : public FSlateWidgetStyle
{
	TW_WIDGET_STYLE_TYPE(FTextBlockStyle)

	FSlateFontInfo Font = FSlateFontInfo(TEXT("Roboto"), 10.0f, TEXT("Regular"));
	FSlateColor ColorAndOpacity = FSlateColor::UseForeground();
	FVector2D ShadowOffset = FVector2D(0.0, 0.0);
	FLinearColor ShadowColorAndOpacity = FLinearColor::Black;
	// Unlike the text colour, this is a specified colour, so it stays the same blue whatever
	// foreground the widget inherits.
	FSlateColor SelectedBackgroundColor = FSlateColor(FLinearColor(0.0f, 0.3f, 0.8f, 1.0f));

	FTextBlockStyle& SetFont(const FSlateFontInfo& InFont)
	{
		Font = InFont;
		return *this;
	}
	// Takes a plain FLinearColor too, through the implicit FSlateColor constructor; that makes the
	// colour fixed and stops it following the inherited foreground. Returns this same style, so
	// calls can be chained.
	FTextBlockStyle& SetColorAndOpacity(const FSlateColor& InColor)
	{
		ColorAndOpacity = InColor;
		return *this;
	}
};

struct SLATECORE_API FButtonStyle : public FSlateWidgetStyle
{
	TW_WIDGET_STYLE_TYPE(FButtonStyle)

	FSlateBrush Normal;
	FSlateBrush Hovered;
	FSlateBrush Pressed;
	FSlateBrush Disabled;
	FSlateColor NormalForeground = FSlateColor::UseForeground();
	FSlateColor HoveredForeground = FSlateColor::UseForeground();
	FSlateColor PressedForeground = FSlateColor::UseForeground();
	FSlateColor DisabledForeground = FSlateColor::UseForeground();
	// Both paddings start equal, so going from normal to pressed changes no spacing until a style
	// sets them apart.
	FMargin NormalPadding = FMargin(0.0f);
	FMargin PressedPadding = FMargin(0.0f);
};

struct SLATECORE_API FCheckBoxStyle : public FSlateWidgetStyle
{
	TW_WIDGET_STYLE_TYPE(FCheckBoxStyle)

	ESlateCheckBoxType::Type CheckBoxType = ESlateCheckBoxType::CheckBox;
	FSlateBrush UncheckedImage;
	FSlateBrush UncheckedHoveredImage;
	FSlateBrush UncheckedPressedImage;
	FSlateBrush CheckedImage;
	FSlateBrush CheckedHoveredImage;
	FSlateBrush CheckedPressedImage;
	// The undetermined state has this single image, with no hovered or pressed variant as the
	// other two states have.
	FSlateBrush UndeterminedImage;
	FSlateBrush BackgroundImage;
	FSlateBrush BackgroundHoveredImage;
	FMargin Padding = FMargin(0.0f);
	FSlateColor ForegroundColor = FSlateColor::UseForeground();
	FSlateColor CheckedForeground = FSlateColor::UseForeground();
};

struct SLATECORE_API FEditableTextBoxStyle : public FSlateWidgetStyle
{
	TW_WIDGET_STYLE_TYPE(FEditableTextBoxStyle)

	FSlateBrush BackgroundImageNormal;
	FSlateBrush BackgroundImageHovered;
	FSlateBrush BackgroundImageFocused;
	FSlateBrush BackgroundImageReadOnly;
	// Two values mean horizontal then vertical: 4 on the left and right, 2 at the top and bottom.
	FMargin Padding = FMargin(4.0f, 2.0f);
	FTextBlockStyle TextStyle;
	FSlateColor ForegroundColor = FSlateColor::UseForeground();
	FSlateColor FocusedForegroundColor = FSlateColor::UseForeground();
};

struct SLATECORE_API FInlineEditableTextBlockStyle : public FSlateWidgetStyle
{
	TW_WIDGET_STYLE_TYPE(FInlineEditableTextBlockStyle)

	FEditableTextBoxStyle EditableTextBoxStyle;
	// Separate from EditableTextBoxStyle.TextStyle: a font set here does not change the font of
	// the nested text box style, so a matching look needs both set.
	FTextBlockStyle TextStyle;
};

struct SLATECORE_API FProgressBarStyle : public FSlateWidgetStyle
{
	TW_WIDGET_STYLE_TYPE(FProgressBarStyle)

	FSlateBrush BackgroundImage;
	FSlateBrush FillImage;
	FSlateBrush MarqueeImage;
};

struct SLATECORE_API FSliderStyle : public FSlateWidgetStyle
{
	TW_WIDGET_STYLE_TYPE(FSliderStyle)

	FSlateBrush NormalBarImage;
	FSlateBrush HoveredBarImage;
	FSlateBrush NormalThumbImage;
	FSlateBrush HoveredThumbImage;
	float BarThickness = 2.0f;
};

struct SLATECORE_API FSpinBoxStyle : public FSlateWidgetStyle
{
	TW_WIDGET_STYLE_TYPE(FSpinBoxStyle)

	FSlateBrush BackgroundBrush;
	FSlateBrush HoveredBackgroundBrush;
	FSlateBrush ActiveFillBrush;
	FSlateBrush InactiveFillBrush;
	FSlateColor ForegroundColor = FSlateColor::UseForeground();
	FMargin TextPadding = FMargin(6.0f, 3.0f);
};

struct SLATECORE_API FComboButtonStyle : public FSlateWidgetStyle
{
	TW_WIDGET_STYLE_TYPE(FComboButtonStyle)

	FButtonStyle ButtonStyle;
	FSlateBrush DownArrowImage;
	FSlateBrush MenuBorderBrush;
	FMargin MenuBorderPadding = FMargin(0.0f);
	FMargin ContentPadding = FMargin(4.0f, 2.0f);
	// Four values run left, top, right, bottom, so this puts 2 units on the left of the arrow and
	// none elsewhere.
	FMargin DownArrowPadding = FMargin(2.0f, 0.0f, 0.0f, 0.0f);
};

struct SLATECORE_API FSplitterStyle : public FSlateWidgetStyle
{
	TW_WIDGET_STYLE_TYPE(FSplitterStyle)

	FSlateBrush HandleNormalBrush;
	FSlateBrush HandleHighlightBrush;
};

struct SLATECORE_API FScrollBarStyle : public FSlateWidgetStyle
{
	TW_WIDGET_STYLE_TYPE(FScrollBarStyle)

	FSlateBrush NormalThumbImage;
	FSlateBrush HoveredThumbImage;
	float Thickness = 8.0f;
};

struct SLATECORE_API FExpandableAreaStyle : public FSlateWidgetStyle
{
	TW_WIDGET_STYLE_TYPE(FExpandableAreaStyle)

	FSlateBrush CollapsedImage;
	FSlateBrush ExpandedImage;
};

// The backgrounds of a list's rows: even and odd rows, hovered, and selected rows while the list has keyboard
// focus (Active) or not (Inactive); the drop indicators painted while a drag hovers over a row.
struct SLATECORE_API FTableRowStyle : public FSlateWidgetStyle
{
	TW_WIDGET_STYLE_TYPE(FTableRowStyle)

	FSlateBrush EvenRowBackgroundBrush;
	FSlateBrush EvenRowBackgroundHoveredBrush;
	FSlateBrush OddRowBackgroundBrush;
	FSlateBrush OddRowBackgroundHoveredBrush;
	FSlateBrush ActiveBrush;
	FSlateBrush ActiveHoveredBrush;
	FSlateBrush InactiveBrush;
	FSlateBrush InactiveHoveredBrush;
	FSlateBrush DropIndicator_Above;
	FSlateBrush DropIndicator_Onto;
	FSlateBrush DropIndicator_Below;
	FSlateColor TextColor = FSlateColor::UseForeground();
	FSlateColor SelectedTextColor = FSlateColor::UseForeground();
};

// One column header: its background, hovered background and the sort indicators.
struct SLATECORE_API FTableColumnHeaderStyle : public FSlateWidgetStyle
{
	TW_WIDGET_STYLE_TYPE(FTableColumnHeaderStyle)

	FSlateBrush SortPrimaryAscendingImage;
	FSlateBrush SortPrimaryDescendingImage;
	FSlateBrush SortSecondaryAscendingImage;
	FSlateBrush SortSecondaryDescendingImage;
	FSlateBrush NormalBrush;
	FSlateBrush HoveredBrush;
};

// The header row of a list: the column styles (the last column may differ), the splitter between columns and
// its handle size [slate units].
struct SLATECORE_API FHeaderRowStyle : public FSlateWidgetStyle
{
	TW_WIDGET_STYLE_TYPE(FHeaderRowStyle)

	FTableColumnHeaderStyle ColumnStyle;
	// An independent copy, not a fallback to ColumnStyle: a style that fills in ColumnStyle alone
	// leaves the last column with default brushes. With six brushes in each of the two column
	// styles, two in the splitter and two of its own, a header row style holds sixteen brushes.
	FTableColumnHeaderStyle LastColumnStyle;
	FSplitterStyle ColumnSplitterStyle;
	float SplitterHandleSize = 0.0f;
	FSlateBrush BackgroundBrush;
	FSlateColor ForegroundColor = FSlateColor::UseForeground();
	// Shown over a header column that has a menu.
	FSlateBrush HorizontalSeparatorBrush;
	float HorizontalSeparatorThickness = 0.0f;
};

#undef TW_WIDGET_STYLE_TYPE
