// The colour picker: a window with the old and new colour, a slider and a number box per channel (red, green, blue
// and, when allowed, alpha, in linear units), the sRGB hex code, and OK and Cancel. Changes reach the owner through
// OnColorCommitted: at once (live refresh), when the mouse lets go of a slider (bOnlyRefreshOnMouseUp), or only on OK
// (bOnlyRefreshOnOk). Cancel reports OnColorPickerCancelled with the initial colour. Closing the window in any way
// reports OnColorPickerWindowClosed. One picker is open at a time: opening another closes the first. Game thread only.
#pragma once

#include "Widgets/SCompoundWidget.h"
#include "Widgets/SWindow.h"

DECLARE_DELEGATE_OneParam(FOnLinearColorValueChanged, FLinearColor);
DECLARE_DELEGATE_OneParam(FOnColorPickerCancelled, FLinearColor);

struct FColorPickerArgs
{
	FColorPickerArgs() = default;
	FColorPickerArgs(const FLinearColor& InInitialColor, const FOnLinearColorValueChanged& InOnColorCommitted)
		: InitialColor(InInitialColor), OnColorCommitted(InOnColorCommitted)
	{
	}

	bool bIsModal = false;
	// The window opens beside this widget's window; may be null.
	TSharedPtr<SWidget> ParentWidget;
	bool bUseAlpha = false;
	bool bOnlyRefreshOnMouseUp = false;
	bool bOnlyRefreshOnOk = false;
	bool bExpandAdvancedSection = true;
	// Values are kept in [0, 1] when set; otherwise only negative values are refused (HDR colours may exceed 1).
	bool bClampValue = false;
	// The gamma the colour swatches are shown with. [Limit: > 0]
	TAttribute<float> DisplayGamma = 2.2f;
	FLinearColor InitialColor = FLinearColor::White;
	FOnLinearColorValueChanged OnColorCommitted;
	FOnColorPickerCancelled OnColorPickerCancelled;
	FOnWindowClosed OnColorPickerWindowClosed;
	FSimpleDelegate OnInteractivePickBegin;
	FSimpleDelegate OnInteractivePickEnd;
};

class APPFRAMEWORK_API SColorPicker : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SColorPicker) {}
	SLATE_ARGUMENT(FColorPickerArgs, PickerArgs)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	virtual void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override;

	FLinearColor GetCurrentColor() const { return CurrentColor; }
	const FLinearColor& GetOldColor() const { return Args.InitialColor; }
	// Sets the colour as the user's edit of a channel would (including the refresh rules).
	void SetNewColor(const FLinearColor& InColor, bool bInteractive = false);
	// Sets the colour from "RRGGBB" or "RRGGBBAA" (sRGB, an optional leading '#'); false for any other text.
	bool SetColorFromHex(const FString& InHex);
	FString GetHexText() const;
	// OK: commits the colour (when not committed yet) and closes the window. Cancel: reports the initial colour and
	// closes the window.
	void ClickOk();
	void ClickCancel();

	// ---- Called by OpenColorPicker ----
	void SetParentWindow(const TSharedRef<SWindow>& InWindow) { ParentWindow = InWindow; }
	void NotifyWindowClosed(const TSharedRef<SWindow>& InWindow);

private:
	TSharedRef<SWidget> MakeChannelRow(const FText& Label, int32 Channel);
	float GetChannel(int32 Channel) const;
	void SetChannel(int32 Channel, float Value, bool bInteractive);
	void Commit();
	void CloseWindow();

	FColorPickerArgs Args;
	FLinearColor CurrentColor;
	FLinearColor LastCommitted;
	bool bPendingCommit = false;
	bool bInteracting = false;
	bool bClosed = false;
	TWeakPtr<SWindow> ParentWindow;
};

// Opens the picker window (closing one already open). False when there is no Slate application.
APPFRAMEWORK_API bool OpenColorPicker(const FColorPickerArgs& Args);
// Closes the open picker window, when there is one.
APPFRAMEWORK_API void DestroyColorPicker();
// The open picker; null when none is open.
APPFRAMEWORK_API TSharedPtr<SColorPicker> GetColorPicker();
