/*
 * Defines the type name and the shared default instance of each widget style struct through one
 * macro. The names are built during static initialisation, while each default is built on the
 * first call to its GetDefault.
 */
#include "Styling/SlateTypes.h"

// The # operator turns the type into text, so FButtonStyle gets the name "FButtonStyle"; renaming
// a struct renames its key too.
#define TW_DEFINE_WIDGET_STYLE(StyleType)                                                                                      \
	const FName StyleType::TypeName(TEXT(#StyleType));                                                                         \
	const StyleType& StyleType::GetDefault()                                                                                   \
	{                                                                                                                          \
		static StyleType Default;                                                                                              \
		return Default;                                                                                                        \
	}

// A style struct that declares these two members needs one line here, or uses of them fail to
// link.
TW_DEFINE_WIDGET_STYLE(FTextBlockStyle)
TW_DEFINE_WIDGET_STYLE(FButtonStyle)
TW_DEFINE_WIDGET_STYLE(FCheckBoxStyle)
TW_DEFINE_WIDGET_STYLE(FEditableTextBoxStyle)
TW_DEFINE_WIDGET_STYLE(FInlineEditableTextBlockStyle)
TW_DEFINE_WIDGET_STYLE(FProgressBarStyle)
TW_DEFINE_WIDGET_STYLE(FSliderStyle)
TW_DEFINE_WIDGET_STYLE(FSpinBoxStyle)
TW_DEFINE_WIDGET_STYLE(FComboButtonStyle)
TW_DEFINE_WIDGET_STYLE(FSplitterStyle)
TW_DEFINE_WIDGET_STYLE(FScrollBarStyle)
TW_DEFINE_WIDGET_STYLE(FExpandableAreaStyle)
TW_DEFINE_WIDGET_STYLE(FTableRowStyle)
TW_DEFINE_WIDGET_STYLE(FTableColumnHeaderStyle)
TW_DEFINE_WIDGET_STYLE(FHeaderRowStyle)
