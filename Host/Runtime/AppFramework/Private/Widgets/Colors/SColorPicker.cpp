/*
 * Builds the colour picker widget and the window that hosts it. Edits from the sliders, number
 * boxes and hex box all end in SetNewColor, which filters the channels, stores CurrentColor and
 * then either commits to the owner or leaves bPendingCommit set for Tick or ClickOk to settle.
 * OpenColorPicker creates the widget first, then its window, and links the two so that closing the
 * window reaches NotifyWindowClosed. Weak pointers at file level remember the current pair for
 * DestroyColorPicker and GetColorPicker.
 */
#include "Widgets/Colors/SColorPicker.h"

#include "Framework/Application/SlateApplication.h"
#include "Widgets/Colors/SColorBlock.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Input/SNumericEntryBox.h"
#include "Widgets/Input/SSlider.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "ColorPicker"

namespace
{
// Weak, so remembering the picker does not keep it or its window alive; pin them before use.
TWeakPtr<SColorPicker> OpenPicker;
TWeakPtr<SWindow> OpenPickerWindow;

// Returns 0 to 15, or -1 for a character that is not a hex digit; 'b' gives 1 + 10 = 11.
int32 HexDigit(TCHAR C)
{
	if (C >= '0' && C <= '9')
		return C - '0';
	if (C >= 'a' && C <= 'f')
		return C - 'a' + 10;
	if (C >= 'A' && C <= 'F')
		return C - 'A' + 10;
	return -1;
}
} // namespace

void SColorPicker::Construct(const FArguments& InArgs)
{
	// Must come before the rows are built, since MakeChannelRow reads Args.bClampValue.
	Args = InArgs._PickerArgs;
	CurrentColor = Args.InitialColor;
	LastCommitted = Args.InitialColor;
	TSharedRef<SVerticalBox> Channels = SNew(SVerticalBox);
	Channels->AddSlot().AutoHeight()[MakeChannelRow(LOCTEXT("Red", "R"), 0)];
	Channels->AddSlot().AutoHeight()[MakeChannelRow(LOCTEXT("Green", "G"), 1)];
	Channels->AddSlot().AutoHeight()[MakeChannelRow(LOCTEXT("Blue", "B"), 2)];
	if (Args.bUseAlpha)
	{
		Channels->AddSlot().AutoHeight()[MakeChannelRow(LOCTEXT("Alpha", "A"), 3)];
	}
	// clang-format off
	ChildSlot
	[
		SNew(SBorder).Padding(FMargin(8.0f))
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 0.0f, 0.0f, 6.0f)
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot().FillWidth(1.0f)
				[
					SNew(SBox).HeightOverride(24.0f)[SNew(SColorBlock).Color(Args.InitialColor).ToolTipText(LOCTEXT("OldColor", "Old Color"))]
				]
				+ SHorizontalBox::Slot().FillWidth(1.0f)
				[
					SNew(SBox).HeightOverride(24.0f)[SNew(SColorBlock).Color_Lambda([this]() { return CurrentColor; }).ToolTipText(LOCTEXT("NewColor", "New Color"))]
				]
			]
			+ SVerticalBox::Slot().AutoHeight()[Channels]
			+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 4.0f)
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0.0f, 0.0f, 6.0f, 0.0f)
				[
					SNew(STextBlock).Text(LOCTEXT("HexSRGB", "Hex sRGB"))
				]
				+ SHorizontalBox::Slot().FillWidth(1.0f)
				[
					SNew(SEditableTextBox)
					.Text_Lambda([this]() { return FText::FromString(GetHexText()); })
					.OnTextCommitted_Lambda([this](const FText& Text, ETextCommit::Type) { SetColorFromHex(Text.ToString()); })
				]
			]
			+ SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Right).Padding(0.0f, 6.0f, 0.0f, 0.0f)
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot().AutoWidth().Padding(0.0f, 0.0f, 4.0f, 0.0f)
				[
					SNew(SButton).Text(LOCTEXT("OK", "OK")).OnClicked_Lambda([this]() { ClickOk(); return FReply::Handled(); })
				]
				+ SHorizontalBox::Slot().AutoWidth()
				[
					SNew(SButton).Text(LOCTEXT("Cancel", "Cancel")).OnClicked_Lambda([this]() { ClickCancel(); return FReply::Handled(); })
				]
			]
		]
	];
	// clang-format on
}

// Channel is 0 to 3 for R, G, B, A. The slider shows the value clamped to [0, 1] while the number
// box shows it in full, so an HDR value of 2.5 puts the slider at its end and reads 2.5 in the
// box. Slider changes count as interactive; typed values do not.
TSharedRef<SWidget> SColorPicker::MakeChannelRow(const FText& Label, int32 Channel)
{
	const float MaxValue = Args.bClampValue ? 1.0f : TNumericLimits<float>::Max();
	// clang-format off
	return SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0.0f, 0.0f, 6.0f, 0.0f)
		[
			SNew(SBox).WidthOverride(12.0f)[SNew(STextBlock).Text(Label)]
		]
		+ SHorizontalBox::Slot().FillWidth(1.0f).VAlign(VAlign_Center)
		[
			SNew(SSlider)
			.Value_Lambda([this, Channel]() { return FMath::Clamp(GetChannel(Channel), 0.0f, 1.0f); })
			.OnValueChanged_Lambda([this, Channel](float Value) { SetChannel(Channel, Value, true); })
		]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(6.0f, 0.0f, 0.0f, 0.0f)
		[
			SNew(SBox).WidthOverride(56.0f)
			[
				SNew(SNumericEntryBox<float>)
				.Value_Lambda([this, Channel]() { return TOptional<float>(GetChannel(Channel)); })
				.MinValue(0.0f)
				.MaxValue(MaxValue)
				.OnValueCommitted_Lambda([this, Channel](float Value, ETextCommit::Type) { SetChannel(Channel, Value, false); })
			]
		];
	// clang-format on
}

// An index other than 0, 1 or 2 reads alpha; SetChannel maps indices the same way.
float SColorPicker::GetChannel(int32 Channel) const
{
	return Channel == 0 ? CurrentColor.R : Channel == 1 ? CurrentColor.G : Channel == 2 ? CurrentColor.B : CurrentColor.A;
}

void SColorPicker::SetChannel(int32 Channel, float Value, bool bInteractive)
{
	FLinearColor Color = CurrentColor;
	(Channel == 0 ? Color.R : Channel == 1 ? Color.G : Channel == 2 ? Color.B : Color.A) = Value;
	SetNewColor(Color, bInteractive);
}

void SColorPicker::SetNewColor(const FLinearColor& InColor, bool bInteractive)
{
	FLinearColor Color = InColor;
	// These point into the local copy, so CurrentColor stays unchanged until the whole colour has
	// been filtered.
	float* const NewChannels[] = {&Color.R, &Color.G, &Color.B, &Color.A};
	const float OldChannels[] = {CurrentColor.R, CurrentColor.G, CurrentColor.B, CurrentColor.A};
	for (int32 Index = 0; Index < 4; ++Index)
	{
		// A value that is not a number or negative keeps the channel as it was; above 1 is HDR unless clamped.
		float& Channel = *NewChannels[Index];
		// With clamping on, 1.7 becomes 1.0, while -0.2 or infinity falls back to the channel's
		// old value.
		if (!FMath::IsFinite(Channel) || Channel < 0.0f)
			Channel = OldChannels[Index];
		else if (Args.bClampValue)
			Channel = FMath::Min(Channel, 1.0f);
	}
	// Runs after the loop so that it overrides any alpha passed in, including one from an
	// eight-digit hex code.
	if (!Args.bUseAlpha)
	{
		Color.A = Args.InitialColor.A;
	}
	// Only the first change of a drag reports the begin; Tick clears the flag again. CurrentColor
	// still holds the old colour during this callback.
	if (bInteractive && !bInteracting)
	{
		bInteracting = true;
		Args.OnInteractivePickBegin.ExecuteIfBound();
	}
	CurrentColor = Color;
	// Set before the refresh rules are checked, because Commit clears it. If no commit follows,
	// ClickOk sends the colour, or Tick does at the end of a drag under bOnlyRefreshOnMouseUp. A
	// typed value under that rule is not interactive and commits at once.
	bPendingCommit = true;
	if (!Args.bOnlyRefreshOnOk && !(Args.bOnlyRefreshOnMouseUp && bInteractive))
	{
		Commit();
	}
}

void SColorPicker::Tick(const FGeometry&, const double, const float)
{
	// A slider drag ends when the mouse lets go of it.
	if (bInteracting && !(FSlateApplication::IsInitialized() && FSlateApplication::Get().HasAnyMouseCaptor()))
	{
		bInteracting = false;
		// The final colour goes out before OnInteractivePickEnd, so the owner already has it when
		// the drag is reported as over.
		if (Args.bOnlyRefreshOnMouseUp && !Args.bOnlyRefreshOnOk && bPendingCommit)
		{
			Commit();
		}
		Args.OnInteractivePickEnd.ExecuteIfBound();
	}
}

void SColorPicker::Commit()
{
	// Cleared before the delegate runs, so a handler that sets another colour can leave its own
	// change pending.
	bPendingCommit = false;
	LastCommitted = CurrentColor;
	Args.OnColorCommitted.ExecuteIfBound(CurrentColor);
}

bool SColorPicker::SetColorFromHex(const FString& InHex)
{
	FString Hex = InHex.TrimStartAndEnd();
	if (Hex.StartsWith(TEXT("#")))
	{
		Hex.RightChopInline(1);
	}
	// An even length of at most 8 keeps both Index + 1 and Bytes[Index / 2] in range in the loop
	// below.
	if (Hex.Len() != 6 && Hex.Len() != 8)
	{
		return false;
	}
	uint8 Bytes[4] = {0, 0, 0, 255};
	for (int32 Index = 0; Index < Hex.Len(); Index += 2)
	{
		const int32 High = HexDigit(Hex[Index]);
		const int32 Low = HexDigit(Hex[Index + 1]);
		// Leaves before SetNewColor, so a bad digit changes nothing in the picker.
		if (High < 0 || Low < 0)
		{
			return false;
		}
		// For "FF8000" the pairs give 255, 8 * 16 + 0 = 128, and 0.
		Bytes[Index / 2] = uint8(High * 16 + Low);
	}
	// Building FLinearColor from FColor decodes sRGB to linear, so a byte of 128 becomes about
	// 0.216, not 0.5.
	FLinearColor Color = FLinearColor(FColor(Bytes[0], Bytes[1], Bytes[2], Bytes[3]));
	if (Hex.Len() == 6)
	{
		// Six digits carry no alpha; without this the default byte of 255 would make the colour
		// opaque.
		Color.A = CurrentColor.A;
	}
	SetNewColor(Color, false);
	return true;
}

FString SColorPicker::GetHexText() const
{
	// The conversion encodes to sRGB and limits each channel to a byte, so an HDR channel of 2.0
	// reads FF.
	const FColor Color = CurrentColor.ToFColor(true);
	return Args.bUseAlpha ? FString::Printf(TEXT("%02X%02X%02X%02X"), Color.R, Color.G, Color.B, Color.A)
						  : FString::Printf(TEXT("%02X%02X%02X"), Color.R, Color.G, Color.B);
}

void SColorPicker::ClickOk()
{
	// Under bOnlyRefreshOnOk the colour is sent even when nothing was edited. Otherwise OK sends
	// only a change still waiting, such as one from an unfinished drag.
	if (bPendingCommit || Args.bOnlyRefreshOnOk)
	{
		Commit();
	}
	CloseWindow();
}

void SColorPicker::ClickCancel()
{
	CurrentColor = Args.InitialColor;
	// Keeps a later Tick from committing when it ends a drag that was still running at the cancel.
	bPendingCommit = false;
	Args.OnColorPickerCancelled.ExecuteIfBound(Args.InitialColor);
	CloseWindow();
}

void SColorPicker::CloseWindow()
{
	if (const TSharedPtr<SWindow> Window = ParentWindow.Pin())
	{
		Window->RequestDestroyWindow();
	}
}

void SColorPicker::NotifyWindowClosed(const TSharedRef<SWindow>& InWindow)
{
	if (bClosed)
	{
		return;
	}
	// Set before the callback, so a second close notice, even one raised from inside it, is
	// ignored.
	bClosed = true;
	// Copy: the owner may open another picker from the callback.
	const FOnWindowClosed Callback = Args.OnColorPickerWindowClosed;
	Callback.ExecuteIfBound(InWindow);
}

bool OpenColorPicker(const FColorPickerArgs& Args)
{
	if (!FSlateApplication::IsInitialized())
	{
		return false;
	}
	// Closes the earlier picker before the new pair is recorded below.
	DestroyColorPicker();
	const TSharedRef<SColorPicker> Picker = SNew(SColorPicker).PickerArgs(Args);
	FVector2D Position(100.0, 100.0);
	if (Args.ParentWidget.IsValid())
	{
		if (const TSharedPtr<SWindow> ParentWindow = FSlateApplication::Get().FindWidgetWindow(Args.ParentWidget.ToSharedRef()))
		{
			Position = ParentWindow->GetPositionInScreen() + FVector2D(40.0, 40.0);
		}
	}
	const TSharedRef<SWindow> Window = SNew(SWindow)
										   .Title(LOCTEXT("WindowTitle", "Color Picker"))
										   .ClientSize(FVector2D(320.0, Args.bUseAlpha ? 250.0 : 220.0))
										   .ScreenPosition(Position)
										   .SupportsMaximize(false)
										   .SupportsMinimize(false)[Picker];
	Picker->SetParentWindow(Window);
	// The window's close handler holds the picker weakly and skips the notice if the picker is
	// already gone.
	const TWeakPtr<SColorPicker> WeakPicker = Picker;
	Window->SetOnWindowClosed(FOnWindowClosed::CreateLambda(
		[WeakPicker](const TSharedRef<SWindow>& Closed)
		{
			if (const TSharedPtr<SColorPicker> Closing = WeakPicker.Pin())
				Closing->NotifyWindowClosed(Closed);
		}));
	// Recorded before the window is added, because a modal window can run its own loop inside
	// AddModalWindow and code there must be able to find the picker.
	OpenPicker = Picker;
	OpenPickerWindow = Window;
	if (Args.bIsModal)
	{
		FSlateApplication::Get().AddModalWindow(Window, Args.ParentWidget);
	}
	else
	{
		FSlateApplication::Get().AddWindow(Window);
	}
	return true;
}

void DestroyColorPicker()
{
	// Pinned first, then both pointers are reset before the close request. If the owner opens
	// another picker from the closed callback, its new pointers are not wiped here.
	const TSharedPtr<SWindow> Window = OpenPickerWindow.Pin();
	OpenPicker.Reset();
	OpenPickerWindow.Reset();
	if (Window.IsValid())
	{
		Window->RequestDestroyWindow();
	}
}

TSharedPtr<SColorPicker> GetColorPicker()
{
	// A live pointer is not enough: the window must also still be among Slate's top-level windows,
	// so one that was closed but is still referenced elsewhere counts as not open.
	const TSharedPtr<SWindow> Window = OpenPickerWindow.Pin();
	return Window.IsValid() && FSlateApplication::IsInitialized() &&
				   FSlateApplication::Get().GetTopLevelWindows().Contains(Window.ToSharedRef())
			   ? OpenPicker.Pin()
			   : nullptr;
}

#undef LOCTEXT_NAMESPACE
