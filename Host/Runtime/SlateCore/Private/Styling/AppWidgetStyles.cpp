/*
 * Builds the widget looks of a dark theme and stores them in a style set under fixed names. The
 * colour constants feed small builders for brushes, icons, buttons and check boxes;
 * FillAppWidgetStyles then combines their results into style structs and adds each one after its
 * fields are filled. Order matters inside that function, because later styles reuse earlier ones:
 * the text box takes the normal text style, and the inline editor takes the finished text box.
 */
#include "AppStyleTable.h"

#include "Brushes/SlateColorBrush.h"
#include "Brushes/SlateImageBrush.h"
#include "Brushes/SlateNoResource.h"
#include "Brushes/SlateRoundedBoxBrush.h"
#include "Misc/Paths.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateTypes.h"

namespace
{
// The editor's dark theme, in linear colour.
const FLinearColor Panel(0.0242f, 0.0242f, 0.0242f, 1.0f);
// Linear values look darker than they draw: 0.0091 comes out near 24 of 255 once encoded as sRGB.
const FLinearColor Input(0.0091f, 0.0091f, 0.0091f, 1.0f);
const FLinearColor Dropdown(0.0595f, 0.0595f, 0.0595f, 1.0f);
// Hover is brighter than Dropdown and Pressed is darker, so a button lightens under the pointer
// and darkens while held.
const FLinearColor Hover(0.0953f, 0.0953f, 0.0953f, 1.0f);
const FLinearColor Pressed(0.0152f, 0.0152f, 0.0152f, 1.0f);
const FLinearColor Primary(0.0f, 0.2f, 0.65f, 1.0f);
const FLinearColor Foreground(0.75f, 0.75f, 0.75f, 1.0f);
const FLinearColor ForegroundHover(1.0f, 1.0f, 1.0f, 1.0f);
const FLinearColor Outline(0.0844f, 0.0844f, 0.0844f, 1.0f);

// Returning FSlateBrush by value keeps just the base part of the rounded box brush, so the look
// must live entirely in base fields. The default zero Size gives the brush no natural size of its
// own, which suits frames that stretch around content.
FSlateBrush Rounded(const FLinearColor& Color, float Radius, const FLinearColor& OutlineColor = FLinearColor::Transparent,
					float OutlineWidth = 0.0f, const FVector2D& Size = FVector2D(0.0, 0.0))
{
	return FSlateRoundedBoxBrush(Color, Radius, OutlineColor, OutlineWidth, Size);
}

// The path is relative to the engine content directory, and one Size serves as both width and
// height. The default white tint leaves the image's own colours unchanged, since tints multiply.
FSlateBrush Icon(const TCHAR* RelativePath, float Size, const FLinearColor& Tint = FLinearColor::White)
{
	return FSlateVectorImageBrush(FPaths::EngineContentDir() / RelativePath, FVector2D(Size, Size), Tint);
}

FButtonStyle MakeButton(const FLinearColor& Normal, const FLinearColor& Hovered, const FLinearColor& Down)
{
	FButtonStyle Style;
	Style.Normal = Rounded(Normal, 4.0f, Outline, 1.0f);
	Style.Hovered = Rounded(Hovered, 4.0f, Outline, 1.0f);
	Style.Pressed = Rounded(Down, 4.0f, Outline, 1.0f);
	// A disabled button keeps the normal fill and outline; the dimmer DisabledForeground is what
	// sets it apart.
	Style.Disabled = Rounded(Normal, 4.0f, Outline, 1.0f);
	Style.NormalForeground = Foreground;
	Style.HoveredForeground = ForegroundHover;
	Style.PressedForeground = ForegroundHover;
	Style.DisabledForeground = FLinearColor(0.3f, 0.3f, 0.3f, 1.0f);
	Style.NormalPadding = FMargin(8.0f, 2.0f);
	// The vertical padding adds up to 4 in both states, 2 + 2 normally and 3 + 1 here, so pressing
	// moves the content down one unit without resizing the button.
	Style.PressedPadding = FMargin(8.0f, 3.0f, 8.0f, 1.0f);
	return Style;
}

FCheckBoxStyle MakeCheckBox()
{
	FCheckBoxStyle Style;
	Style.CheckBoxType = ESlateCheckBoxType::CheckBox;
	// The box is its own 16-unit background brush; the tick or dash is a separate image of the
	// same size, so the two line up.
	Style.BackgroundImage = Rounded(Input, 2.0f, Outline, 1.0f, FVector2D(16.0, 16.0));
	Style.BackgroundHoveredImage = Rounded(Input, 2.0f, Hover, 1.0f, FVector2D(16.0, 16.0));
	// Transparent but still 16 units in size, so the unchecked state has the same image size as
	// the checked one.
	Style.UncheckedImage = FSlateRoundedBoxBrush(FLinearColor::Transparent, 2.0f, FVector2D(16.0, 16.0));
	Style.UncheckedHoveredImage = Style.UncheckedImage;
	Style.UncheckedPressedImage = Style.UncheckedImage;
	Style.CheckedImage = Icon(TEXT("Slate/Starship/Common/check.svg"), 16.0f);
	// These are copies of the brush, so CheckedImage has to be assigned first, and a later change
	// to it does not reach them.
	Style.CheckedHoveredImage = Style.CheckedImage;
	Style.CheckedPressedImage = Style.CheckedImage;
	Style.UndeterminedImage = Icon(TEXT("Slate/Starship/CoreWidgets/CheckBox/indeterminate.svg"), 16.0f);
	Style.ForegroundColor = Foreground;
	Style.CheckedForeground = ForegroundHover;
	return Style;
}

// A toggle shows its state by filling its whole area instead of drawing a box with a mark. The
// hover and pressed fills apply while it is unchecked; once checked, it keeps one fill whatever
// the pointer does.
FCheckBoxStyle MakeToggle(const FLinearColor& Unchecked, const FLinearColor& Checked)
{
	FCheckBoxStyle Style;
	Style.CheckBoxType = ESlateCheckBoxType::ToggleButton;
	Style.UncheckedImage = Rounded(Unchecked, 4.0f);
	Style.UncheckedHoveredImage = Rounded(Hover, 4.0f);
	Style.UncheckedPressedImage = Rounded(Pressed, 4.0f);
	Style.CheckedImage = Rounded(Checked, 4.0f);
	Style.CheckedHoveredImage = Rounded(Checked, 4.0f);
	Style.CheckedPressedImage = Rounded(Checked, 4.0f);
	Style.UndeterminedImage = Rounded(Unchecked, 4.0f);
	Style.Padding = FMargin(4.0f, 2.0f);
	Style.ForegroundColor = Foreground;
	Style.CheckedForeground = ForegroundHover;
	return Style;
}
} // namespace

void TW::FillAppWidgetStyles(FSlateStyleSet& Style)
{
	FTextBlockStyle NormalText;
	// UseForeground leaves the colour to the surrounding widget, which lets a button's normal,
	// hovered and disabled foregrounds reach its label.
	NormalText.SetFont(FSlateFontInfo(TEXT("Roboto"), 10.0f, TEXT("Regular"))).SetColorAndOpacity(FSlateColor::UseForeground());
	Style.Set("NormalText", NormalText);
	Style.Set("ButtonText", NormalText);

	Style.Set("Button", MakeButton(Dropdown, Hover, Pressed));
	// The combo button's frame as SComboButton lays it out: the button, the arrow after a 4-unit gap.
	FComboButtonStyle Combo;
	Combo.ButtonStyle = MakeButton(Dropdown, Hover, Pressed);
	Combo.DownArrowImage = Icon(TEXT("Slate/Starship/Common/chevron-down.svg"), 16.0f);
	Combo.DownArrowPadding = FMargin(4.0f, 0.0f, 0.0f, 0.0f);
	Style.Set("ComboButton", Combo);
	// The hover and pressed fills are a lighter and a darker blue than Primary, because the shared
	// grey ones would lose the accent.
	Style.Set("PrimaryButton", MakeButton(Primary, FLinearColor(0.0f, 0.27f, 0.8f, 1.0f), FLinearColor(0.0f, 0.15f, 0.5f, 1.0f)));
	FButtonStyle Simple = MakeButton(FLinearColor::Transparent, Hover, Pressed);
	// MakeButton gives even a transparent fill a one-unit outline, so the normal brush is replaced
	// to leave the resting button without a frame.
	Simple.Normal = FSlateNoResource();
	Style.Set("SimpleButton", Simple);

	Style.Set("Checkbox", MakeCheckBox());
	Style.Set("TransparentCheckBox", MakeToggle(FLinearColor::Transparent, FLinearColor::Transparent));
	Style.Set("ToggleButtonCheckbox", MakeToggle(Dropdown, Primary));
	FCheckBoxStyle Radio = MakeCheckBox();
	Radio.BackgroundImage = FSlateRoundedBoxBrush(Input);
	// This constructor call passes no size, so the 16-unit size is set afterwards to match the
	// radio images.
	Radio.BackgroundImage.ImageSize = FVector2D(16.0, 16.0);
	Radio.CheckedImage = Icon(TEXT("Slate/Starship/CoreWidgets/CheckBox/radio-on.svg"), 16.0f);
	// MakeCheckBox stored separate copies of the tick for these states, so replacing CheckedImage
	// alone would bring the tick back on hover or press.
	Radio.CheckedHoveredImage = Radio.CheckedImage;
	Radio.CheckedPressedImage = Radio.CheckedImage;
	Radio.UncheckedImage = Icon(TEXT("Slate/Starship/CoreWidgets/CheckBox/radio-off.svg"), 16.0f);
	Radio.UncheckedHoveredImage = Radio.UncheckedImage;
	Radio.UncheckedPressedImage = Radio.UncheckedImage;
	Style.Set("RadioButton", Radio);

	FEditableTextBoxStyle TextBox;
	// The fill stays the same while the outline goes from grey to lighter grey to blue for normal,
	// hovered and focused; read-only takes the Panel fill instead.
	TextBox.BackgroundImageNormal = Rounded(Input, 4.0f, Outline, 1.0f);
	TextBox.BackgroundImageHovered = Rounded(Input, 4.0f, Hover, 1.0f);
	TextBox.BackgroundImageFocused = Rounded(Input, 4.0f, Primary, 1.0f);
	TextBox.BackgroundImageReadOnly = Rounded(Panel, 4.0f, Outline, 1.0f);
	TextBox.TextStyle = NormalText;
	TextBox.ForegroundColor = Foreground;
	TextBox.FocusedForegroundColor = ForegroundHover;
	TextBox.Padding = FMargin(6.0f, 3.0f);
	Style.Set("NormalEditableTextBox", TextBox);
	FInlineEditableTextBlockStyle Inline;
	// Copies the text box as it stands, so this must come after its last field is set.
	Inline.EditableTextBoxStyle = TextBox;
	Inline.TextStyle = NormalText;
	Style.Set("InlineEditableTextBlockStyle", Inline);

	FProgressBarStyle Progress;
	// A radius of 2 on a 4-unit brush is half its size, which gives the bar fully rounded ends.
	Progress.BackgroundImage = FSlateRoundedBoxBrush(Input, 2.0f, FVector2D(4.0, 4.0));
	Progress.FillImage = FSlateRoundedBoxBrush(Primary, 2.0f, FVector2D(4.0, 4.0));
	Progress.MarqueeImage = FSlateRoundedBoxBrush(Primary, 2.0f, FVector2D(4.0, 4.0));
	Style.Set("ProgressBar", Progress);

	FSpinBoxStyle Spin;
	Spin.BackgroundBrush = Rounded(Input, 4.0f, Outline, 1.0f);
	Spin.HoveredBackgroundBrush = Rounded(Input, 4.0f, Hover, 1.0f);
	Spin.ActiveFillBrush = Rounded(Hover, 4.0f);
	Spin.InactiveFillBrush = Rounded(Dropdown, 4.0f);
	Spin.ForegroundColor = Foreground;
	Style.Set("SpinBox", Spin);

	FScrollBarStyle ScrollBar;
	ScrollBar.NormalThumbImage = FSlateColorBrush(FLinearColor(0.3f, 0.3f, 0.3f, 1.0f));
	ScrollBar.HoveredThumbImage = FSlateColorBrush(FLinearColor(0.45f, 0.45f, 0.45f, 1.0f));
	ScrollBar.Thickness = 8.0f;
	Style.Set("ScrollBar", ScrollBar);

	FTableRowStyle Row;
	Row.EvenRowBackgroundBrush = FSlateColorBrush(Panel);
	// Slightly brighter than Panel, 0.0284 against 0.0242, for a faint stripe between rows.
	Row.OddRowBackgroundBrush = FSlateColorBrush(FLinearColor(0.0284f, 0.0284f, 0.0284f, 1.0f));
	Row.EvenRowBackgroundHoveredBrush = FSlateColorBrush(Hover);
	Row.OddRowBackgroundHoveredBrush = FSlateColorBrush(Hover);
	Row.ActiveBrush = FSlateColorBrush(Primary);
	Row.ActiveHoveredBrush = FSlateColorBrush(FLinearColor(0.0f, 0.27f, 0.8f, 1.0f));
	// Grey selection for a list without focus, against the blue of the active brushes.
	Row.InactiveBrush = FSlateColorBrush(FLinearColor(0.13f, 0.13f, 0.13f, 1.0f));
	Row.InactiveHoveredBrush = FSlateColorBrush(FLinearColor(0.16f, 0.16f, 0.16f, 1.0f));
	Row.DropIndicator_Above = FSlateColorBrush(Primary);
	// Dropping onto a row outlines it and leaves the row readable, while above and below use a
	// solid brush.
	Row.DropIndicator_Onto = FSlateRoundedBoxBrush(FLinearColor::Transparent, 2.0f, Primary, 1.0f);
	Row.DropIndicator_Below = FSlateColorBrush(Primary);
	Row.TextColor = Foreground;
	Row.SelectedTextColor = ForegroundHover;
	Style.Set("TableView.Row", Row);

	FTableColumnHeaderStyle Column;
	Column.NormalBrush = FSlateColorBrush(Dropdown);
	Column.HoveredBrush = FSlateColorBrush(Hover);
	Column.SortPrimaryAscendingImage = Icon(TEXT("Slate/Starship/Common/SortUp.svg"), 8.0f);
	Column.SortPrimaryDescendingImage = Icon(TEXT("Slate/Starship/Common/SortDown.svg"), 8.0f);
	// The secondary sort arrows reuse the primary images at half brightness, so the main sort
	// column stands out.
	Column.SortSecondaryAscendingImage =
		Icon(TEXT("Slate/Starship/Common/SortUp.svg"), 8.0f, FLinearColor(0.5f, 0.5f, 0.5f, 1.0f));
	Column.SortSecondaryDescendingImage =
		Icon(TEXT("Slate/Starship/Common/SortDown.svg"), 8.0f, FLinearColor(0.5f, 0.5f, 0.5f, 1.0f));
	FHeaderRowStyle Header;
	Header.ColumnStyle = Column;
	Header.LastColumnStyle = Column;
	Header.ColumnSplitterStyle.HandleNormalBrush = FSlateColorBrush(Panel);
	Header.ColumnSplitterStyle.HandleHighlightBrush = FSlateColorBrush(Hover);
	Header.SplitterHandleSize = 1.0f;
	Header.BackgroundBrush = FSlateColorBrush(Dropdown);
	Header.ForegroundColor = Foreground;
	Style.Set("TableView.Header", Header);
}
