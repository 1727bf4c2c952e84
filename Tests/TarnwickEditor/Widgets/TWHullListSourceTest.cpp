/*
 * Checks the functions that turn a hull and its preview shapes into what the list displays: row
 * data and tooltips, number formats, column definitions and widths, and warning texts. No window
 * is opened; small builders make hulls and shapes with just the counts and flags under test, and
 * tables of cases pair these inputs with exact expected text. A change of wording in the display
 * functions therefore has to be made here too.
 */
#include "Widgets/TWHullListSource.h"

#include "Authoring/TWHullDef.h"
#include "StaticMeshEditor/TWStaticMeshHullListSource.h"

#include <gtest/gtest.h>

namespace
{
// The triangle indices run from 0 to Triangles - 1. They refer to no mesh; what the tests depend
// on is how many there are and that none repeats.
FTWHullDef MakeHullListTestHull(const TCHAR* Name, int32 Triangles, bool bStale = false, bool bLocked = false)
{
	FTWHullDef Hull;
	Hull.Name = Name;
	for (int32 Index = 0; Index < Triangles; ++Index)
		Hull.Triangles.Add(Index);
	Hull.bStale = bStale;
	Hull.bLocked = bLocked;
	return Hull;
}

// The vertices have no meaningful positions, so this shape suits checks that count vertices and
// not ones that measure geometry.
FTWShape MakeHullListTestConvex(int32 Vertices)
{
	FTWShape Shape;
	Shape.Type = ETWHullType::Convex;
	Shape.Vertices.SetNum(Vertices);
	return Shape;
}
} // namespace

TEST(TWHullListRow, TooltipsFollowTheCountStaleLockedMirrorAndEditableState)
{
	// Stands as the mirror source in the one case that sets bMirrored; the other cases pass null
	// and get no mirror line.
	const FTWHullDef Source = MakeHullListTestHull(TEXT("Leg_L"), 3);
	struct FCase
	{
		int32 Triangles;
		bool bStale;
		bool bLocked;
		bool bMirrored;
		bool bEditable;
		const TCHAR* Expected;
	};
	// One triangle takes the singular, while zero takes the plural. Stale and locked are appended
	// to the count in that order. Without bEditable the rename hint goes, but the drag hint stays,
	// since reordering is offered either way.
	const FCase Cases[] = {
		{1, false, false, false, true, "1 painted triangle.\nDouble-click or press F2 to rename. Drag to reorder."},
		{0, false, false, false, true, "0 painted triangles.\nDouble-click or press F2 to rename. Drag to reorder."},
		{5, true, true, false, false, "5 painted triangles, stale, locked.\nDrag to reorder."},
		{2, false, true, false, false, "2 painted triangles, locked.\nDrag to reorder."},
		{4, false, false, true, true,
		 "4 painted triangles.\nMirrored from Leg_L. Selection changes to Leg_L update this hull unless it is locked.\n"
		 "Double-click or press F2 to rename. Drag to reorder."},
	};
	for (const FCase& Case : Cases)
	{
		const FTWHullDef Hull = MakeHullListTestHull(TEXT("Leg_R"), Case.Triangles, Case.bStale, Case.bLocked);
		const FTWHullListRow Row =
			TW::MakeHullListRow(Hull, FLinearColor::Red, {}, {}, ETWHullWarningSeverity::None, FText::GetEmpty(), true,
								Case.bMirrored ? &Source : nullptr, Case.bEditable);
		EXPECT_EQ(Row.ToolTip.ToString(), FString(Case.Expected));
		EXPECT_EQ(Row.TriangleCount, Case.Triangles);
		EXPECT_EQ(Row.bStale, Case.bStale);
		EXPECT_EQ(Row.bLocked, Case.bLocked);
		EXPECT_TRUE(Row.bSoloed);
		EXPECT_EQ(Row.Id, Hull.Id);
		EXPECT_EQ(Row.Name.ToString(), TEXT("Leg_R"));
	}
	EXPECT_EQ(TW::MakeLockedHullText(TEXT("Seat")).ToString(),
			  TEXT("Seat is locked. Unlock it in the Hull List to edit, paint or refit it."));
}

TEST(TWHullListRow, NumericCellsFormatCountsAndUnfittedValues)
{
	// An unset value shows a dash, which keeps a hull without a fit apart from one whose count or
	// cost is zero.
	EXPECT_EQ(TW::FormatHullVertices({}).ToString(), TEXT("-"));
	EXPECT_EQ(TW::FormatHullCost({}).ToString(), TEXT("-"));
	// Costs always keep one decimal: 3.0 does not shorten to 3, and 12.34 rounds to 12.3.
	EXPECT_EQ(TW::FormatHullCost(3.0).ToString(), TEXT("3.0"));
	EXPECT_EQ(TW::FormatHullCost(12.34).ToString(), TEXT("12.3"));
	// The expected commas assume a culture that groups digits in the English way.
	EXPECT_EQ(TW::FormatHullTriangles(1234567).ToString(), TEXT("1,234,567"));
	EXPECT_EQ(TW::FormatHullVertices(64).ToString(), TEXT("64"));
}

TEST(TWHullListColumns, TenColumnsInOrderWithNameTheOnlyFillAndAlwaysShownColumn)
{
	const TArray<FTWHullListColumn> Columns = TW::GetHullListColumns();
	ASSERT_EQ(Columns.Num(), 10);
	// Ids are the keys that code uses to look up a column, while labels are what the header shows.
	// They differ in four places, such as Triangles and Tris, so one cannot stand in for the
	// other.
	const TCHAR* Ids[] = {TEXT("Color"), TEXT("Name"),	  TEXT("Type"),	   TEXT("Triangles"), TEXT("Vertices"),
						  TEXT("Cost"),	 TEXT("Warning"), TEXT("Visible"), TEXT("Solo"),	  TEXT("Lock")};
	const TCHAR* Labels[] = {TEXT("Color"), TEXT("Name"),	  TEXT("Type"),		  TEXT("Tris"), TEXT("Verts"),
							 TEXT("Cost"),	TEXT("Warnings"), TEXT("Visibility"), TEXT("Solo"), TEXT("Lock")};
	for (int32 Index = 0; Index < Columns.Num(); ++Index)
	{
		EXPECT_EQ(Columns[Index].Id, FName(Ids[Index]));
		// The separate id list has to keep the same order as the column definitions.
		EXPECT_EQ(TW::GetHullListColumnIds()[Index], FName(Ids[Index]));
		EXPECT_EQ(Columns[Index].Label.ToString(), Labels[Index]);
		// Index 1 is Name: the single column that cannot be hidden, and the single one with width
		// rule 2.
		EXPECT_EQ(Columns[Index].bCanHide, Index != 1) << Ids[Index];
		EXPECT_EQ(Columns[Index].WidthRule == 2, Index == 1) << Ids[Index];
	}
	EXPECT_EQ(Columns[6].HeaderIcon, FName(TEXT("Icons.Warning")));
	// The Type column has one sample text per hull type, so a new type must be added to the
	// samples as well as to GetAllHullTypes.
	EXPECT_EQ(Columns[2].SampleTexts.Num(), 6);
	EXPECT_EQ(Columns[2].SampleTexts.Last().ToString(), TEXT("Auto Decompose"));
	ASSERT_EQ(TW::GetAllHullTypes().Num(), 6);
	EXPECT_EQ(TW::GetAllHullTypes()[5], ETWHullType::AutoDecompose);
}

TEST(TWHullListColumns, MeasuredWidthsHoldTheirWidestSampleAndIconColumnsTheIcon)
{
	const TArray<FTWHullListColumn> Columns = TW::GetHullListColumns();
	const float Padding = TW::GetHullListSlotPadding();
	// The Color column shows no text, so its width is exactly the icon plus the padding.
	EXPECT_FLOAT_EQ(Columns[0].MeasureWidth(), TW::GetHullListIconSize() + Padding);
	// Six digits with their separator are the widest count promised to fit; a seven-digit count
	// may need more.
	EXPECT_GE(Columns[3].MeasureWidth(), TW::MeasureHullListText(TW::FormatHullTriangles(999999)) + Padding);
	float WidestType = 0.0f;
	for (const ETWHullType Type : TW::GetAllHullTypes())
		WidestType = FMath::Max(WidestType, TW::MeasureHullListText(TW::GetHullTypeDisplayName(Type)));
	// Strictly greater, unlike the neighbouring checks: text and padding alone would leave no room
	// for the button's frame.
	EXPECT_GT(Columns[2].MeasureWidth(), WidestType + Padding) << "the type column adds the combo button's frame";
	// Column 8 is Solo, whose header label must fit even though its cells hold an icon.
	EXPECT_GE(Columns[8].MeasureWidth(), TW::MeasureHullListText(Columns[8].Label) + Padding);
}

TEST(TWHullListWarnings, FlagsSeverityAndTextsFollowTheHullAndItsPreview)
{
	struct FCase
	{
		const TCHAR* What;
		int32 Triangles;
		bool bStale;
		int32 PreviewVertices; // 0: no preview
		const TCHAR* FitError;
		ETWHullWarning Flags;
		const TCHAR* Text;
	};
	// The cap is inclusive: 64 vertices give no warning and 65 do. When several flags are set, the
	// text has one line for each, with stale before the failed fit.
	const FCase Cases[] = {
		{TEXT("empty"), 0, false, 0, TEXT(""), ETWHullWarning::Empty,
		 "No Triangles: paint or select triangles, or delete this hull."},
		{TEXT("at the cap"), 4, false, 64, TEXT(""), ETWHullWarning::None, ""},
		{TEXT("over the cap"), 4, false, 65, TEXT(""), ETWHullWarning::OverVertexCap,
		 "Over Vertex Cap: a convex element has 65 vertices; the cap is 64."},
		{TEXT("stale and failed"), 4, true, 0, TEXT("Too few points."), ETWHullWarning::Stale | ETWHullWarning::FitFailed,
		 "Stale Paint: 2 painted triangles could not be remapped to the current source mesh.\nFit Failed: Too few points."},
	};
	for (const FCase& Case : Cases)
	{
		FTWHullDef Hull = MakeHullListTestHull(TEXT("Hull_01"), Case.Triangles, Case.bStale);
		// Set on every hull here, yet the number appears only in the stale case, so a count of
		// unmapped triangles raises no warning by itself.
		Hull.UnmappedTriangleCount = 2;
		TArray<FTWShape> Preview;
		if (Case.PreviewVertices > 0)
			Preview.Add(MakeHullListTestConvex(Case.PreviewVertices));
		// Null says that there is no preview at all, which is not the same as a preview with no
		// shapes.
		const TArray<FTWShape>* Previewed = Case.PreviewVertices > 0 ? &Preview : nullptr;
		const ETWHullWarning Flags = TW::GetHullWarningFlags(Hull, Previewed, Case.FitError);
		EXPECT_EQ(Flags, Case.Flags) << Case.What;
		EXPECT_EQ(TW::DescribeHullWarnings(Flags, Hull, Previewed, Case.FitError).ToString(), FString(Case.Text)) << Case.What;
	}
	FTWHullDef Auto = MakeHullListTestHull(TEXT("Auto"), 4);
	Auto.Type = ETWHullType::AutoDecompose;
	// The 80 vertices below exceed the general cap of 64 but stay under this hull's own 100, so no
	// flag is expected.
	Auto.Decomposition.MaxVertices = 100;
	const TArray<FTWShape> Big = {MakeHullListTestConvex(80)};
	EXPECT_EQ(TW::GetHullWarningFlags(Auto, &Big, FString()), ETWHullWarning::None)
		<< "Auto hulls are measured against their decomposition cap";
	EXPECT_EQ(TW::SumConvexVertices(Big), 80);
}

TEST(TWHullListWarnings, BudgetWarningsNeedAValueAboveAPositiveThreshold)
{
	struct FCase
	{
		int32 Elements;
		double Cost;
		int32 ElementThreshold;
		double CostThreshold;
		TArray<FString> Expected;
	};
	// A value equal to its threshold does not warn, and a threshold of 0 switches its check off.
	// The comparison uses the unrounded cost: 150.04 is above 150.0 although both print as 150.0.
	// When both limits are passed, the element warning comes before the cost warning.
	const FCase Cases[] = {
		{33, 10.0, 32, 150.0, {TEXT("33 collision elements exceed the warning threshold of 32.")}},
		{32, 150.0, 32, 150.0, {}},
		{1, 1.0, 0, 0.0, {}},
		{1, 150.04, 32, 150.0, {TEXT("Estimated cost 150.0 exceeds the warning threshold of 150.0.")}},
		{2,
		 200.0,
		 1,
		 100.0,
		 {TEXT("2 collision elements exceed the warning threshold of 1."),
		  TEXT("Estimated cost 200.0 exceeds the warning threshold of 100.0.")}},
	};
	for (const FCase& Case : Cases)
	{
		TArray<FString> Texts;
		for (const FText& Text : TW::DescribeBudgetWarnings(Case.Elements, Case.Cost, Case.ElementThreshold, Case.CostThreshold))
			Texts.Add(Text.ToString());
		EXPECT_EQ(Texts, Case.Expected);
	}
}
