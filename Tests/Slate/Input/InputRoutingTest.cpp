/*
 * Sends simulated pointer and key input through the Slate application and checks which widget
 * receives it: clicks, hover, focus, typing, key bindings, drag and drop, menus and modal windows.
 * The small widgets at the top serve the drag and the command tests. A press on an STestItem arms
 * drag detection, the detected drag creates an FTestItemDragOp that holds the item, and an
 * STestPanel takes the item over when it is dropped. The tests work with positions of laid-out
 * widgets, so items added to an open window need a tick before their centres are asked for.
 */
#include "Framework/Commands/GenericCommands.h"
#include "Framework/Commands/UICommandList.h"
#include "Framework/DragAndDrop/DecoratedDragDropOp.h"
#include "SlateTestFixture.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SToolTip.h"
#include "Widgets/Text/SInlineEditableTextBlock.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
// Declared early because an item points to its panel, while the panel's methods need the complete
// item type.
class STestPanel;

// A list item that can be dragged to another panel.
class STestItem : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(STestItem) {}
	SLATE_END_ARGS()

	void Construct(const FArguments&, const FString& InLabel)
	{
		Label = InLabel;
		ChildSlot[SNew(SBox).HeightOverride(20.0f)[SNew(STextBlock).Text(FText::FromString(Label))]];
	}
	virtual FReply OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent) override
	{
		// The press just arms the detection. OnDragDetected follows once the pointer has moved far
		// enough with this button held.
		return FReply::Handled().DetectDrag(AsShared(), MouseEvent.GetEffectingButton());
	}
	// Defined further down, as it needs the complete FTestItemDragOp, which in turn holds an
	// STestItem.
	virtual FReply OnDragDetected(const FGeometry&, const FPointerEvent&) override;

	FString Label;
	// Weak, because the panel already owns the item through its slot and a strong pointer back
	// would keep both alive for good.
	TWeakPtr<STestPanel> Owner;
};

class FTestItemDragOp : public FDecoratedDragDropOp
{
public:
	// Gives the operation a type identity, which lets GetOperationAs return null for a drag of
	// another kind.
	DRAG_DROP_OPERATOR_TYPE(FTestItemDragOp, FDecoratedDragDropOp)

	TSharedPtr<STestItem> Item;
	// Kept apart from bDropHandled so that a test can tell a refused drop from one that was never
	// reported.
	bool bDropped = false;
	bool bDropHandled = false;
	virtual void OnDrop(bool bDropWasHandled, const FPointerEvent&) override
	{
		bDropped = true;
		bDropHandled = bDropWasHandled;
	}
};

// A column of items that accepts items dropped on it.
class STestPanel : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(STestPanel) {}
	SLATE_END_ARGS()

	void Construct(const FArguments&) { ChildSlot[SNew(SBorder)[SAssignNew(Column, SVerticalBox)]]; }
	void Add(const TSharedRef<STestItem>& Item)
	{
		// Records the new owner, which OnDrop later uses to recognise the item's own panel and to
		// find the panel to take it from.
		Item->Owner = StaticCastSharedRef<STestPanel>(AsShared());
		Column->AddSlot().AutoHeight()[Item];
		Items.Add(Item->Label);
	}
	void Remove(const TSharedRef<STestItem>& Item)
	{
		Column->RemoveSlot(Item);
		// TArray::Remove takes out every equal string, so the labels in one panel must differ for
		// Items to keep matching the column.
		Items.Remove(Item->Label);
	}
	virtual void OnDragEnter(const FGeometry&, const FDragDropEvent& Event) override
	{
		if (TSharedPtr<FTestItemDragOp> Op = Event.GetOperationAs<FTestItemDragOp>())
		{
			// The hint appears for any test item, even one that already belongs to this panel and
			// would be refused on release.
			Op->SetToolTip(FText::FromString(TEXT("Move here")), nullptr);
		}
	}
	virtual void OnDragLeave(const FDragDropEvent& Event) override
	{
		if (TSharedPtr<FTestItemDragOp> Op = Event.GetOperationAs<FTestItemDragOp>())
		{
			Op->ResetToDefaultToolTip();
		}
	}
	virtual FReply OnDrop(const FGeometry&, const FDragDropEvent& Event) override
	{
		TSharedPtr<FTestItemDragOp> Op = Event.GetOperationAs<FTestItemDragOp>();
		// The validity test has to come first, since Op is null for a foreign drag. A drop on the
		// item's own panel is left unhandled, and so reaches the operation's OnDrop as false.
		if (!Op.IsValid() || Op->Item->Owner.Pin().Get() == this)
		{
			return FReply::Unhandled();
		}
		const TSharedRef<STestItem> Item = Op->Item.ToSharedRef();
		// The old panel must be reached before Add, which overwrites Owner. The operation's strong
		// reference keeps the item alive while it sits in no slot.
		Item->Owner.Pin()->Remove(Item);
		Add(Item);
		return FReply::Handled();
	}

	TSharedPtr<SVerticalBox> Column;
	TArray<FString> Items;
};

FReply STestItem::OnDragDetected(const FGeometry&, const FPointerEvent&)
{
	TSharedRef<FTestItemDragOp> Op = MakeShared<FTestItemDragOp>();
	Op->Item = StaticCastSharedRef<STestItem>(AsShared());
	Op->CurrentHoverText = FText::FromString(Label);
	// SetupDefaults saves the current hover text as the default, so the label has to be set before
	// it. ResetToDefaultToolTip brings that label back when the drag leaves a panel.
	Op->SetupDefaults();
	return FReply::Handled().BeginDragDrop(Op);
}

// A focusable widget that runs its command list's key bindings, as an editor's toolkit does.
class SCommandHost : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SCommandHost) {}
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, TSharedRef<FUICommandList> InCommands)
	{
		Commands = InCommands;
		ChildSlot[InArgs._Content.Widget];
	}
	// Without this the host could not be given the keyboard focus, and keys would reach it only by
	// bubbling up from a child.
	virtual bool SupportsKeyboardFocus() const override { return true; }
	virtual FReply OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent) override
	{
		// A key without a binding stays unhandled, so it can go on to the widgets further up.
		return Commands->ProcessCommandBindings(InKeyEvent) ? FReply::Handled() : FReply::Unhandled();
	}

	TSharedPtr<FUICommandList> Commands;
};
} // namespace

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class SlateInput : public FSlateTestFixture
{
};

TEST_F(SlateInput, ClicksReachTheButtonUnderThePointerUnlessDisabledOrReleasedOutside)
{
	int32 AClicks = 0, BClicks = 0;
	bool bBEnabled = true;
	TSharedPtr<SButton> A, B;
	// clang-format off
	OpenWindow(SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight()[SAssignNew(A, SButton).Text(FText::FromString(TEXT("A"))).OnClicked_Lambda([&] { ++AClicks; return FReply::Handled(); })]
		+ SVerticalBox::Slot().AutoHeight()[SAssignNew(B, SButton).Text(FText::FromString(TEXT("B"))).IsEnabled_Lambda([&] { return bBEnabled; })
			.OnClicked_Lambda([&] { ++BClicks; return FReply::Handled(); })],
		FVector2D(200.0, 200.0));
	// clang-format on
	Click(CenterOf(A.ToSharedRef()));
	EXPECT_EQ(AClicks, 1);
	EXPECT_EQ(BClicks, 0);
	EXPECT_EQ(App().GetKeyboardFocusedWidget(), A);

	// Press and release are sent separately here, to look at the button between them. While it is
	// held, the button captures the mouse, so it hears of the release even away from it.
	Press(CenterOf(A.ToSharedRef()));
	EXPECT_TRUE(A->IsPressed());
	EXPECT_TRUE(A->HasMouseCapture());
	Release(FVector2D(190.0, 190.0)); // outside: no click, capture released
	EXPECT_EQ(AClicks, 1);
	EXPECT_FALSE(A->IsPressed());
	EXPECT_FALSE(App().HasAnyMouseCaptor());

	// The enabled state is bound to this flag, so the change takes effect for the next click
	// without a tick.
	bBEnabled = false;
	Click(CenterOf(B.ToSharedRef()));
	EXPECT_EQ(BClicks, 0);
	bBEnabled = true;
	Click(CenterOf(B.ToSharedRef()));
	EXPECT_EQ(BClicks, 1);

	PressKey(EKeys::Enter); // B has focus now
	EXPECT_EQ(BClicks, 2);
}

TEST_F(SlateInput, HoverFollowsThePointerAndToolTipsAppearAfterTheDelay)
{
	TSharedPtr<SButton> Button;
	TSharedPtr<SBox> Plain;
	// clang-format off
	OpenWindow(SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight()[SAssignNew(Button, SButton).Text(FText::FromString(TEXT("Fit"))).ToolTipText(FText::FromString(TEXT("Fits the hulls")))]
		+ SVerticalBox::Slot().AutoHeight()[SAssignNew(Plain, SBox).HeightOverride(30.0f)],
		FVector2D(200.0, 100.0));
	// clang-format on
	MoveTo(CenterOf(Button.ToSharedRef()));
	EXPECT_TRUE(Button->IsHovered());
	// The delay lies between the two ticks: 0.05 seconds is too short, and 0.25 in total is
	// enough.
	App().Tick(0.05f);
	EXPECT_FALSE(App().GetActiveToolTip().IsValid());
	App().Tick(0.2f);
	ASSERT_TRUE(App().GetActiveToolTip().IsValid());
	EXPECT_EQ(StaticCastSharedRef<SToolTip>(App().GetActiveToolTip()->AsWidget())->GetTextTooltip().ToString(), TEXT("Fits the hulls"));

	// The tooltip has to go with the move itself, as no tick follows before the checks.
	MoveTo(CenterOf(Plain.ToSharedRef()));
	EXPECT_FALSE(Button->IsHovered());
	EXPECT_TRUE(Plain->IsHovered());
	EXPECT_FALSE(App().GetActiveToolTip().IsValid());
}

TEST_F(SlateInput, CheckBoxesToggleAndBoundStatesStayWithTheirOwner)
{
	TArray<ECheckBoxState> Heard;
	ECheckBoxState Owned = ECheckBoxState::Checked;
	// Free keeps its own state. Bound shows whatever Owned holds, and Radio differs from a plain
	// check box by its style.
	TSharedPtr<SCheckBox> Free, Bound, Radio;
	// clang-format off
	OpenWindow(SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight()[SAssignNew(Free, SCheckBox).OnCheckStateChanged_Lambda([&](ECheckBoxState S) { Heard.Add(S); })]
		+ SVerticalBox::Slot().AutoHeight()[SAssignNew(Bound, SCheckBox).IsChecked_Lambda([&] { return Owned; })
			.OnCheckStateChanged_Lambda([&](ECheckBoxState S) { Owned = S; })[SNew(STextBlock).Text(FText::FromString(TEXT("Bound")))]]
		+ SVerticalBox::Slot().AutoHeight()[SAssignNew(Radio, SCheckBox).Style(FAppStyle::Get(), "RadioButton")],
		FVector2D(200.0, 100.0));
	// clang-format on
	Click(CenterOf(Free.ToSharedRef()));
	Click(CenterOf(Free.ToSharedRef()));
	EXPECT_EQ(Heard, (TArray<ECheckBoxState>{ECheckBoxState::Checked, ECheckBoxState::Unchecked}));
	// The click changes Bound only by way of the callback: it writes Unchecked to Owned, and
	// GetCheckedState reads that back through the IsChecked lambda.
	Click(CenterOf(Bound.ToSharedRef()));
	EXPECT_EQ(Owned, ECheckBoxState::Unchecked);
	EXPECT_EQ(Bound->GetCheckedState(), ECheckBoxState::Unchecked);
	PressKey(EKeys::SpaceBar); // the bound box has focus from the click
	EXPECT_EQ(Owned, ECheckBoxState::Checked);
	Click(CenterOf(Radio.ToSharedRef()));
	EXPECT_TRUE(Radio->IsChecked());
}

TEST_F(SlateInput, TypedTextGoesToTheFocusedFieldAndCommitsOnEnterOrFocusLoss)
{
	TArray<FString> Commits;
	TArray<ETextCommit::Type> Kinds;
	TSharedPtr<SEditableTextBox> Name, Other;
	auto OnCommit = [&](const FText& Text, ETextCommit::Type Kind)
	{
		Commits.Add(Text.ToString());
		Kinds.Add(Kind);
	};
	// clang-format off
	OpenWindow(SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight()[SAssignNew(Name, SEditableTextBox).Text(FText::FromString(TEXT("Hull"))).OnTextCommitted_Lambda(OnCommit)]
		+ SVerticalBox::Slot().AutoHeight()[SAssignNew(Other, SEditableTextBox).OnTextCommitted_Lambda(OnCommit)],
		FVector2D(300.0, 100.0));
	// clang-format on
	Click(RectOf(Name.ToSharedRef()).GetBottomRight() - FVector2D(2.0, 2.0)); // caret at the end
	ASSERT_TRUE(Name->HasKeyboardFocus());
	// Typing gives "Hull_01" with the caret at the end. Left moves it before the 1, BackSpace
	// removes the 0, and the 2 goes in there, which makes "Hull_21".
	Type(TEXT("_01"));
	PressKey(EKeys::Left);
	PressKey(EKeys::BackSpace);
	Type(TEXT("2"));
	EXPECT_EQ(Name->GetText().ToString(), TEXT("Hull_21"));
	PressKey(EKeys::Enter);
	EXPECT_FALSE(Name->HasKeyboardFocus());

	Click(CenterOf(Name.ToSharedRef()));
	Type(TEXT("x"));
	Click(CenterOf(Other.ToSharedRef())); // focus moves: the first field commits
	PressKey(EKeys::Escape);			  // nothing typed: the second field commits its unchanged text as cleared
	// The commits are read by index below, so a wrong count has to end the test here.
	ASSERT_EQ(Commits.Num(), 3);
	EXPECT_EQ(Commits[0], TEXT("Hull_21"));
	EXPECT_EQ(Kinds[0], ETextCommit::OnEnter);
	// The click in the middle of the field puts the caret at a place the test does not fix, so it
	// checks for the x without saying where it stands.
	EXPECT_TRUE(Commits[1].StartsWith(TEXT("Hull")) && Commits[1].Contains(TEXT("x")));
	EXPECT_EQ(Kinds[1], ETextCommit::OnUserMovedFocus);
	EXPECT_EQ(Kinds[2], ETextCommit::OnCleared);
}

TEST_F(SlateInput, DoubleClickRenamesInPlaceAndVerificationCanRefuse)
{
	TArray<FString> Committed;
	TSharedPtr<SInlineEditableTextBlock> Inline;
	// clang-format off
	OpenWindow(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()
		[
			SAssignNew(Inline, SInlineEditableTextBlock).Text(FText::FromString(TEXT("Hull")))
				.OnVerifyTextChanged_Lambda([](const FText& Text, FText& OutError)
				{
					// The message is filled in on each call; the returned bool alone decides
					// whether the text is refused.
					OutError = FText::FromString(TEXT("A name cannot be empty."));
					return !Text.IsEmpty();
				})
				.OnTextCommitted_Lambda([&](const FText& Text, ETextCommit::Type) { Committed.Add(Text.ToString()); })
		],
		FVector2D(300.0, 100.0));
	// clang-format on
	DoubleClick(CenterOf(Inline.ToSharedRef()));
	ASSERT_TRUE(Inline->IsInEditMode());
	// The focus is checked after a tick, which gives the new edit field time to receive it.
	App().Tick(0.0f);
	EXPECT_TRUE(Inline->GetEditableTextBox()->HasKeyboardFocus());
	// Four presses, one for each letter of "Hull".
	for (int32 Index = 0; Index < 4; ++Index)
	{
		PressKey(EKeys::BackSpace);
	}
	PressKey(EKeys::Enter); // empty: refused, still editing
	EXPECT_TRUE(Inline->IsInEditMode());
	EXPECT_EQ(Inline->GetErrorMessage().ToString(), TEXT("A name cannot be empty."));
	Type(TEXT("Box"));
	PressKey(EKeys::Enter);
	EXPECT_FALSE(Inline->IsInEditMode());
	// A single entry shows that the refused Enter did not commit an empty name on the way.
	EXPECT_EQ(Committed, (TArray<FString>{TEXT("Box")}));
	EXPECT_EQ(Inline->GetText().ToString(), TEXT("Box"));
}

TEST_F(SlateInput, KeyChordsRunTheFocusedWidgetsCommands)
{
	// This fixture does not register the commands, so the test does it before the first Get() and
	// undoes it at the end.
	FGenericCommands::Register();
	int32 Renames = 0;
	TSharedRef<FUICommandList> Commands = MakeShared<FUICommandList>();
	Commands->MapAction(FGenericCommands::Get().Rename, FExecuteAction::CreateLambda([&] { ++Renames; }));
	TSharedPtr<SCommandHost> Host;
	TSharedPtr<SEditableTextBox> Field;
	OpenWindow(SAssignNew(Host, SCommandHost, Commands)[SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[SAssignNew(Field, SEditableTextBox)]],
			   FVector2D(200.0, 100.0));
	PressKey(EKeys::F2); // nothing focused: the key goes to the active window, which has no commands
	EXPECT_EQ(Renames, 0);
	// The host accepts the focus because SupportsKeyboardFocus returns true, so F2 now goes
	// straight to its OnKeyDown.
	App().SetKeyboardFocus(Host);
	PressKey(EKeys::F2);
	EXPECT_EQ(Renames, 1);
	App().SetKeyboardFocus(Field); // the field does not take F2: it bubbles up to the host
	PressKey(EKeys::F2);
	EXPECT_EQ(Renames, 2);
	FGenericCommands::Unregister();
}

TEST_F(SlateInput, DragAndDropMovesAnItemBetweenTwoPanels)
{
	TSharedPtr<STestPanel> Left, Right;
	// clang-format off
	OpenWindow(SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().FillWidth(1.0f)[SAssignNew(Left, STestPanel)]
		+ SHorizontalBox::Slot().FillWidth(1.0f)[SAssignNew(Right, STestPanel)],
		FVector2D(400.0, 200.0));
	// clang-format on
	TSharedRef<STestItem> Box = SNew(STestItem, FString(TEXT("Box")));
	Left->Add(Box);
	Left->Add(SNew(STestItem, FString(TEXT("Sphere"))));
	// Lays out the two new items, so that CenterOf has a real position to return.
	App().Tick(0.0f);

	const FVector2D Start = CenterOf(Box);
	Press(Start);
	MoveTo(Start + FVector2D(2.0, 0.0)); // under the trigger distance
	EXPECT_FALSE(App().IsDragDropping());
	// Past the trigger distance but still inside the left panel, which takes the left 200 units of
	// the window.
	MoveTo(Start + FVector2D(20.0, 0.0));
	ASSERT_TRUE(App().IsDragDropping());
	const TSharedPtr<FTestItemDragOp> Op = StaticCastSharedPtr<FTestItemDragOp>(App().GetDragDroppingContent());
	ASSERT_TRUE(Op->IsOfType<FDecoratedDragDropOp>());
	EXPECT_EQ(Op->GetHoverText().ToString(), TEXT("Move here")); // over the left panel
	// Leaving the left panel resets the hint to the item's label, and entering the right one, from
	// 200 to 400, sets it again. The text is the same as before, though it now comes from the
	// other panel.
	MoveTo(FVector2D(300.0, 100.0));
	EXPECT_EQ(Op->GetHoverText().ToString(), TEXT("Move here"));
	Release(FVector2D(300.0, 100.0));

	EXPECT_FALSE(App().IsDragDropping());
	EXPECT_TRUE(Op->bDropped);
	EXPECT_TRUE(Op->bDropHandled);
	// OnDrop removed the label from one list and added it to the other, so Box must be missing on
	// the left as well as present on the right.
	EXPECT_EQ(Left->Items, (TArray<FString>{TEXT("Sphere")}));
	EXPECT_EQ(Right->Items, (TArray<FString>{TEXT("Box")}));
	App().Tick(0.0f);
	// After the layout pass the item itself lies right of the middle of the 400-unit window, so
	// the widget moved and not just its label.
	EXPECT_GE(RectOf(Box).Left, 200.0f);
}

TEST_F(SlateInput, ADropOnNoTargetReportsItUnhandled)
{
	TSharedPtr<STestPanel> Only;
	OpenWindow(SNew(SHorizontalBox) + SHorizontalBox::Slot().FillWidth(1.0f)[SAssignNew(Only, STestPanel)], FVector2D(200.0, 100.0));
	TSharedRef<STestItem> Item = SNew(STestItem, FString(TEXT("Capsule")));
	Only->Add(Item);
	App().Tick(0.0f);
	Press(CenterOf(Item));
	// The item is 20 units high, so 30 below its centre is off the item yet still over the panel
	// that owns it.
	MoveTo(CenterOf(Item) + FVector2D(0.0, 30.0));
	const TSharedPtr<FTestItemDragOp> Op = StaticCastSharedPtr<FTestItemDragOp>(App().GetDragDroppingContent());
	ASSERT_TRUE(Op.IsValid());
	Release(CenterOf(Item) + FVector2D(0.0, 30.0)); // its own panel refuses
	// The operation hears of the drop even when no widget takes it, and the item stays where it
	// was.
	EXPECT_TRUE(Op->bDropped);
	EXPECT_FALSE(Op->bDropHandled);
	EXPECT_EQ(Only->Items, (TArray<FString>{TEXT("Capsule")}));
}

TEST_F(SlateInput, ContextMenusOpenAtTheClickAndCloseOnAClickOutside)
{
	int32 MenuClicks = 0;
	TSharedPtr<SBorder> Area;
	OpenWindow(SAssignNew(Area, SBorder).OnMouseButtonDown_Lambda(
				   [&](const FGeometry&, const FPointerEvent& Event)
				   {
					   // Other buttons are left unhandled, so just a right click opens the menu.
					   if (Event.GetEffectingButton() != EKeys::RightMouseButton)
					   {
						   return FReply::Unhandled();
					   }
					   // The path is found when the click arrives; Area has been assigned and laid
					   // out in its window by then.
					   FWidgetPath Path;
					   App().FindPathToWidget(Area.ToSharedRef(), Path);
					   App().PushMenu(Area.ToSharedRef(), Path,
									  SNew(SButton).Text(FText::FromString(TEXT("Delete"))).OnClicked_Lambda([&] { ++MenuClicks; return FReply::Handled(); }),
									  Event.GetScreenSpacePosition(), FPopupTransitionEffect(FPopupTransitionEffect::ContextMenu));
					   return FReply::Handled();
				   }),
			   FVector2D(400.0, 300.0));
	Click(FVector2D(100.0, 100.0), EKeys::RightMouseButton);
	ASSERT_TRUE(App().AnyMenusVisible());
	const TSharedRef<SWindow> Menu = App().GetMenuWindows()[0];
	// With room to spare in the window, the menu's top left corner lies exactly at the click.
	EXPECT_EQ(Menu->GetPositionInScreen(), FVector2D(100.0, 100.0));
	EXPECT_GT(Menu->GetClientSizeInScreen().X, 0.0);
	Click(Menu->GetRectInScreen().GetCenter()); // the menu is above the window
	EXPECT_EQ(MenuClicks, 1);
	Click(FVector2D(350.0, 250.0));
	EXPECT_FALSE(App().AnyMenusVisible());
	EXPECT_EQ(MenuClicks, 1);
}

TEST_F(SlateInput, AMenuTellsOfItsDismissalOnceWhicheverWayItCloses)
{
	const TSharedPtr<SBorder> Area = SNew(SBorder);
	OpenWindow(Area.ToSharedRef(), FVector2D(400.0, 300.0));
	// The three ways to close a menu, each tried on a fresh menu in the loop below.
	enum class EClose : uint8
	{
		Itself,
		AllMenus,
		ClickOutside,
	};
	for (const EClose Close : {EClose::Itself, EClose::AllMenus, EClose::ClickOutside})
	{
		const TSharedPtr<IMenu> Menu = App().PushMenu(Area.ToSharedRef(), FWidgetPath(), SNew(SBorder), FVector2D(50.0, 50.0),
													  FPopupTransitionEffect(FPopupTransitionEffect::ContextMenu));
		ASSERT_TRUE(Menu.IsValid());
		TArray<IMenu*> Heard;
		// Set inside the callback, to show that the menu is already off the screen when its
		// dismissal is announced.
		bool bClosedWhenHeard = false;
		Menu->GetOnMenuDismissed().AddLambda(
			[&](TSharedRef<IMenu> Dismissed)
			{
				Heard.Add(&Dismissed.Get());
				bClosedWhenHeard = !App().AnyMenusVisible();
			});
		if (Close == EClose::Itself)
			Menu->Dismiss();
		else if (Close == EClose::AllMenus)
			App().DismissAllMenus();
		else
			Click(FVector2D(350.0, 250.0));
		// The menu is closed by now. Both further dismissals must pass without a second call, so
		// Heard has to hold exactly one pointer, whichever way came first.
		Menu->Dismiss();
		App().DismissAllMenus();
		EXPECT_EQ(Heard, TArray<IMenu*>{Menu.Get()}) << int32(Close);
		EXPECT_TRUE(bClosedWhenHeard) << int32(Close);
	}
}

TEST_F(SlateInput, AModalWindowTakesTheInputFromTheWindowsUnderIt)
{
	int32 BackClicks = 0, ModalClicks = 0;
	TSharedRef<SButton> Back = SNew(SButton).OnClicked_Lambda([&] { ++BackClicks; return FReply::Handled(); });
	OpenWindow(Back, FVector2D(400.0, 300.0));
	TSharedRef<SButton> Ok = SNew(SButton).Text(FText::FromString(TEXT("OK"))).OnClicked_Lambda([&] { ++ModalClicks; return FReply::Handled(); });
	TSharedRef<SWindow> Modal = SNew(SWindow).ClientSize(FVector2D(100.0, 50.0)).ScreenPosition(FVector2D(150.0, 120.0))[Ok];
	App().AddModalWindow(Modal, nullptr);
	App().Tick(0.0f);
	// The modal window covers 150 to 250 across and 120 to 170 down, so this point lies outside it
	// and over Back, which fills its window.
	Click(FVector2D(20.0, 20.0)); // on the window below
	EXPECT_EQ(BackClicks, 0);
	Click(CenterOf(Ok));
	EXPECT_EQ(ModalClicks, 1);
	EXPECT_EQ(App().GetActiveModalWindow(), Modal);
	Modal->RequestDestroyWindow();
	// Ticks once between the request to destroy the window and the next click, so that the modal
	// window is gone and the same point reaches Back again.
	App().Tick(0.0f);
	Click(FVector2D(20.0, 20.0));
	EXPECT_EQ(BackClicks, 1);
}
