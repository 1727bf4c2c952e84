/*
 * Checks tree and tile views through clicks, keys and direct calls, comparing the outcome with
 * item lists, row geometry and a reference picture. The tree tests call MakeTree first, which
 * builds the nodes, hooks up the expansion log and opens the window; RowOf and NamesOf then turn
 * the view's state into something comparable. Ticks between an action and a geometry check let the
 * view generate its rows. The tile test builds its own view and rests on line arithmetic.
 */
#include "SlateReferenceImage.h"
#include "SlateTestFixture.h"
#include "WidgetTreeSearch.h"
#include "Widgets/Text/STextBlock.h"
#include "Widgets/Views/SExpanderArrow.h"
#include "Widgets/Views/STileView.h"
#include "Widgets/Views/STreeView.h"

namespace
{
struct FNode
{
	FString Name;
	TArray<TSharedPtr<FNode>> Children;
};
using FNodePtr = TSharedPtr<FNode>;

FNodePtr Node(const TCHAR* Name, TArray<FNodePtr> Children = {})
{
	FNodePtr Result = MakeShared<FNode>();
	Result->Name = Name;
	Result->Children = MoveTemp(Children);
	return Result;
}

FString NamesOf(const TArray<FNodePtr>& Nodes)
{
	FString Result;
	for (const FNodePtr& Item : Nodes)
	{
		Result += Result.IsEmpty() ? TEXT("") : TEXT(",");
		Result += Item->Name;
	}
	return Result;
}

class FTreeViewTest : public FSlateTestFixture
{
protected:
	void MakeTree()
	{
		// a
		//   a1
		//     a1x
		//   a2
		// b
		Roots = {Node(TEXT("a"), {Node(TEXT("a1"), {Node(TEXT("a1x"))}), Node(TEXT("a2"))}), Node(TEXT("b"))};
		// Roots is handed over by address, so later edits of the nodes, such as the cycle test's,
		// reach the view without a new source.
		Tree = SNew(STreeView<FNodePtr>)
				   .TreeItemsSource(&Roots)
				   .SelectionMode(ESelectionMode::Single)
				   .OnGetChildren_Lambda([](FNodePtr Item, TArray<FNodePtr>& OutChildren) { OutChildren = Item->Children; })
				   .OnExpansionChanged_Lambda([this](FNodePtr Item, bool bExpanded)
											  { ExpansionLog.Add(Item->Name + (bExpanded ? TEXT("+") : TEXT("-"))); })
				   .OnGenerateRow_Lambda(
					   [](FNodePtr Item, const TSharedRef<STableViewBase>& Owner) {
						   return TSharedRef<ITableRow>(
							   SNew(STableRow<FNodePtr>, Owner)[SNew(STextBlock).Text(FText::FromString(Item->Name))]);
					   });
		OpenWindow(Tree.ToSharedRef(), FVector2D(300.0, 200.0));
	}
	// A missing row fails the test here, and the null widget returned in its place lets the
	// caller's geometry lookups go on without dereferencing a null pointer.
	TSharedRef<SWidget> RowOf(const FNodePtr& Item) const
	{
		const TSharedPtr<ITableRow> Row = Tree->WidgetFromItem(Item);
		EXPECT_TRUE(Row.IsValid()) << "no row for " << (Item.IsValid() ? *Item->Name : TEXT("null"));
		return Row.IsValid() ? Row->AsWidget() : SNullWidget::NullWidget;
	}
	// Declaring this name hides a Press that takes a position, as the drag test uses, so mouse
	// input in the tree tests goes through Click.
	void Press(FKey Key)
	{
		PressKey(Key);
		App().Tick(0.0f);
	}

	TArray<FNodePtr> Roots;
	TSharedPtr<STreeView<FNodePtr>> Tree;
	TArray<FString> ExpansionLog;
};

class FTileViewTest : public FSlateTestFixture
{
};
} // namespace

TEST_F(FTreeViewTest, ExpandingListsTheChildrenIndentedByDepthAndCollapsingHidesThem)
{
	MakeTree();
	EXPECT_EQ(NamesOf(Tree->GetLinearizedItems()), TEXT("a,b"));
	EXPECT_EQ(Tree->GetNumGeneratedChildren(), 2);

	// A click on the arrow expands.
	const TArray<TSharedRef<SExpanderArrow>> Arrows = FindWidgetsOfType<SExpanderArrow>(RowOf(Roots[0]));
	ASSERT_EQ(Arrows.Num(), 1);
	Click(CenterOf(Arrows[0]));
	App().Tick(0.0f);
	EXPECT_EQ(NamesOf(Tree->GetLinearizedItems()), TEXT("a,a1,a2,b"));
	const FNodePtr A1 = Roots[0]->Children[0];
	Tree->SetItemExpansion(A1, true);
	App().Tick(0.0f);
	EXPECT_EQ(NamesOf(Tree->GetLinearizedItems()), TEXT("a,a1,a1x,a2,b"));
	// The arrow click and the direct call both went through the expansion callback, once each and
	// in this order.
	EXPECT_EQ(ExpansionLog, TArray<FString>({FString(TEXT("a+")), FString(TEXT("a1+"))}));

	// Each level is indented by the expander's indent amount.
	auto TextLeft = [this](const FNodePtr& Item) { return RectOf(FindWidgetsOfType<STextBlock>(RowOf(Item)).Last()).Left; };
	EXPECT_NEAR(TextLeft(A1) - TextLeft(Roots[0]), 10.0, 0.01);
	EXPECT_NEAR(TextLeft(A1->Children[0]) - TextLeft(A1), 10.0, 0.01);
	// b has no children, yet its text lines up with a's, so a leaf keeps the arrow's space.
	EXPECT_NEAR(TextLeft(Roots[1]), TextLeft(Roots[0]), 0.01);

	// Collapsing a drops a1, a1x and a2 from the list but leaves a1's own expanded state alone,
	// which the last check relies on.
	Tree->SetItemExpansion(Roots[0], false);
	App().Tick(0.0f);
	EXPECT_EQ(NamesOf(Tree->GetLinearizedItems()), TEXT("a,b"));
	// Expansion below is remembered.
	Tree->SetItemExpansion(Roots[0], true);
	EXPECT_EQ(NamesOf(Tree->GetLinearizedItems()), TEXT("a,a1,a1x,a2,b"));
}

TEST_F(FTreeViewTest, LeftAndRightExpandCollapseAndWalkBetweenParentAndChild)
{
	MakeTree();
	// The click selects a and gives the tree the keyboard focus that the following key presses
	// depend on.
	Click(CenterOf(RowOf(Roots[0])));
	App().Tick(0.0f);
	Press(EKeys::Right);
	EXPECT_TRUE(Tree->IsItemExpanded(Roots[0]));
	Press(EKeys::Right);
	EXPECT_EQ(NamesOf(Tree->GetSelectedItems()), TEXT("a1"));
	Press(EKeys::Down);
	EXPECT_EQ(NamesOf(Tree->GetSelectedItems()), TEXT("a2"));
	// Left on a leaf goes to its parent, Left on an expanded parent collapses it.
	Press(EKeys::Left);
	EXPECT_EQ(NamesOf(Tree->GetSelectedItems()), TEXT("a"));
	Press(EKeys::Left);
	EXPECT_FALSE(Tree->IsItemExpanded(Roots[0]));
	EXPECT_EQ(NamesOf(Tree->GetLinearizedItems()), TEXT("a,b"));
}

// Expanded and collapsed rows show the style's arrows (a, a1 collapsed below it, b without one being a leaf).
TEST_F(FTreeViewTest, ExpandArrowsMatchTheirReferencePicture)
{
	MakeTree();
	Tree->SetItemExpansion(Roots[0], true);
	App().Tick(0.0f);
	TArray<FColor> Pixels;
	FIntVector Size;
	ASSERT_TRUE(App().TakeScreenshot(Tree.ToSharedRef(), Pixels, Size));
	TW::ExpectMatchesReference(TEXT("TreeWithArrows"), Pixels, Size);
}

TEST_F(FTreeViewTest, AnItemAmongItsOwnDescendantsIsNotListedBelowItselfAgain)
{
	MakeTree();
	// a1x points back at a: a cycle in the owner's data.
	Roots[0]->Children[0]->Children[0]->Children.Add(Roots[0]);
	Tree->SetItemExpansion(Roots[0], true);
	Tree->SetItemExpansion(Roots[0]->Children[0], true);
	// With a1x expanded, the walk would reach a again; it has to notice that a is already an
	// ancestor, or the listing would never end.
	Tree->SetItemExpansion(Roots[0]->Children[0]->Children[0], true);
	App().Tick(0.0f);
	EXPECT_EQ(NamesOf(Tree->GetLinearizedItems()), TEXT("a,a1,a1x,a2,b"));
	// The shared pointers of the cycle would keep each other alive.
	Roots[0]->Children[0]->Children[0]->Children.Reset();
}

TEST_F(FTileViewTest, TileViewsFitAsManyTilesPerLineAsTheWidthHoldsAndMoveByTileAndLine)
{
	TArray<TSharedPtr<int32>> Items;
	for (int32 Index = 0; Index < 100; ++Index)
	{
		Items.Add(MakeShared<int32>(Index));
	}
	TSharedRef<STileView<TSharedPtr<int32>>> Tiles =
		SNew(STileView<TSharedPtr<int32>>)
			.ListItemsSource(&Items)
			.ItemWidth(50.0f)
			.ItemHeight(40.0f)
			.SelectionMode(ESelectionMode::Single)
			.OnGenerateTile_Lambda(
				[](TSharedPtr<int32> Item, const TSharedRef<STableViewBase>& Owner) {
					return TSharedRef<ITableRow>(
						SNew(STableRow<TSharedPtr<int32>>, Owner)[SNew(STextBlock).Text(FText::AsNumber(*Item))]);
				});
	// 258 wide less the 8 of the scroll bar: five tiles per line; 200 high: five lines in view.
	OpenWindow(Tiles, FVector2D(258.0, 200.0));
	App().Tick(0.0f);
	EXPECT_EQ(Tiles->GetNumGeneratedChildren(), 25);
	const FSlateRect Seventh = RectOf(Tiles->WidgetFromItem(Items[7])->AsWidget());
	EXPECT_NEAR(Seventh.Left, 100.0, 0.01);
	EXPECT_NEAR(Seventh.Top, 40.0, 0.01);
	EXPECT_NEAR(Seventh.GetSize().X, 50.0, 0.01);

	Click(Seventh.GetCenter());
	App().Tick(0.0f);
	for (const FKey& Key : {EKeys::Right, EKeys::Down, EKeys::Down})
	{
		PressKey(Key);
		App().Tick(0.0f);
	}
	// Right moves from 7 to 8, and each Down adds a line of five: 13, then 18.
	EXPECT_EQ(*Tiles->GetSelectedItems()[0], 18);
	PressKey(EKeys::End);
	App().Tick(0.0f);
	EXPECT_TRUE(Tiles->IsItemVisible(Items[99]));
	// The offset counts lines, not tiles: 100 items make 20 lines, of which the last 5 are in
	// view.
	EXPECT_NEAR(Tiles->GetScrollOffset(), 20.0f - 5.0f, 1e-4f);
}
