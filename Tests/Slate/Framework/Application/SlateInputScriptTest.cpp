/*
 * Plays small text scripts of input steps into real widgets and checks what reaches them, and
 * checks the exact messages for scripts that do not parse. A test first calls Parse, which turns
 * the lines into steps or gives an error, and then Play, which sends the steps to a window. The
 * widgets report back through lambdas or a probe widget that write into variables of the test.
 */
#include "Framework/Application/SlateInputScript.h"
#include "HAL/IConsoleManager.h"
#include "SlateTestFixture.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Input/SSpinBox.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"

// Gives the tests that need an application and a window their own suite. The parser test below
// uses plain TEST with the suite name FSlateInputScript, since googletest does not allow TEST and
// TEST_F in one suite.
class SlateInputScript : public FSlateTestFixture
{
};

namespace
{
// Starts at 0, so reading 7 after the script proves that the exec step ran.
TAutoConsoleVariable<int32> CVarSlateInputScriptExecProbe(TEXT("SlateInputScriptTest.ExecProbe"), 0,
														  TEXT("Set by the exec step of the input script test."));
} // namespace

TEST_F(SlateInputScript, ExecRunsTheRestOfTheLineAsAConsoleCommand)
{
	const TSharedRef<SWindow> Window = OpenWindow(SNew(SBox), FVector2D(100.0, 100.0), FVector2D(0.0, 0.0));
	FSlateInputScript Script;
	FString Error;
	// The extra spaces before the command and after its argument must not keep it from running.
	ASSERT_TRUE(Script.Parse(TEXT("exec   SlateInputScriptTest.ExecProbe 7  "), Error)) << *Error;
	Script.Play(Window);
	EXPECT_EQ(CVarSlateInputScriptExecProbe.GetValueOnGameThread(), 7);
	// The variable lives as long as the process, so it is put back for whatever runs next.
	CVarSlateInputScriptExecProbe->Set(0);
}

TEST(FSlateInputScript, BadLinesAreRefusedWithTheirLineNumberAndKeepNoStep)
{
	struct FCase
	{
		const char* Script;
		const char* Error;
	};
	const FCase Cases[] = {
		{"jump 1 2", "Line 1: unknown step 'jump'"},
		{"click 10", "Line 1: 'click' takes X Y [Button] [Mod[+Mod]]"},
		{"click 1 2 Left Hyper", "Line 1: unknown modifier 'Hyper' (Ctrl, Shift, Alt or Cmd)"},
		{"click 1 2 Shift Ctrl", "Line 1: unknown mouse button 'Shift' (Left, Right or Middle)"},
		{"move 1 2 3", "Line 1: 'move' takes X Y"},
		{"click 10 abc", "Line 1: 'abc' is not a number"},
		{"move nan 3", "Line 1: 'nan' is not a number"},
		{"move 1e400 3", "Line 1: '1e400' is not a number"},
		{"move -1 5", "Line 1: -1 is outside 0 to 16384"},
		{"drag 0 0 20000 5", "Line 1: 20000 is outside 0 to 16384"},
		{"click 1 2 Fourth", "Line 1: unknown mouse button 'Fourth' (Left, Right or Middle)"},
		{"key Ctrl+Hyper", "Line 1: unknown key 'Hyper'"},
		{"key Super+A", "Line 1: unknown modifier 'Super' (Ctrl, Shift, Alt or Cmd)"},
		{"key Ctrl+", "Line 1: unknown key ''"},
		{"key", "Line 1: 'key' takes [Mod+]...Key"},
		{"wheel 1 2 1000", "Line 1: 1000 is outside -100 to 100"},
		{"tick 61", "Line 1: 61 is outside 0 to 60"},
		{"type", "Line 1: 'type' takes the text to type"},
		{"exec   ", "Line 1: 'exec' takes the console command to run"},
		{"# a comment\n\nmove 1 2\r\nclick x y\nmove 3 4", "Line 4: 'x' is not a number"},
	};
	for (const FCase& Case : Cases)
	{
		FSlateInputScript Script;
		FString Error;
		// Parses a good line first, so that the count of 0 below shows that a failed Parse also
		// drops the steps of the earlier one.
		ASSERT_TRUE(Script.Parse(TEXT("move 1 1"), Error));
		EXPECT_FALSE(Script.Parse(Case.Script, Error)) << Case.Script;
		EXPECT_EQ(Error, FString(Case.Error)) << Case.Script;
		EXPECT_EQ(Script.NumSteps(), 0) << Case.Script;
	}
	FSlateInputScript Script;
	FString Error;
	// Comments and blank lines make no step, indentation and \r\n are accepted, and step and key
	// names may be in either case. That leaves move, key and type: 3 steps.
	EXPECT_TRUE(Script.Parse(TEXT("  # steps\r\nMove 1 2\r\n\r\nkey ctrl+shift+z\r\ntype  two words \r\n"), Error)) << *Error;
	EXPECT_EQ(Script.NumSteps(), 3);
}

TEST_F(SlateInputScript, StepsReachTheWidgetsAtWindowPixels)
{
	// The widgets' lambdas capture these locals by reference, so they must stay in scope while the
	// script plays.
	int32 Clicks = 0;
	float Spun = 0.0f;
	TArray<FString> Committed;
	TSharedPtr<SButton> Button;
	TSharedPtr<SEditableTextBox> TextBox;
	TSharedPtr<SSpinBox<float>> Spin;
	// clang-format off
	TSharedRef<SWindow> Window = OpenWindow(SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight()[SNew(SBox).HeightOverride(30.0f)[SAssignNew(Button, SButton).OnClicked_Lambda([&] { ++Clicks; return FReply::Handled(); })]]
		+ SVerticalBox::Slot().AutoHeight()[SNew(SBox).HeightOverride(30.0f)[SAssignNew(TextBox, SEditableTextBox)
			.OnTextCommitted_Lambda([&](const FText& Text, ETextCommit::Type) { Committed.Add(Text.ToString()); })]]
		+ SVerticalBox::Slot().AutoHeight()[SNew(SBox).HeightOverride(30.0f)[SAssignNew(Spin, SSpinBox<float>).MinValue(0.0f).MaxValue(100.0f)
			.OnValueChanged_Lambda([&](float V) { Spun = V; })]],
		FVector2D(200.0, 100.0), FVector2D(300.0, 40.0));
	// clang-format on
	ASSERT_EQ(RectOf(Spin.ToSharedRef()), FSlateRect(300, 100, 500, 130));
	// Script positions count from the window's own corner, not the screen's. The window is at
	// (300, 40) with three rows 30 pixels high, so y of 15, 45 and 75 are the middles of the
	// button, the text box and the spin box. In screen terms the spin box starts at 40 + 60 = 100,
	// as checked above.
	FSlateInputScript Script;
	FString Error;
	ASSERT_TRUE(Script.Parse(TEXT("# the button twice, the text box, then a drag over the spin box\n"
								  "click 100 15\n"
								  "click 100 15 Left\n"
								  "click 100 45\n"
								  "type a b\n"
								  "key BackSpace\n"
								  "key Enter\n"
								  "drag 10 75 150 75\n"),
							 Error))
		<< *Error;
	Script.Play(Window);
	EXPECT_EQ(Clicks, 2);
	// Typing "a b" and pressing BackSpace leaves "a " with its trailing space, and Enter commits
	// that once.
	EXPECT_EQ(Committed, TArray<FString>{TEXT("a ")});
	// The drag ends at x = 150 in a box 200 pixels wide with a range of 0 to 100, which gives 75.
	EXPECT_FLOAT_EQ(Spun, 75.0f);
	EXPECT_FALSE(Spin->HasMouseCapture());
}

namespace
{
// Records the modifier keys of each left click it gets.
class SModifierProbe : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SModifierProbe) {}
	SLATE_END_ARGS()
	void Construct(const FArguments&) { ChildSlot[SNew(SBox).WidthOverride(100.0f).HeightOverride(40.0f)]; }
	FReply OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent) override
	{
		// Shift is written before Ctrl whatever order the script used, so a click with Ctrl+Shift
		// is recorded as LeftMouseButton+Shift+Ctrl.
		Clicks.Add(FString::Printf(TEXT("%s%s%s"), *MouseEvent.GetEffectingButton().ToString(),
								   MouseEvent.IsShiftDown() ? TEXT("+Shift") : TEXT(""),
								   MouseEvent.IsControlDown() ? TEXT("+Ctrl") : TEXT("")));
		return FReply::Handled();
	}
	TArray<FString> Clicks;
};
} // namespace

// A click holds the modifier keys it names through press and release, and lets them go afterwards.
TEST_F(SlateInputScript, ClicksCarryTheModifierKeysTheyName)
{
	TSharedPtr<SModifierProbe> Probe;
	TSharedRef<SWindow> Window = OpenWindow(SAssignNew(Probe, SModifierProbe), FVector2D(100.0, 40.0), FVector2D(0.0, 0.0));
	FSlateInputScript Script;
	FString Error;
	// A modifier may follow the position directly, in which case the button is the left one. The
	// last click names nothing and would show any key still held from the clicks before it.
	ASSERT_TRUE(Script.Parse(TEXT("click 10 10 Shift\nclick 10 10 Ctrl+Shift\nclick 10 10 Right Ctrl\nclick 10 10\n"), Error)) << *Error;
	Script.Play(Window);
	EXPECT_EQ(Probe->Clicks, (TArray<FString>{TEXT("LeftMouseButton+Shift"), TEXT("LeftMouseButton+Shift+Ctrl"),
											  TEXT("RightMouseButton+Ctrl"), TEXT("LeftMouseButton")}));
	EXPECT_FALSE(FSlateApplication::Get().GetModifierKeys().IsShiftDown());
}
