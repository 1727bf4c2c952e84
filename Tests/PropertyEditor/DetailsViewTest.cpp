/*
 * Drives a details panel the way a user would, by clicks and typed text, and compares the rows,
 * the widgets and the object behind them. Tests look up a row by its property path, search its
 * widget tree for a button, box or text, act on it, and tick the application so that the panel
 * catches up before the next check. Since a tick may rebuild the panel, rows are mostly looked up
 * anew after an edit; where a widget is held across edits, the test relies on it staying in use.
 */
#include "DetailsTestFixture.h"
#include "Styling/AppStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/Input/SSpinBox.h"
#include "Widgets/Text/STextBlock.h"

class FDetailsViewTest : public FDetailsTestFixture
{
protected:
	// A widget counts as shown if the application finds a path to it in its windows. A row that is
	// built but sits in a collapsed parent therefore fails, as does a null widget, which is tested
	// first because ToSharedRef needs a valid pointer.
	static bool IsShown(const TSharedPtr<SWidget>& Widget)
	{
		FWidgetPath Path;
		return Widget && App().FindPathToWidget(Widget.ToSharedRef(), Path);
	}
	// Returns a copy, as the array it comes from ends with this call. A missing row gives a
	// default value whose Path is empty, which is how the tests check that a row is absent; its
	// widgets must not be used then.
	FDetailsViewRowInfo Row(const IDetailsView& View, const FString& Path) const
	{
		const TArray<FDetailsViewRowInfo> Rows = View.GetDisplayedRows();
		const FDetailsViewRowInfo* Found = FindRow(Rows, Path);
		return Found ? *Found : FDetailsViewRowInfo();
	}
	// Every widget of the type at or under Widget, in tree order.
	static void Collect(const TSharedRef<SWidget>& Widget, FName Type, TArray<TSharedRef<SWidget>>& Out)
	{
		// The name must match exactly, and hidden widgets are collected too, unlike in FindShown.
		// Out is not cleared, so a caller that reuses an array resets it first.
		if (Widget->GetType() == Type)
			Out.Add(Widget);
		FChildren* Children = Widget->GetChildren();
		for (int32 Index = 0; Children && Index < Children->Num(); ++Index)
			Collect(Children->GetChildAt(Index), Type, Out);
	}
	// The first button at or under Under with a widget of ChildType that Matches; Under itself (and a failure) if none.
	static TSharedRef<SWidget> ButtonWith(const TSharedRef<SWidget>& Under, FName ChildType,
										  TFunctionRef<bool(const TSharedRef<SWidget>&)> Matches, const FString& What)
	{
		TArray<TSharedRef<SWidget>> Buttons;
		Collect(Under, TEXT("SButton"), Buttons);
		for (const TSharedRef<SWidget>& Button : Buttons)
		{
			TArray<TSharedRef<SWidget>> Children;
			Collect(Button, ChildType, Children);
			for (const TSharedRef<SWidget>& Child : Children)
				if (Matches(Child))
					return Button;
		}
		ADD_FAILURE() << "no button " << *What;
		return Under;
	}
	static TSharedRef<SWidget> ButtonWithText(const TSharedRef<SWidget>& Under, const FString& Text)
	{
		return ButtonWith(
			Under, TEXT("STextBlock"),
			[&Text](const TSharedRef<SWidget>& Label)
			{ return StaticCastSharedRef<STextBlock>(Label)->GetText().ToString() == Text; },
			Text);
	}
	// The expander of a collapsed struct or array row: the button showing the style's collapsed arrow.
	static TSharedRef<SWidget> CollapsedExpander(const TSharedRef<SWidget>& Under)
	{
		// Brushes are compared by address, which works because the style hands out the same brush
		// for the same name.
		return ButtonWith(
			Under, TEXT("SImage"),
			[](const TSharedRef<SWidget>& Image)
			{ return StaticCastSharedRef<SImage>(Image)->GetImage() == FAppStyle::GetBrush("TreeArrow_Collapsed"); },
			TEXT("with the collapsed arrow"));
	}
};

TEST_F(FDetailsViewTest, RowsFollowCategoriesInDeclarationOrderWithNamesAndTooltips)
{
	const TSharedRef<IDetailsView> View = MakeView(Object);
	Show(View);
	// The list includes fields of collapsed structs, such as Inner.Radius: having a row says
	// nothing about whether it is visible, which IsShown tests further down.
	const TArray<FString> Expected = {
		TEXT("bEnabled"),	TEXT("MaxCount"),	  TEXT("Length"),		TEXT("Label"),	   TEXT("Note"),
		TEXT("Computed"),	TEXT("Shape"),		  TEXT("SphereRadius"), TEXT("BoxExtent"), TEXT("Values"),
		TEXT("Inner"),		TEXT("Inner.Radius"), TEXT("Inner.Count"),	TEXT("Inners"),	   TEXT("Pair"),
		TEXT("Pair.First"), TEXT("Pair.Second"),  TEXT("Asset"),		TEXT("Tint"),	   TEXT("Tint.R"),
		TEXT("Tint.G"),		TEXT("Tint.B"),		  TEXT("Tint.A"),
	};
	EXPECT_EQ(RowPaths(*View), Expected);
	// Length has a display name of its own, while bEnabled loses its prefix and MaxCount is split
	// into words.
	EXPECT_EQ(Row(*View, TEXT("Length")).DisplayName.ToString(), TEXT("Edge Length"));
	EXPECT_EQ(Row(*View, TEXT("bEnabled")).DisplayName.ToString(), TEXT("Enabled"));
	EXPECT_EQ(Row(*View, TEXT("MaxCount")).DisplayName.ToString(), TEXT("Max Count"));
	EXPECT_EQ(Row(*View, TEXT("bEnabled")).Handle->GetToolTipText().ToString(), TEXT("Turns the feature on."));
	EXPECT_EQ(Row(*View, TEXT("Length")).Handle->GetToolTipText().ToString(), TEXT("Length of one edge."));
	EXPECT_EQ(Row(*View, TEXT("Shape")).Category, FName(TEXT("Shape")));
	EXPECT_EQ(Row(*View, TEXT("Inner.Radius")).Depth, 1);
	EXPECT_FALSE(Row(*View, TEXT("Computed")).RowWidget->IsEnabled()) << "VisibleAnywhere is read-only";
	EXPECT_TRUE(Row(*View, TEXT("MaxCount")).RowWidget->IsEnabled());
	// Struct fields show once their row is expanded.
	EXPECT_FALSE(IsShown(Row(*View, TEXT("Inner.Radius")).RowWidget));
	Click(CenterOf(CollapsedExpander(Row(*View, TEXT("Inner")).RowWidget.ToSharedRef())));
	App().Tick(0.0f);
	EXPECT_TRUE(IsShown(Row(*View, TEXT("Inner.Radius")).RowWidget));
}

TEST_F(FDetailsViewTest, WithoutObjectsThePanelShowsTheSelectionTipUnlessHidden)
{
	const TSharedRef<IDetailsView> View = MakeView(nullptr);
	TArray<TSharedRef<SWidget>> Texts;
	Collect(View, TEXT("STextBlock"), Texts);
	// Exactly one text block, the tip itself; the ASSERT also protects the index on the next line.
	ASSERT_EQ(Texts.Num(), 1);
	EXPECT_EQ(StaticCastSharedRef<STextBlock>(Texts[0])->GetText().ToString(), TEXT("Select an object to view details."));
	FDetailsViewArgs Args;
	Args.bHideSelectionTip = true;
	Args.bAllowSearch = false;
	const TSharedRef<IDetailsView> Quiet = MakeView(nullptr, Args);
	Texts.Reset();
	Collect(Quiet, TEXT("STextBlock"), Texts);
	EXPECT_TRUE(Texts.IsEmpty());
	EXPECT_TRUE(Quiet->GetDisplayedRows().IsEmpty());
}

TEST_F(FDetailsViewTest, TypedValuesAreClampedAndEditsUndoAndRedo)
{
	const TSharedRef<IDetailsView> View = MakeView(Object);
	Show(View);
	// MaxCount starts at 4 and is held between 0 and 10, so 99 becomes 10 and -5 becomes 0.
	TypeIntoRow(*View, TEXT("MaxCount"), TEXT("99"));
	EXPECT_EQ(Object->MaxCount, 10);
	TypeIntoRow(*View, TEXT("MaxCount"), TEXT("-5"));
	EXPECT_EQ(Object->MaxCount, 0);
	TypeIntoRow(*View, TEXT("Label"), TEXT("Second"));
	EXPECT_EQ(Object->Label, FName(TEXT("Second")));
	TypeIntoRow(*View, TEXT("Length"), TEXT("oops"));
	EXPECT_EQ(Object->Length, 2.5) << "text that is no number changes nothing";
	// Two edits of MaxCount and one of Label; the rejected text must not leave an empty undo step
	// behind.
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), 3);

	// Undo runs backwards through the three edits: Label returns to First, MaxCount goes from 0 to
	// 10 and then from 10 to 4. The redo at the end repeats the oldest edit and gives 10 again.
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Object->Label, FName(TEXT("First")));
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Object->MaxCount, 10);
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Object->MaxCount, 4);
	App().Tick(0.0f);
	const TSharedPtr<SWidget> Spin = FindShown(Row(*View, TEXT("MaxCount")).ValueWidget.ToSharedRef(), TEXT("SSpinBox"));
	ASSERT_TRUE(Spin);
	// The static cast checks nothing, so the type here has to match the spin box the row creates,
	// which holds int64.
	EXPECT_EQ(StaticCastSharedPtr<SSpinBox<int64>>(Spin)->GetValue(), 4) << "the row shows the restored value";
	ASSERT_TRUE(GEditor->RedoTransaction());
	EXPECT_EQ(Object->MaxCount, 10);
}

TEST_F(FDetailsViewTest, DelegatesHideAndLockRowsAndApplyOnRefresh)
{
	const TSharedRef<IDetailsView> View = MakeView(Object);
	TArray<FString> AskedAboutParents;
	// Goes by the field's own name whatever its parent, so Second hides Pair.Second while
	// Pair.First stays.
	View->SetIsPropertyVisibleDelegate(FIsPropertyVisible::CreateLambda(
		[](const FPropertyAndParent& Info)
		{ return Info.Property.GetFName() != TEXT("Note") && Info.Property.GetFName() != TEXT("Second"); }));
	View->SetIsPropertyReadOnlyDelegate(FIsPropertyReadOnly::CreateLambda(
		[&AskedAboutParents](const FPropertyAndParent& Info)
		{
			// Top-level properties have no parents, so the count is checked before index 0 is
			// read. The field First of Pair is logged as "First<Pair".
			if (Info.ParentProperties.Num() > 0)
				AskedAboutParents.Add(Info.Property.GetName() + TEXT("<") + Info.ParentProperties[0]->GetName());
			return Info.Property.GetFName() == TEXT("Length") || Info.Property.GetFName() == TEXT("Inner");
		}));
	EXPECT_TRUE(Row(*View, TEXT("Note")).Path.Len() > 0) << "rules apply when the rows are built";
	// The rows date from MakeView, before the delegates were set; this rebuild is what applies
	// them.
	View->ForceRefresh();
	Show(View);
	EXPECT_TRUE(Row(*View, TEXT("Note")).Path.IsEmpty());
	EXPECT_TRUE(Row(*View, TEXT("Pair.Second")).Path.IsEmpty());
	EXPECT_FALSE(Row(*View, TEXT("Pair.First")).Path.IsEmpty());
	EXPECT_TRUE(AskedAboutParents.Contains(TEXT("First<Pair")));
	EXPECT_FALSE(Row(*View, TEXT("Length")).RowWidget->IsEnabled());
	EXPECT_FALSE(Row(*View, TEXT("Inner.Radius")).RowWidget->IsEnabled()) << "a locked struct locks its fields";
	EXPECT_TRUE(Row(*View, TEXT("MaxCount")).RowWidget->IsEnabled());
	// The locked row offers no text box, so TypeIntoRow types nothing and Length keeps its 2.5.
	TypeIntoRow(*View, TEXT("Length"), TEXT("9"));
	EXPECT_EQ(Object->Length, 2.5);
}

TEST_F(FDetailsViewTest, EditConditionsEnableAndHideRowsAsValuesChange)
{
	const TSharedRef<IDetailsView> View = MakeView(Object);
	Show(View);
	// Both widgets are held through all the edits below, so the conditions have to act on the rows
	// already built, not on replacements.
	const TSharedPtr<SWidget> Sphere = Row(*View, TEXT("SphereRadius")).RowWidget;
	const TSharedPtr<SWidget> Box = Row(*View, TEXT("BoxExtent")).RowWidget;
	EXPECT_FALSE(Sphere->IsEnabled());
	EXPECT_TRUE(Box->IsEnabled());
	EXPECT_TRUE(IsShown(Box));

	// Set through the handle, as a row's editor would; the enum is passed as its uint8 value.
	ASSERT_EQ(Row(*View, TEXT("Shape")).Handle->SetValue(uint8(ETWTestShape::Sphere)), FPropertyAccess::Success);
	App().Tick(0.0f);
	EXPECT_TRUE(Sphere->IsEnabled());
	EXPECT_FALSE(IsShown(Box)) << "EditConditionHides collapses the row";

	// Written straight into the object, past the handle, so the panel has to notice the new values
	// on its own at the next tick. Shape is Box again, yet BoxExtent stays hidden because bEnabled
	// is false: its condition needs both.
	Object->Shape = ETWTestShape::Box;
	Object->bEnabled = false;
	App().Tick(0.0f);
	EXPECT_FALSE(Sphere->IsEnabled());
	EXPECT_FALSE(IsShown(Box));
	// A click on the check box turns the condition back on.
	TArray<TSharedRef<SWidget>> Boxes;
	Collect(Row(*View, TEXT("bEnabled")).ValueWidget.ToSharedRef(), TEXT("SCheckBox"), Boxes);
	ASSERT_EQ(Boxes.Num(), 1);
	Click(CenterOf(Boxes[0]));
	App().Tick(0.0f);
	EXPECT_TRUE(Object->bEnabled);
	EXPECT_TRUE(IsShown(Box));
}

TEST_F(FDetailsViewTest, ArrayRowsAddAndRemoveElementsFromTheirButtons)
{
	const TSharedRef<IDetailsView> View = MakeView(Object);
	Show(View);
	const TSharedRef<SWidget> Values = Row(*View, TEXT("Values")).RowWidget.ToSharedRef();
	Click(CenterOf(ButtonWithText(Values, TEXT("+"))));
	App().Tick(0.0f);
	// The row is looked up again because the first click rebuilt the panel, and the button in
	// Values may no longer be on screen.
	Click(CenterOf(ButtonWithText(Row(*View, TEXT("Values")).RowWidget.ToSharedRef(), TEXT("+"))));
	App().Tick(0.0f);
	ASSERT_EQ(Object->Values.Num(), 2);
	EXPECT_FALSE(Row(*View, TEXT("Values[1]")).Path.IsEmpty()) << "the panel rebuilt with the new element";
	// Element rows exist as soon as the array grows, but they are not visible until the array row
	// is expanded.
	Click(CenterOf(CollapsedExpander(Row(*View, TEXT("Values")).RowWidget.ToSharedRef())));
	App().Tick(0.0f);
	ASSERT_TRUE(IsShown(Row(*View, TEXT("Values[1]")).RowWidget));
	EXPECT_EQ(Row(*View, TEXT("Values[1]")).DisplayName.ToString(), TEXT("Index [1]"));
	TArray<TSharedRef<SWidget>> Texts;
	Collect(Row(*View, TEXT("Values")).ValueWidget.ToSharedRef(), TEXT("STextBlock"), Texts);
	EXPECT_EQ(StaticCastSharedRef<STextBlock>(Texts[0])->GetText().ToString(), TEXT("2 Array elements"));

	// Gives the second element a value of its own, so that the result {8} proves it was index 0
	// that went. The former Values[1] then moves up to Values[0].
	Object->Values[1] = 8;
	Click(CenterOf(ButtonWithText(Row(*View, TEXT("Values[0]")).RowWidget.ToSharedRef(), TEXT("x"))));
	App().Tick(0.0f);
	EXPECT_EQ(Object->Values, TArray<int32>({8}));
	EXPECT_TRUE(Row(*View, TEXT("Values[1]")).Path.IsEmpty());
	EXPECT_TRUE(IsShown(Row(*View, TEXT("Values[0]")).RowWidget)) << "the array stays expanded across the rebuild";
	Click(CenterOf(ButtonWithText(Row(*View, TEXT("Values")).RowWidget.ToSharedRef(), TEXT("Clear"))));
	App().Tick(0.0f);
	EXPECT_TRUE(Object->Values.IsEmpty());
	// Undo brings the element and its row back.
	ASSERT_TRUE(GEditor->UndoTransaction());
	// Clear was one undo step, so a single undo restores the element; the tick then rebuilds its
	// row.
	App().Tick(0.0f);
	EXPECT_FALSE(Row(*View, TEXT("Values[0]")).Path.IsEmpty());
}

TEST_F(FDetailsViewTest, EnumRowsAreCombosOfTheVisibleValues)
{
	const TSharedRef<IDetailsView> View = MakeView(Object);
	Show(View);
	TArray<TSharedRef<SWidget>> Combos;
	// The type name is matched in full, template argument included, so it has to change along with
	// the combo's option type.
	Collect(Row(*View, TEXT("Shape")).ValueWidget.ToSharedRef(), TEXT("SComboBox<TSharedPtr<int64>>"), Combos);
	ASSERT_EQ(Combos.Num(), 1);
	Click(CenterOf(Combos[0]));
	App().Tick(0.0f);
	// The drop-down opens in a menu window of its own, so its options are searched there and not
	// under the row.
	ASSERT_EQ(App().GetMenuWindows().Num(), 1);
	const TSharedRef<SWidget> Menu = App().GetMenuWindows()[0];
	TArray<TSharedRef<SWidget>> Options;
	Collect(Menu, TEXT("SButton"), Options);
	EXPECT_EQ(Options.Num(), 2) << "the hidden value is not offered";
	Click(CenterOf(ButtonWithText(Menu, TEXT("Round Sphere"))));
	App().Tick(0.0f);
	EXPECT_EQ(Object->Shape, ETWTestShape::Sphere);
	EXPECT_TRUE(App().GetMenuWindows().IsEmpty());
	TArray<TSharedRef<SWidget>> Texts;
	// The combo found at the start is read again: it must show the new choice under its display
	// name.
	Collect(Combos[0], TEXT("STextBlock"), Texts);
	EXPECT_EQ(StaticCastSharedRef<STextBlock>(Texts[0])->GetText().ToString(), TEXT("Round Sphere"));
}

TEST_F(FDetailsViewTest, SearchKeepsMatchingRowsAndTheirParents)
{
	const TSharedRef<IDetailsView> View = MakeView(Object);
	View->SetSearchText(FText::FromString(TEXT("radius")));
	App().Tick(0.0f);
	Show(View);
	// Inner does not match the search itself but stays as the parent of Inner.Radius, while its
	// other field, Inner.Count, drops out.
	EXPECT_EQ(RowPaths(*View), TArray<FString>({TEXT("SphereRadius"), TEXT("Inner"), TEXT("Inner.Radius")}));
	EXPECT_TRUE(IsShown(Row(*View, TEXT("Inner.Radius")).RowWidget)) << "matches show expanded";
	View->SetSearchText(FText::GetEmpty());
	App().Tick(0.0f);
	// Clearing the text brings the full list back; any count above 10 is far more than the three
	// matches.
	EXPECT_GT(RowPaths(*View).Num(), 10);
}

TEST_F(FDetailsViewTest, RowsOfADestroyedObjectGoAwayWithoutTouchingIt)
{
	// Not added to the root set, unlike the fixture's Object, so the collection below is free to
	// destroy it.
	UTWDetailsTestObject* Doomed = NewObject<UTWDetailsTestObject>(GetTransientPackage());
	const TSharedRef<IDetailsView> View = MakeView(Doomed);
	Show(View);
	// Shared ownership keeps the handle alive after the object is gone, which is the case under
	// test.
	const TSharedPtr<IPropertyHandle> Handle = Row(*View, TEXT("MaxCount")).Handle;
	Doomed->MarkAsGarbage();
	// RF_NoFlags keeps no object alive for its flags. Doomed dangles from here on and must not be
	// read.
	CollectGarbage(RF_NoFlags);
	// Asked before the next tick, while the panel has not yet refreshed: the handle itself must
	// detect the loss and fail reads and writes without touching the old memory.
	EXPECT_FALSE(Handle->IsValidHandle());
	int32 Value = 0;
	EXPECT_EQ(Handle->GetValue(Value), FPropertyAccess::Fail);
	EXPECT_EQ(Handle->SetValue(3), FPropertyAccess::Fail);
	// The tick lets the panel find that its object is gone and drop both the selection and the
	// rows.
	App().Tick(0.0f);
	EXPECT_TRUE(View->GetSelectedObjects().IsEmpty());
	EXPECT_TRUE(View->GetDisplayedRows().IsEmpty());
}
