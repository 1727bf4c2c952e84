/*
 * Supplies what the hull list shows apart from its widgets: the column table, the text and icon
 * measures, and the values of a row. GetHullListColumnIds fixes the column order,
 * GetHullListColumns describes the columns in that order, and MeasureWidth turns a column's label
 * and samples into a width. MakeHullListRow combines a hull definition with figures worked out by
 * the caller. The number formatters serve both the cells and the samples, so measured and painted
 * text have the same form. Sizes and fonts come from the application style, which must be set up
 * first.
 */
#include "Widgets/TWHullListSource.h"

#include "Authoring/TWHullDef.h"
#include "Fonts/FontMeasure.h"
#include "Framework/Application/SlateApplication.h"
#include "Styling/AppStyle.h"
#include "Styling/SlateTypes.h"
#include "UObject/Class.h"

#define LOCTEXT_NAMESPACE "TarnwickHullList"

namespace
{
// The type menu and the Type column's samples both follow this table, so a type left out is
// neither offered nor measured. Static storage keeps the view from GetAllHullTypes valid.
const ETWHullType AllHullTypesTable[] = {ETWHullType::Convex,  ETWHullType::Box,	  ETWHullType::Sphere,
										 ETWHullType::Capsule, ETWHullType::Cylinder, ETWHullType::AutoDecompose};

// Fills the fields every column sets. Samples, fill width and bCanHide keep their defaults until
// the caller changes them.
FTWHullListColumn MakeHullListColumnDef(FName Id, uint8 WidthRule, const FText& Label, const FText& ToolTip,
										EHorizontalAlignment CellHAlign, FName HeaderIcon = NAME_None)
{
	FTWHullListColumn Column;
	Column.Id = Id;
	Column.WidthRule = WidthRule;
	Column.Label = Label;
	Column.ToolTip = ToolTip;
	Column.CellHAlign = CellHAlign;
	Column.HeaderIcon = HeaderIcon;
	return Column;
}
} // namespace

// Takes the widest of the label and the samples, then adds the slot padding. With a label of 30, a
// widest sample of 62, a chrome of 28 and a padding of 16, the result is max(30, 62 + 28) + 16 =
// 106.
float FTWHullListColumn::MeasureWidth() const
{
	const float SlotPadding = TW::GetHullListSlotPadding();
	if (WidthRule == 0)
	{
		// Rule 0 is sized for one icon, so neither label nor samples are measured.
		return TW::GetHullListIconSize() + SlotPadding;
	}
	float Width = TW::MeasureHullListText(Label);
	float Chrome = 0.0f;
	if (Id == TW::GetHullListColumnIds()[2])
	{
		// The Type cell is a combo button, so its paddings and arrow take room beside the text.
		// They are added to the samples but not to the label, which the header draws without a
		// button. The default style stands in when the application style lacks this one.
		const FComboButtonStyle& Combo = FAppStyle::Get().HasWidgetStyle<FComboButtonStyle>(TEXT("ComboButton"))
											 ? FAppStyle::Get().GetWidgetStyle<FComboButtonStyle>(TEXT("ComboButton"))
											 : FComboButtonStyle::GetDefault();
		Chrome = Combo.ContentPadding.Left + Combo.ContentPadding.Right + Combo.ButtonStyle.NormalPadding.Left +
				 Combo.ButtonStyle.NormalPadding.Right + float(Combo.DownArrowImage.ImageSize.X) + Combo.DownArrowPadding.Left +
				 Combo.DownArrowPadding.Right;
	}
	for (const FText& Sample : SampleTexts)
	{
		Width = FMath::Max(Width, TW::MeasureHullListText(Sample) + Chrome);
	}
	if (Id == TW::GetHullListColumnIds()[8])
	{
		const FCheckBoxStyle& CheckBox = FAppStyle::Get().HasWidgetStyle<FCheckBoxStyle>(TEXT("Checkbox"))
											 ? FAppStyle::Get().GetWidgetStyle<FCheckBoxStyle>(TEXT("Checkbox"))
											 : FCheckBoxStyle::GetDefault();
		// The Solo cell holds a check box, whose image can be wider than the label: with a label
		// of 18 and an image of 22, the column uses 22.
		Width = FMath::Max(Width, float(CheckBox.UncheckedImage.ImageSize.X));
	}
	return Width + SlotPadding;
}

namespace TW
{
// VertexCount and Cost stay unset when the caller has no value, which the formatters show as "-"
// and not as 0.
FTWHullListRow MakeHullListRow(const FTWHullDef& Hull, const FLinearColor& Color, TOptional<int32> VertexCount,
							   TOptional<double> Cost, ETWHullWarningSeverity WarningLevel, const FText& Warning, bool bSoloed,
							   const FTWHullDef* MirrorSource, bool bEditable)
{
	FTWHullListRow Row;
	Row.Id = Hull.Id;
	Row.Name = FText::FromName(Hull.Name);
	Row.Color = Color;
	Row.Type = Hull.Type;
	Row.TriangleCount = Hull.Triangles.Num();
	Row.VertexCount = VertexCount;
	Row.Cost = Cost;
	Row.WarningLevel = WarningLevel;
	Row.Warning = Warning;
	Row.bHidden = Hull.bHidden;
	Row.bLocked = Hull.bLocked;
	Row.bStale = Hull.bStale;
	Row.bSoloed = bSoloed;

	TArray<FString> Lines;
	// One triangle on a stale, locked hull reads "1 painted triangle, stale, locked."; three on a
	// plain hull read "3 painted triangles."
	Lines.Add(FText::Format(LOCTEXT("HullRowTriangles", "{0} painted {0}|plural(one=triangle,other=triangles){1}{2}."),
							Row.TriangleCount, Hull.bStale ? LOCTEXT("HullStaleSuffix", ", stale") : FText::GetEmpty(),
							Hull.bLocked ? LOCTEXT("HullLockedSuffix", ", locked") : FText::GetEmpty())
				  .ToString());
	if (MirrorSource)
	{
		Lines.Add(FText::Format(LOCTEXT("MirrorLinkTip",
										"Mirrored from {0}. Selection changes to {0} update this hull unless it is locked."),
								FText::FromName(MirrorSource->Name))
					  .ToString());
	}
	// bEditable decides only this line and is not kept in the row; cells ask the source itself.
	Lines.Add(bEditable ? LOCTEXT("HullRowEditTip", "Double-click or press F2 to rename. Drag to reorder.").ToString()
						: LOCTEXT("HullRowReorderTip", "Drag to reorder.").ToString());
	Row.ToolTip = FText::FromString(FString::Join(Lines, TEXT("\n")));
	return Row;
}

FText MakeLockedHullText(FName HullName)
{
	return FText::Format(LOCTEXT("LockedHullRefused", "{0} is locked. Unlock it in the Hull List to edit, paint or refit it."),
						 FText::FromName(HullName));
}

TConstArrayView<ETWHullType> GetAllHullTypes()
{
	return AllHullTypesTable;
}

FText GetHullTypeDisplayName(ETWHullType Type)
{
	return StaticEnum<ETWHullType>()->GetDisplayNameTextByValue(int64(Type));
}

TConstArrayView<FName> GetHullListColumnIds()
{
	// Position matters here: MakeRowColumnWidget picks cells by index, MeasureWidth singles out
	// indexes 2 and 8, and GetHullListColumns uses them all. An id inserted in the middle shifts
	// every later one.
	static const FName Ids[] = {TEXT("Color"), TEXT("Name"),	TEXT("Type"),	 TEXT("Triangles"), TEXT("Vertices"),
								TEXT("Cost"),  TEXT("Warning"), TEXT("Visible"), TEXT("Solo"),		TEXT("Lock")};
	return Ids;
}

TArray<FTWHullListColumn> GetHullListColumns()
{
	const TConstArrayView<FName> Ids = GetHullListColumnIds();
	TArray<FTWHullListColumn> Columns;
	Columns.Add(MakeHullListColumnDef(Ids[0], 0, LOCTEXT("ColorColumn", "Color"),
									  LOCTEXT("ColorColumnTip", "Hull preview color."), HAlign_Center));
	// The reference points into Columns, and the next add may move the array's storage, so Name
	// must be finished before Type is added.
	FTWHullListColumn& Name = Columns.Add_GetRef(
		MakeHullListColumnDef(Ids[1], 2, LOCTEXT("NameColumn", "Name"),
							  LOCTEXT("NameColumnTip", "Hull name. Double-click or press F2 to rename."), HAlign_Left));
	Name.FillWidth = 1.0f;
	Name.bCanHide = false;
	// MakeHeaderRow sizes a fill column by its label, so this sample counts only where
	// MeasureWidth is called on the column.
	Name.SampleTexts.Add(FText::AsCultureInvariant(TEXT("Hull_00_Copy")));
	FTWHullListColumn& Type = Columns.Add_GetRef(
		MakeHullListColumnDef(Ids[2], 1, LOCTEXT("TypeColumn", "Type"),
							  LOCTEXT("TypeColumnTip", "Collision type. Locked hulls keep their type."), HAlign_Fill));
	// Measuring every display name makes the column fit the longest one in the current language.
	for (const ETWHullType Each : GetAllHullTypes())
	{
		Type.SampleTexts.Add(GetHullTypeDisplayName(Each));
	}
	// The sample goes through the cells' own formatter, so digit grouping is included in the
	// width. A count above 999999 can need more room than the column has.
	Columns
		.Add_GetRef(MakeHullListColumnDef(Ids[3], 1, LOCTEXT("TrianglesColumn", "Tris"),
										  LOCTEXT("TrianglesColumnTip", "Painted source triangles."), HAlign_Right))
		.SampleTexts.Add(FormatHullTriangles(999999));
	Columns
		.Add_GetRef(MakeHullListColumnDef(
			Ids[4], 1, LOCTEXT("VerticesColumn", "Verts"),
			LOCTEXT("VerticesColumnTip", "Collision vertices of the hull's fitted convex elements."), HAlign_Right))
		.SampleTexts.Add(FormatHullVertices(99999));
	Columns
		.Add_GetRef(MakeHullListColumnDef(Ids[5], 1, LOCTEXT("CostColumn", "Cost"),
										  LOCTEXT("CostColumnTip", "Relative cost estimate: primitive = 1, convex grows with "
																   "vertex count. Not measured physics time."),
										  HAlign_Right))
		.SampleTexts.Add(FormatHullCost(9999.9));
	Columns.Add(MakeHullListColumnDef(Ids[6], 0, LOCTEXT("WarningColumn", "Warnings"), LOCTEXT("WarningColumnTip", "Warnings"),
									  HAlign_Center, TEXT("Icons.Warning")));
	Columns.Add(MakeHullListColumnDef(Ids[7], 0, LOCTEXT("VisibleColumn", "Visibility"),
									  LOCTEXT("VisibleColumnTip", "Visibility"), HAlign_Center, TEXT("Icons.Visible")));
	Columns.Add(MakeHullListColumnDef(Ids[8], 1, LOCTEXT("SoloColumn", "Solo"),
									  LOCTEXT("SoloColumnTip", "Solo: when any hull is soloed, only soloed hulls are drawn."),
									  HAlign_Center));
	Columns.Add(MakeHullListColumnDef(Ids[9], 0, LOCTEXT("LockColumn", "Lock"), LOCTEXT("LockColumnTip", "Lock"), HAlign_Center,
									  TEXT("Icons.Lock")));
	return Columns;
}

FText FormatHullTriangles(int32 Count)
{
	return FText::AsNumber(Count);
}

FText FormatHullVertices(TOptional<int32> Count)
{
	// A set count of 0 prints as "0"; only an unset one gives the dash.
	return Count.IsSet() ? FText::AsNumber(Count.GetValue()) : LOCTEXT("NotFitted", "-");
}

FText FormatHullCost(TOptional<double> Cost)
{
	if (!Cost.IsSet())
	{
		return LOCTEXT("NotFitted", "-");
	}
	FNumberFormattingOptions Options;
	// Equal minimum and maximum digits give exactly one decimal, so 1 prints as "1.0" and 12.34 as
	// "12.3", and right-aligned costs line up.
	Options.SetMinimumFractionalDigits(1).SetMaximumFractionalDigits(1);
	return FText::AsNumber(Cost.GetValue(), &Options);
}

const FSlateFontInfo& GetHullListFont()
{
	// The font is looked up once, at the first call, so the style must be ready by then and later
	// style changes do not reach it.
	static const FSlateFontInfo Font = FAppStyle::GetFontStyle(TEXT("NormalFont"));
	return Font;
}

float MeasureHullListText(const FText& Text)
{
	const FSlateFontInfo& Font = GetHullListFont();
	// Without a Slate application the width is estimated from the character count: "Solo" at size
	// 10 gives 4 * 10 * 0.6 = 24.
	if (!FSlateApplication::IsInitialized())
	{
		return float(Text.ToString().Len()) * Font.Size * 0.6f;
	}
	return float(GetFontMeasure()->Measure(Text.ToString(), Font).X);
}

float GetHullListIconSize()
{
	// One icon's width stands for all icon columns and also sizes the color block.
	return float(FAppStyle::GetBrush(TEXT("Icons.Visible"))->ImageSize.X);
}

float GetHullListSlotPadding()
{
	// Returns both sides added together, so a cell that pads each side must halve it.
	const FMargin Padding = FAppStyle::GetMargin(TEXT("StandardDialog.SlotPadding"));
	return Padding.Left + Padding.Right;
}
} // namespace TW

#undef LOCTEXT_NAMESPACE
