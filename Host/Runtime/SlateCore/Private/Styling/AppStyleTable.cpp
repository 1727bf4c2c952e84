/*
 * Fills a style set with the application's default brushes, margins, fonts and colours. The values
 * stand in constant tables, one for each kind, and FillAppStyle walks the tables and stores each
 * row under its key; two rounded boxes are added directly in the function. A new value of an
 * existing kind needs only a row, while a new kind needs a row type, a table and a loop. The keys
 * are what other code asks for, so renaming one also means changing its users.
 */
#include "AppStyleTable.h"

#include "Brushes/SlateColorBrush.h"
#include "Brushes/SlateImageBrush.h"
#include "Brushes/SlateRoundedBoxBrush.h"
#include "Misc/Paths.h"
#include "Styling/SlateStyle.h"

namespace
{
// Selects which of two directories under the engine's content directory holds an icon;
// FillAppStyle turns the value into the path.
enum class EIconFolder : uint8
{
	Core,	// Slate/Starship/
	Editor, // Editor/Slate/Starship/
};

// Describes one SVG brush. Several rows may use the same file under different keys or tints, as
// Icons.Warning and Icons.WarningWithColor do.
struct FIconRow
{
	const TCHAR* Key;
	EIconFolder Folder;
	const TCHAR* Icon; // inside the folder, without ".svg"
	float Size;		   // [slate units] width and height
	FLinearColor Tint;
};

// These colours are linear, not sRGB: the 0.0242 of PanelColor is about 0.169 once encoded, or 43
// of 255. The tables below use the constants, so they have to stay above them.
const FLinearColor White(1.0f, 1.0f, 1.0f, 1.0f);
const FLinearColor WarningYellow(0.847f, 0.552f, 0.0f, 1.0f);
const FLinearColor ErrorRed(0.73f, 0.0f, 0.0f, 1.0f);
const FLinearColor SuccessGreen(0.1f, 0.6f, 0.1f, 1.0f);
const FLinearColor InfoBlue(0.0f, 0.35f, 0.8f, 1.0f);
// The engine's foreground grey of arrows that are not hovered.
const FLinearColor ArrowGrey(0.46f, 0.46f, 0.46f, 1.0f);
// The engine's panel colour.
const FLinearColor PanelColor(0.0242f, 0.0242f, 0.0242f, 1.0f);

// Icon names must match the files in upper and lower case, because Linux paths tell them apart:
// Common/Delete beside Common/check. White is the neutral tint; the arrows have a grey row and a
// white row for the hovered state.
const FIconRow IconRows[] = {
	{TEXT("Icons.Visible"), EIconFolder::Core, TEXT("Common/visible"), 16.0f, White},
	{TEXT("Icons.Hidden"), EIconFolder::Core, TEXT("Common/hidden"), 16.0f, White},
	{TEXT("Icons.Lock"), EIconFolder::Core, TEXT("Common/lock"), 16.0f, White},
	{TEXT("Icons.Unlock"), EIconFolder::Core, TEXT("Common/lock-unlocked"), 16.0f, White},
	{TEXT("Icons.Refresh"), EIconFolder::Core, TEXT("Common/Update"), 16.0f, White},
	{TEXT("Icons.Plus"), EIconFolder::Core, TEXT("Common/plus"), 16.0f, White},
	{TEXT("Icons.PlusCircle"), EIconFolder::Core, TEXT("Common/plus-circle"), 16.0f, White},
	{TEXT("Icons.MinusCircle"), EIconFolder::Core, TEXT("Common/minus-circle"), 16.0f, White},
	{TEXT("Icons.Delete"), EIconFolder::Core, TEXT("Common/Delete"), 16.0f, White},
	{TEXT("Icons.X"), EIconFolder::Core, TEXT("Common/close"), 16.0f, White},
	{TEXT("Icons.Check"), EIconFolder::Core, TEXT("Common/check"), 16.0f, White},
	{TEXT("Icons.Edit"), EIconFolder::Core, TEXT("Common/edit"), 16.0f, White},
	{TEXT("Icons.Save"), EIconFolder::Core, TEXT("Common/save"), 16.0f, White},
	{TEXT("Icons.Duplicate"), EIconFolder::Core, TEXT("Common/Duplicate"), 16.0f, White},
	{TEXT("Icons.FlipHorizontal"), EIconFolder::Core, TEXT("Common/FlipHorizontal"), 16.0f, White},
	{TEXT("Icons.SelectInViewport"), EIconFolder::Editor, TEXT("Common/SelectInViewport"), 16.0f, White},
	{TEXT("Icons.Play"), EIconFolder::Core, TEXT("Common/play"), 16.0f, White},
	{TEXT("Icons.Adjust"), EIconFolder::Editor, TEXT("Common/Adjust"), 16.0f, White},
	{TEXT("Icons.Convert"), EIconFolder::Editor, TEXT("Common/convert"), 16.0f, White},
	{TEXT("Icons.Color"), EIconFolder::Editor, TEXT("Common/color"), 16.0f, White},
	{TEXT("Icons.sphere"), EIconFolder::Editor, TEXT("Common/sphere"), 16.0f, White},
	{TEXT("Icons.Warning"), EIconFolder::Core, TEXT("Common/alert-triangle"), 16.0f, White},
	{TEXT("Icons.WarningWithColor"), EIconFolder::Core, TEXT("Common/alert-triangle"), 16.0f, WarningYellow},
	{TEXT("Icons.ErrorWithColor"), EIconFolder::Core, TEXT("Common/alert-circle"), 16.0f, ErrorRed},
	{TEXT("Icons.SuccessWithColor"), EIconFolder::Core, TEXT("Common/check-circle"), 16.0f, SuccessGreen},
	{TEXT("Icons.InfoWithColor"), EIconFolder::Core, TEXT("Common/info"), 16.0f, InfoBlue},
	{TEXT("ClassIcon.StaticMesh"), EIconFolder::Editor, TEXT("AssetIcons/StaticMesh_16"), 16.0f, White},
	{TEXT("ClassIcon.SkeletalMesh"), EIconFolder::Editor, TEXT("AssetIcons/SkeletalMesh_16"), 16.0f, White},
	{TEXT("ClassIcon.GeometryCollection"), EIconFolder::Editor, TEXT("AssetIcons/GeometryCollection_16"), 16.0f, White},
	{TEXT("GenericCommands.Cut"), EIconFolder::Core, TEXT("Common/Cut"), 16.0f, White},
	{TEXT("GenericCommands.Copy"), EIconFolder::Core, TEXT("Common/Copy"), 16.0f, White},
	{TEXT("GenericCommands.Paste"), EIconFolder::Core, TEXT("Common/Paste"), 16.0f, White},
	{TEXT("GenericCommands.Duplicate"), EIconFolder::Core, TEXT("Common/Duplicate"), 16.0f, White},
	{TEXT("GenericCommands.Undo"), EIconFolder::Core, TEXT("Common/Undo"), 16.0f, White},
	{TEXT("GenericCommands.Redo"), EIconFolder::Core, TEXT("Common/Redo"), 16.0f, White},
	{TEXT("GenericCommands.Delete"), EIconFolder::Core, TEXT("Common/Delete"), 16.0f, White},
	{TEXT("GenericCommands.Rename"), EIconFolder::Core, TEXT("Common/edit"), 16.0f, White},
	{TEXT("GenericCommands.SelectAll"), EIconFolder::Core, TEXT("Common/SelectAll"), 16.0f, White},
	{TEXT("SystemWideCommands.FindInContentBrowser"), EIconFolder::Editor, TEXT("Common/ContentBrowser"), 16.0f, White},
	{TEXT("AssetEditor.SaveAsset"), EIconFolder::Core, TEXT("Common/save"), 16.0f, White},
	// Expander and drop-down arrows: a tree row's and a category's expander, a combo button's arrow, a sub-menu's sign.
	{TEXT("TreeArrow_Collapsed"), EIconFolder::Core, TEXT("Common/chevron-right"), 12.0f, ArrowGrey},
	{TEXT("TreeArrow_Collapsed_Hovered"), EIconFolder::Core, TEXT("Common/chevron-right"), 12.0f, White},
	{TEXT("TreeArrow_Expanded"), EIconFolder::Core, TEXT("Common/chevron-down"), 12.0f, ArrowGrey},
	{TEXT("TreeArrow_Expanded_Hovered"), EIconFolder::Core, TEXT("Common/chevron-down"), 12.0f, White},
	{TEXT("Icons.ChevronDown"), EIconFolder::Core, TEXT("Common/chevron-down"), 16.0f, White},
	{TEXT("Icons.ChevronRight"), EIconFolder::Core, TEXT("Common/chevron-right"), 16.0f, White},
	{TEXT("ComboButton.Arrow"), EIconFolder::Core, TEXT("Common/chevron-down"), 16.0f, White},
	{TEXT("Menu.SubMenuIndicator"), EIconFolder::Core, TEXT("Common/chevron-right"), 16.0f, White},
};

// Describes a brush that fills its area with one colour and needs no image file.
struct FColorBrushRow
{
	const TCHAR* Key;
	FLinearColor Color;
};

// Several keys share PanelColor, so a change to that constant reaches all of them, as well as
// Colors.Panel and the outline of Graph.ConnectorFeedback.Border.
const FColorBrushRow ColorBrushRows[] = {
	{TEXT("FloatingBorder"), PanelColor},
	{TEXT("ToolPanel.GroupBorder"), PanelColor},
	{TEXT("Brushes.Panel"), PanelColor},
	{TEXT("Brushes.Recessed"), FLinearColor(0.0091f, 0.0091f, 0.0091f, 1.0f)},
};

// Describes one named padding, stored by value and not as a brush.
struct FMarginRow
{
	const TCHAR* Key;
	FMargin Margin; // [slate units]
};

// One number sets all four sides; two are horizontal and vertical, so 12 and 2 mean 12 left and
// right, 2 above and below; four are left, top, right and bottom, so the slot padding of 6 is on
// the left only.
const FMarginRow MarginRows[] = {
	{TEXT("StandardDialog.ContentPadding"), FMargin(12.0f, 2.0f)},
	{TEXT("StandardDialog.SlotPadding"), FMargin(6.0f, 0.0f, 0.0f, 0.0f)},
	{TEXT("Menu.SToolBarButtonBlock.Padding"), FMargin(2.0f)},
	{TEXT("ToolBar.SToolBarButtonBlock.Padding"), FMargin(4.0f, 2.0f)},
	{TEXT("SlimToolBar.SToolBarButtonBlock.Padding"), FMargin(2.0f, 1.0f)},
	{TEXT("Menu.Label.ContentPadding"), FMargin(10.0f, 5.0f)},
	{TEXT("EditorViewportToolBar.Heading.Padding"), FMargin(4.0f)},
};

// Typeface names a member of the Roboto family; the font cache makes the file name from it, so
// Regular leads to Roboto-Regular.ttf.
struct FFontRow
{
	const TCHAR* Key;
	const TCHAR* Typeface;
	float Size; // [points]
};

// SmallFont and PropertyWindow.NormalFont hold equal values under separate keys, so either can be
// changed without the other.
const FFontRow FontRows[] = {
	{TEXT("NormalFont"), TEXT("Regular"), 10.0f},
	{TEXT("SmallFont"), TEXT("Regular"), 8.0f},
	{TEXT("PropertyWindow.NormalFont"), TEXT("Regular"), 8.0f},
};

// Has the same fields as FColorBrushRow, but its rows are stored as plain colours and not as
// brushes. The panel colour is needed in both forms: Brushes.Panel and Colors.Panel.
struct FColorRow
{
	const TCHAR* Key;
	FLinearColor Color;
};

const FColorRow ColorRows[] = {
	{TEXT("SelectionColor"), FLinearColor(0.728f, 0.364f, 0.003f, 1.0f)},
	{TEXT("Colors.Panel"), PanelColor},
};
} // namespace

// Goes through the tables in a fixed order, but no entry depends on an earlier one. The brushes
// are made with new and not deleted here: the style set takes them over, as Slate style sets do.
void TW::FillAppStyle(FSlateStyleSet& Style)
{
	const FString ContentDir = FPaths::EngineContentDir();
	for (const FIconRow& Row : IconRows)
	{
		const FString Folder = Row.Folder == EIconFolder::Editor ? TEXT("Editor/Slate/Starship") : TEXT("Slate/Starship");
		// Icons.Lock becomes Slate/Starship/Common/lock.svg under the content directory. The
		// extension matters beyond the file name: the image cache picks its loader by it and
		// renders an SVG at the requested size.
		const FString Path = (ContentDir / Folder / Row.Icon) + TEXT(".svg");
		// One number serves as width and height, so icons are square: 16 gives 16 by 16 slate
		// units.
		Style.Set(Row.Key, new FSlateVectorImageBrush(Path, FVector2D(Row.Size, Row.Size), Row.Tint));
	}
	for (const FColorBrushRow& Row : ColorBrushRows)
	{
		Style.Set(Row.Key, new FSlateColorBrush(Row.Color));
	}
	// The background of warning banners.
	Style.Set(TEXT("RoundedWarning"), new FSlateRoundedBoxBrush(WarningYellow, 4.0f));
	// The border of a drag operation's hover text.
	Style.Set(TEXT("Graph.ConnectorFeedback.Border"),
			  new FSlateRoundedBoxBrush(FLinearColor(0.0091f, 0.0091f, 0.0091f, 0.9f), 4.0f, PanelColor, 1.0f));
	for (const FMarginRow& Row : MarginRows)
	{
		Style.Set(Row.Key, Row.Margin);
	}
	for (const FFontRow& Row : FontRows)
	{
		// The constructor takes the size before the typeface, the reverse of the row's order. The
		// family is fixed here, so the table cannot choose another one.
		Style.Set(Row.Key, FSlateFontInfo(TEXT("Roboto"), Row.Size, Row.Typeface));
	}
	for (const FColorRow& Row : ColorRows)
	{
		// The type of the value decides how it is stored: the same call with a brush pointer, a
		// margin or a font fills the other kinds above.
		Style.Set(Row.Key, Row.Color);
	}
}
