/*
 * Drives the colour picker through real windows and simulated mouse input, and checks what its
 * callbacks report. Each test takes a log from the fixture, binds it to the picker's arguments,
 * opens the picker and ticks the application, so that layout and window changes are done before it
 * looks at them. Presses and moves are aimed at the red slider's on-screen rectangle, or colours
 * are set directly on the widget. The logs belong to the fixture because a callback can still fire
 * during teardown.
 */
#include "SlateTestFixture.h"
#include "Widgets/Colors/SColorPicker.h"
#include "Widgets/Input/SSlider.h"

namespace
{
struct FPickerLog
{
	TArray<FLinearColor> Committed;
	TArray<FLinearColor> Cancelled;
	int32 Closed = 0;
};

FColorPickerArgs MakeArgs(FPickerLog& Log, const FLinearColor& Initial)
{
	FColorPickerArgs Args;
	Args.InitialColor = Initial;
	// The lambdas hold the log by reference, so it must live until the picker's window has closed.
	Args.OnColorCommitted = FOnLinearColorValueChanged::CreateLambda([&Log](FLinearColor C) { Log.Committed.Add(C); });
	Args.OnColorPickerCancelled = FOnColorPickerCancelled::CreateLambda([&Log](FLinearColor C) { Log.Cancelled.Add(C); });
	Args.OnColorPickerWindowClosed = FOnWindowClosed::CreateLambda([&Log](const TSharedRef<SWindow>&) { ++Log.Closed; });
	return Args;
}

// The first widget of the type under Root, depth first.
template <typename WidgetType> TSharedPtr<WidgetType> FindFirst(const TSharedRef<SWidget>& Root, const FName Type)
{
	if (Root->GetType() == Type)
		return StaticCastSharedRef<WidgetType>(Root);
	FChildren* Children = Root->GetChildren();
	// A null child list ends the search of this branch instead of being dereferenced.
	for (int32 Index = 0; Children && Index < Children->Num(); ++Index)
	{
		if (const TSharedPtr<WidgetType> Found = FindFirst<WidgetType>(Children->GetChildAt(Index), Type))
			return Found;
	}
	return nullptr;
}
} // namespace

class FColorPickerTest : public FSlateTestFixture
{
protected:
	virtual void TearDown() override
	{
		// The picker has to go while the application and the logs still exist, because closing it
		// runs the close callback, which writes to a log.
		DestroyColorPicker();
		FSlateTestFixture::TearDown();
	}
	void Flush() { App().Tick(0.0f); }
	// A log that outlives the test body: a picker still open at its end reports its closing from TearDown.
	FPickerLog& MakeLog() { return *Logs.Add_GetRef(MakeUnique<FPickerLog>()); }

private:
	// Each log has its own allocation, so a reference from MakeLog stays valid when a later call
	// makes the array grow.
	TArray<TUniquePtr<FPickerLog>> Logs;
};

TEST_F(FColorPickerTest, LiveRefreshReportsEveryChangeAndCancelRestoresTheInitialColour)
{
	FPickerLog& Log = MakeLog();
	const FLinearColor Initial(0.2f, 0.4f, 0.6f, 1.0f);
	ASSERT_TRUE(OpenColorPicker(MakeArgs(Log, Initial)));
	Flush();
	const TSharedPtr<SColorPicker> Picker = GetColorPicker();
	ASSERT_TRUE(Picker.IsValid());
	// The linear colour is converted to sRGB first, as the hex text shows the encoded bytes: two
	// digits per channel, without alpha.
	const FColor Srgb = Initial.ToFColor(true);
	EXPECT_EQ(Picker->GetHexText(), FString::Printf(TEXT("%02X%02X%02X"), Srgb.R, Srgb.G, Srgb.B));

	// Dragging the red slider to its right end reports the colours as they change.
	const TSharedPtr<SSlider> Red = FindFirst<SSlider>(Picker.ToSharedRef(), TEXT("SSlider"));
	ASSERT_TRUE(Red.IsValid());
	const FSlateRect Rect = RectOf(Red.ToSharedRef());
	Press(FVector2D(Rect.Left + 1.0, Rect.GetCenter().Y));
	// The pointer goes 20 units past the slider's end, so the value must be clamped to exactly 1.
	MoveTo(FVector2D(Rect.Right + 20.0, Rect.GetCenter().Y));
	Release(FVector2D(Rect.Right + 20.0, Rect.GetCenter().Y));
	Flush();
	// Two or more reports show that changes arrived during the drag and not just as one final
	// value.
	ASSERT_GE(Log.Committed.Num(), 2);
	EXPECT_FLOAT_EQ(Log.Committed.Last().R, 1.0f);
	// Moving red must leave green at its starting value.
	EXPECT_FLOAT_EQ(Log.Committed.Last().G, 0.4f);

	Picker->ClickCancel();
	Flush();
	EXPECT_EQ(Log.Cancelled, TArray<FLinearColor>{Initial});
	EXPECT_EQ(Log.Closed, 1);
	EXPECT_FALSE(GetColorPicker().IsValid());
}

TEST_F(FColorPickerTest, RefreshOnMouseUpOrOnOkHoldsTheColourBack)
{
	for (const bool bOnOk : {false, true})
	{
		FPickerLog& Log = MakeLog();
		FColorPickerArgs Args = MakeArgs(Log, FLinearColor::Black);
		Args.bOnlyRefreshOnMouseUp = !bOnOk;
		Args.bOnlyRefreshOnOk = bOnOk;
		ASSERT_TRUE(OpenColorPicker(Args));
		Flush();
		const TSharedPtr<SColorPicker> Picker = GetColorPicker();
		const TSharedPtr<SSlider> Red = FindFirst<SSlider>(Picker.ToSharedRef(), TEXT("SSlider"));
		const FSlateRect Rect = RectOf(Red.ToSharedRef());
		Press(FVector2D(Rect.GetCenter().X, Rect.GetCenter().Y));
		Flush();
		MoveTo(FVector2D(Rect.Right + 5.0, Rect.GetCenter().Y));
		Flush();
		EXPECT_TRUE(Log.Committed.IsEmpty()) << "while dragging, on OK " << bOnOk;
		Release(FVector2D(Rect.Right + 5.0, Rect.GetCenter().Y));
		Flush();
		// With refresh on mouse up, the release commits once. With refresh on OK, the count stays
		// 0 until the button is clicked.
		EXPECT_EQ(Log.Committed.Num(), bOnOk ? 0 : 1) << "after the drag, on OK " << bOnOk;
		Picker->ClickOk();
		Flush();
		// Both modes end with one commit: OK adds the first in one mode and must not repeat the
		// release's commit in the other.
		ASSERT_EQ(Log.Committed.Num(), 1) << bOnOk;
		EXPECT_FLOAT_EQ(Log.Committed[0].R, 1.0f);
		EXPECT_EQ(Log.Closed, 1);
		EXPECT_TRUE(Log.Cancelled.IsEmpty());
	}
}

TEST_F(FColorPickerTest, TypedValuesAndHexCodesAreCheckedBeforeTheyAreTaken)
{
	FPickerLog& Log = MakeLog();
	FColorPickerArgs Args = MakeArgs(Log, FLinearColor(0.5f, 0.5f, 0.5f, 1.0f));
	Args.bUseAlpha = true;
	ASSERT_TRUE(OpenColorPicker(Args));
	Flush();
	const TSharedPtr<SColorPicker> Picker = GetColorPicker();
	struct FCase
	{
		const TCHAR* Hex;
		bool bTaken;
		FColor Expected;
	};
	// The cases run in order on one picker, so each rejected code expects the last colour taken.
	// "#00ff0080" sets alpha to 0x80, which is 128, and the six-digit "0000FF" after it changes
	// the colour but keeps that 128.
	const FCase Cases[] = {
		{TEXT("FF0000"), true, FColor(255, 0, 0, 255)},		{TEXT("#00ff0080"), true, FColor(0, 255, 0, 128)},
		{TEXT("  0000FF  "), true, FColor(0, 0, 255, 128)}, {TEXT(""), false, FColor(0, 0, 255, 128)},
		{TEXT("12345"), false, FColor(0, 0, 255, 128)},		{TEXT("GG0000"), false, FColor(0, 0, 255, 128)},
		{TEXT("#"), false, FColor(0, 0, 255, 128)},			{TEXT("FF00000000"), false, FColor(0, 0, 255, 128)},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Picker->SetColorFromHex(Case.Hex), Case.bTaken) << Case.Hex;
		EXPECT_EQ(Picker->GetCurrentColor().ToFColor(true), Case.Expected) << Case.Hex;
	}
	// Negative and non-finite channels keep their value; HDR values above 1 are kept unless clamped.
	const FLinearColor Before = Picker->GetCurrentColor();
	// Red is negative and green is NaN, so both keep their old values, while blue takes 4.0 and
	// alpha takes 0.25.
	Picker->SetNewColor(FLinearColor(-1.0f, std::numeric_limits<float>::quiet_NaN(), 4.0f, 0.25f));
	EXPECT_EQ(Picker->GetCurrentColor(), FLinearColor(Before.R, Before.G, 4.0f, 0.25f));
}

TEST_F(FColorPickerTest, OpeningAnotherPickerClosesTheFirstAndWithoutAlphaTheAlphaStays)
{
	FPickerLog& First = MakeLog();
	FPickerLog& Second = MakeLog();
	ASSERT_TRUE(OpenColorPicker(MakeArgs(First, FLinearColor(1.0f, 1.0f, 1.0f, 0.5f))));
	Flush();
	// The new colour asks for alpha 1, but this picker was opened without alpha, so the commit
	// must still carry 0.5.
	GetColorPicker()->SetNewColor(FLinearColor(0.0f, 0.0f, 0.0f, 1.0f));
	EXPECT_FLOAT_EQ(First.Committed.Last().A, 0.5f);
	ASSERT_TRUE(OpenColorPicker(MakeArgs(Second, FLinearColor::Red)));
	Flush();
	EXPECT_EQ(First.Closed, 1);
	EXPECT_TRUE(First.Cancelled.IsEmpty()) << "closing keeps the live changes";
	EXPECT_EQ(GetColorPicker()->GetOldColor(), FLinearColor::Red);
	int32 PickerWindows = 0;
	// The comparison adds 1 for each matching title, so a first window left open would give 2.
	for (const TSharedRef<SWindow>& Window : App().GetTopLevelWindows())
		PickerWindows += Window->GetTitle().ToString() == TEXT("Color Picker");
	EXPECT_EQ(PickerWindows, 1);
}
