/*
 * Drives numeric spin boxes with simulated mouse and keyboard input and checks the value they
 * settle on and the callbacks they report. A test puts one widget at the window's top left in a
 * box 100 wide, so a pointer x from 0 to 100 reads as a percentage of its width. Dragging and
 * typing go through shared helpers that rely on that geometry, so the widget has to be opened
 * first. The table tests restart the application for every case, which keeps focus, mouse capture
 * and windows from one case out of the next.
 */
#include "SlateTestFixture.h"
#include "Widgets/Input/SNumericEntryBox.h"
#include "Widgets/Input/SSpinBox.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"

class SlateSpinBox : public FSlateTestFixture
{
protected:
	// Puts the widget at the window's top left in a 100 by 20 box.
	void OpenAtTopLeft(const TSharedRef<SWidget>& Widget)
	{
		// The auto-height slot and left alignment keep the box at 100 by 20; stretched to the 200
		// by 100 window, x = 50 would no longer be its middle.
		OpenWindow(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight().HAlign(
											HAlign_Left)[SNew(SBox).WidthOverride(100.0f).HeightOverride(20.0f)[Widget]],
				   FVector2D(200.0, 100.0));
	}
	void Drag(double FromX, double ToX)
	{
		Press(FVector2D(FromX, 10.0));
		// The way is covered in two moves, so a box that counts movement has to add both up: from
		// 10 to 30 it sees 10 units and then 10 more.
		MoveTo(FVector2D((FromX + ToX) * 0.5, 10.0));
		MoveTo(FVector2D(ToX, 10.0));
		Release(FVector2D(ToX, 10.0));
	}
	// Clicks the box to show its text field, erases what it holds, types the text and presses the key.
	template <typename NumericType> void TypeInto(SSpinBox<NumericType>& Box, const FString& Text, FKey Key = EKeys::Enter)
	{
		Click(FVector2D(50.0, 10.0));
		// A fatal assertion leaves only this helper; the calling test goes on to its own checks.
		ASSERT_TRUE(Box.IsInTextMode());
		ASSERT_TRUE(Box.GetEditableTextBox()->HasKeyboardFocus());
		// The length is read once, before the first erase. Backspace alone empties the field
		// because the click leaves the caret at the end of the text.
		for (int32 Index = Box.GetEditableTextBox()->GetText().ToString().Len(); Index > 0; --Index)
		{
			PressKey(EKeys::BackSpace);
		}
		Type(Text);
		PressKey(Key);
	}
};

TEST_F(SlateSpinBox, DraggingChangesTheValueWithinItsLimitsAndSnapsToDelta)
{
	struct FCase
	{
		const char* Name;
		// A limit left unset leaves that side open. The slider pair sets the range the pointer is
		// mapped onto, while the value pair also clamps the result.
		TOptional<float> MinValue, MaxValue, MinSlider, MaxSlider;
		float Delta;
		float Exponent;
		float Start;
		double FromX, ToX;
		float Expected;
	};
	TOptional<float> None;
	// Worked through: x = 75 on 0 to 10 gives 7.5, and 73 gives 7.3, which delta 1 snaps to 7.
	// Halfway with exponent 2 is 0.5 * 0.5 * 100 = 25. Without a range, 20 units at 0.5 added to 3
	// make 13, and 10 units to the left take 3 to -7. In the last row 0 - 40 stops at -5.
	const FCase Cases[] = {
		{"the pointer's place across the range picks the value", 0.0f, 10.0f, None, None, 0.0f, 1.0f, 5.0f, 50, 75, 7.5f},
		{"a delta snaps the picked value", 0.0f, 10.0f, None, None, 1.0f, 1.0f, 5.0f, 50, 73, 7.0f},
		{"the slider exponent bends the range", None, None, 0.0f, 100.0f, 0.0f, 2.0f, 0.0f, 10, 50, 25.0f},
		{"past the box's end the value is the range's end", None, None, 0.0f, 100.0f, 0.0f, 1.0f, 0.0f, 10, 180, 100.0f},
		{"the hard maximum holds inside a wider slider range", None, 40.0f, 0.0f, 100.0f, 0.0f, 1.0f, 0.0f, 10, 90, 40.0f},
		{"without a range every unit moved adds delta", None, None, None, None, 0.5f, 1.0f, 3.0f, 10, 30, 13.0f},
		{"without a range and delta every unit adds one", None, None, None, None, 0.0f, 1.0f, 3.0f, 40, 30, -7.0f},
		{"an open range still stops at its one limit", -5.0f, None, None, None, 1.0f, 1.0f, 0.0f, 50, 10, -5.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The test framework has already run SetUp once for the test, so that application is shut
		// down before another is started for this case.
		FSlateApplication::Shutdown();
		SetUp();
		Buttons.Empty();
		// The handlers capture these locals by reference, so the box must get no input after the
		// iteration ends.
		TArray<float> Changed, Ended;
		TArray<TPair<float, ETextCommit::Type>> Committed;
		int32 Began = 0;
		TSharedRef<SSpinBox<float>> Box = SNew(SSpinBox<float>)
											  .Value(Case.Start)
											  .MinValue(Case.MinValue)
											  .MaxValue(Case.MaxValue)
											  .MinSliderValue(Case.MinSlider)
											  .MaxSliderValue(Case.MaxSlider)
											  .Delta(Case.Delta)
											  .SliderExponent(Case.Exponent)
											  .OnValueChanged_Lambda([&](float V) { Changed.Add(V); })
											  .OnValueCommitted_Lambda(
												  [&](float V, ETextCommit::Type K) {
													  Committed.Add({V, K});
												  })
											  .OnBeginSliderMovement_Lambda([&] { ++Began; })
											  .OnEndSliderMovement_Lambda([&](float V) { Ended.Add(V); });
		OpenAtTopLeft(Box);
		Drag(Case.FromX, Case.ToX);
		EXPECT_FLOAT_EQ(Box->GetValue(), Case.Expected);
		EXPECT_EQ(Began, 1);
		ASSERT_FALSE(Changed.IsEmpty());
		EXPECT_FLOAT_EQ(Changed.Last(), Case.Expected);
		// One entry is expected, equal to the final value: the end of the movement is reported
		// once, not for every move.
		EXPECT_EQ(Ended, TArray<float>{Box->GetValue()});
		// Moves report only changes; the single commit comes from the drag as a whole and carries
		// the same kind as pressing Enter.
		ASSERT_EQ(Committed.Num(), 1);
		EXPECT_EQ(Committed[0].Value, ETextCommit::OnEnter);
		EXPECT_FALSE(Box->IsDragging());
		EXPECT_FALSE(Box->IsInTextMode());
		EXPECT_FALSE(Box->HasMouseCapture());
	}
}

TEST_F(SlateSpinBox, IntegerDragsRoundAndSmallMovesAreClicks)
{
	// The box reads this variable through its bound value, and the change handler writes it back,
	// so a drag shows up here only if both directions work.
	int32 Value = 10;
	int32 Began = 0;
	TSharedRef<SSpinBox<int32>> Box = SNew(SSpinBox<int32>)
										  .Value_Lambda([&] { return Value; })
										  .OnValueChanged_Lambda([&](int32 V) { Value = V; })
										  .OnBeginSliderMovement_Lambda([&] { ++Began; });
	OpenAtTopLeft(Box);
	// Held while moving less than the drag distance: no slider movement, the release opens the text field.
	Press(FVector2D(50.0, 10.0));
	// The mouse is captured on the press, before it is known whether this becomes a drag or a
	// click.
	EXPECT_TRUE(Box->HasMouseCapture());
	MoveTo(FVector2D(53.0, 10.0));
	Release(FVector2D(53.0, 10.0));
	EXPECT_EQ(Began, 0);
	EXPECT_EQ(Value, 10);
	EXPECT_TRUE(Box->IsInTextMode());
	// The text field has to close first, or the drag below would start in it instead of on the
	// slider.
	PressKey(EKeys::Escape);
	EXPECT_FALSE(Box->IsInTextMode());
	// A bound value moves with its owner: 7.4 units at one per unit is 7.
	Drag(20.0, 27.4);
	// Began counts over the whole test, so 1 also proves that the short move above started no
	// slider movement. The value becomes 10 + 7 = 17, so the travel made before the drag was
	// recognised counts too.
	EXPECT_EQ(Began, 1);
	EXPECT_EQ(Value, 17);
}

TEST_F(SlateSpinBox, DragsPastTheTypesRangeStopAtItsEnds)
{
	// Without a range every unit moved adds delta, so 80 units ask for 3.2e20, far past the int64
	// maximum of about 9.2e18. The sum has to stop at the limit instead of wrapping round.
	TSharedRef<SSpinBox<int64>> Box = SNew(SSpinBox<int64>).Delta(int64(4000000000000000000));
	OpenAtTopLeft(Box);
	Drag(10.0, 90.0);
	EXPECT_EQ(Box->GetValue(), TNumericLimits<int64>::Max());
	Drag(90.0, 10.0);
	EXPECT_EQ(Box->GetValue(), TNumericLimits<int64>::Lowest());
}

TEST_F(SlateSpinBox, TypedTextIsCommittedClampedOrRefused)
{
	struct FCase
	{
		const char* Text;
		bool bAccepted;
		int32 Expected;
	};
	// A number outside 0 to 64 is clamped and still committed: 100 becomes 64 and -3 becomes 0.
	// Text that is no whole int32 is refused and leaves the starting 5, which no accepted row
	// expects. The last row is one below the int32 minimum and is refused, not clamped to 0.
	const FCase Cases[] = {
		{"12", true, 12},		   {" 7 ", true, 7}, {"100", true, 64}, {"-3", true, 0},	 {"abc", false, 5},
		{"nan", false, 5},		   {"", false, 5},	 {"1.5", false, 5}, {"12abc", false, 5}, {"99999999999", false, 5},
		{"-2147483649", false, 5},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Text);
		FSlateApplication::Shutdown();
		SetUp();
		TArray<TPair<int32, ETextCommit::Type>> Committed;
		TSharedRef<SSpinBox<int32>> Box = SNew(SSpinBox<int32>)
											  .Value(5)
											  .MinValue(0)
											  .MaxValue(64)
											  .OnValueCommitted_Lambda(
												  [&](int32 V, ETextCommit::Type K) {
													  Committed.Add({V, K});
												  });
		OpenAtTopLeft(Box);
		TypeInto(*Box, Case.Text);
		EXPECT_EQ(Box->GetValue(), Case.Expected);
		// Enter closes the text field even when the text was refused.
		EXPECT_FALSE(Box->IsInTextMode());
		if (Case.bAccepted)
		{
			ASSERT_EQ(Committed.Num(), 1);
			EXPECT_EQ(Committed[0].Key, Case.Expected);
			EXPECT_EQ(Committed[0].Value, ETextCommit::OnEnter);
		}
		else
		{
			EXPECT_TRUE(Committed.IsEmpty());
		}
	}
	// Floating-point text must be finite and fit the type.
	struct FFloatCase
	{
		const char* Text;
		TOptional<float> Expected;
	};
	// An unset result means refused. 1e39 fits a double but not a float, whose maximum is about
	// 3.4e38; 1e400 overflows both.
	const FFloatCase FloatCases[] = {
		{"0.25", 0.25f}, {"-1e3", -1000.0f}, {"nan", {}}, {"inf", {}}, {"-inf", {}}, {"1e39", {}}, {"1e400", {}},
	};
	for (const FFloatCase& Case : FloatCases)
	{
		SCOPED_TRACE(Case.Text);
		FSlateApplication::Shutdown();
		SetUp();
		TSharedRef<SSpinBox<float>> Box = SNew(SSpinBox<float>).Value(2.0f);
		OpenAtTopLeft(Box);
		TypeInto(*Box, Case.Text);
		EXPECT_FLOAT_EQ(Box->GetValue(), Case.Expected.Get(2.0f));
		// The entry box's own parser has to agree with the spin box on what counts as a number.
		EXPECT_EQ((SNew(SNumericEntryBox<float>))->ParseValue(Case.Text), Case.Expected);
	}
}

TEST_F(SlateSpinBox, EscapeRevertsTypingAndMovingFocusAwayCommits)
{
	TArray<TPair<float, ETextCommit::Type>> Committed;
	TSharedRef<SSpinBox<float>> Box = SNew(SSpinBox<float>)
										  .Value(1.0f)
										  .OnValueCommitted_Lambda(
											  [&](float V, ETextCommit::Type K) {
												  Committed.Add({V, K});
											  });
	OpenAtTopLeft(Box);
	TypeInto(*Box, TEXT("50"), EKeys::Escape);
	EXPECT_FLOAT_EQ(Box->GetValue(), 1.0f);
	EXPECT_TRUE(Committed.IsEmpty());
	EXPECT_FALSE(Box->IsInTextMode());
	EXPECT_FALSE(Box->GetEditableTextBox()->HasKeyboardFocus());

	// Nothing is erased this time, so the typed digit joins the text already shown.
	Click(FVector2D(50.0, 10.0));
	Type(TEXT("5"));
	App().ClearKeyboardFocus(EFocusCause::Mouse);
	EXPECT_FLOAT_EQ(Box->GetValue(), 1.05f); // "1.0" with the 5 typed at its end
	ASSERT_EQ(Committed.Num(), 1);
	EXPECT_EQ(Committed[0].Value, ETextCommit::OnUserMovedFocus);
}

TEST_F(SlateSpinBox, NumericEntryBoxesSpinWhenAllowedAndTakeTypingWhenUndetermined)
{
	// Unset stands for an undetermined value, and the entry box reads it again through the bound
	// lambda.
	TOptional<float> Value;
	TArray<float> Changed;
	int32 Began = 0;
	TSharedRef<SNumericEntryBox<float>> Entry = SNew(SNumericEntryBox<float>)
													.AllowSpin(true)
													.Value_Lambda([&] { return Value; })
													.MinValue(0.0f)
													.MaxValue(1.0f)
													.OnValueChanged_Lambda(
														[&](float V)
														{
															Value = V;
															Changed.Add(V);
														})
													.OnBeginSliderMovement_Lambda([&] { ++Began; });
	ASSERT_TRUE(Entry->GetSpinBox().IsValid());
	OpenAtTopLeft(Entry);
	// Undetermined: the text field shows, and typing a number sets the value.
	EXPECT_EQ(Entry->GetEditableTextBox()->GetText().ToString(), TEXT("Multiple Values"));
	FWidgetPath Path;
	// No path to the spin part means that it is not among the widgets the window currently shows.
	EXPECT_FALSE(App().FindPathToWidget(Entry->GetSpinBox().ToSharedRef(), Path));
	Click(FVector2D(50.0, 10.0));
	EXPECT_TRUE(Entry->GetEditableTextBox()->HasKeyboardFocus());
	EXPECT_EQ(Entry->GetEditableTextBox()->GetText().ToString(), TEXT("Multiple Values"));
	// The placeholder stays in the field as ordinary text after the click, so its 15 characters
	// are erased one by one from the end.
	PressKey(EKeys::End);
	for (int32 Index = 0; Index < 15; ++Index)
	{
		PressKey(EKeys::BackSpace);
	}
	Type(TEXT("0.5"));
	PressKey(EKeys::Enter);
	EXPECT_EQ(Value, TOptional<float>(0.5f));
	// The entry box swaps the text field for the spin part on this tick, now that the value is
	// set.
	App().Tick(0.0f);
	// Set: the spin part shows and a drag across it picks the value in the limits.
	EXPECT_TRUE(App().FindPathToWidget(Entry->GetSpinBox().ToSharedRef(), Path));
	Drag(50.0, 90.0);
	EXPECT_EQ(Began, 1);
	EXPECT_FLOAT_EQ(Value.Get(0.0f), 0.9f);
	EXPECT_FLOAT_EQ(Changed.Last(), 0.9f);
	// Without AllowSpin the entry box has no spin part at all.
	EXPECT_FALSE((SNew(SNumericEntryBox<float>))->GetSpinBox().IsValid());
}
