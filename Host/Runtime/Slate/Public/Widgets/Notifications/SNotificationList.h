// A toast notification: its texts, buttons and completion state, and its life on the core ticker. A new item fades
// in, then either expires by itself (fire-and-forget: after ExpireDuration it fades out over FadeOutDuration and is
// removed) or stays until its owner calls ExpireAndFadeout or Fadeout. The notification manager owns the item while
// it is shown; owners keep weak pointers, which go stale once it is removed.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Visibility.h"
#include "Misc/Attribute.h"
#include "Widgets/SCompoundWidget.h"
#include "Styling/SlateBrush.h"

struct FNotificationButtonInfo;

class SLATE_API SNotificationItem : public TSharedFromThis<SNotificationItem>
{
public:
	enum ECompletionState
	{
		CS_None,
		CS_Pending,
		CS_Success,
		CS_Fail,
	};

	// Where the item is in its life.
	enum class EFadeState : uint8
	{
		FadingIn,
		Showing,
		WaitingToFade, // expire duration running
		FadingOut,
		Done
	};

	virtual ~SNotificationItem() = default;

	void SetText(const FText& InText) { Text = InText; }
	void SetSubText(const FText& InSubText) { SubText = InSubText; }
	const FText& GetText() const { return Text; }
	const FText& GetSubText() const { return SubText; }

	void SetCompletionState(ECompletionState InState) { CompletionState = InState; }
	ECompletionState GetCompletionState() const { return CompletionState; }

	void SetExpireDuration(float InExpireDuration) { ExpireDuration = InExpireDuration; }
	void SetFadeInDuration(float InFadeInDuration) { FadeInDuration = InFadeInDuration; }
	void SetFadeOutDuration(float InFadeOutDuration) { FadeOutDuration = InFadeOutDuration; }
	float GetExpireDuration() const { return ExpireDuration; }
	float GetFadeOutDuration() const { return FadeOutDuration; }

	// Starts fading out after the expire duration.
	void ExpireAndFadeout();
	// Starts fading out now.
	void Fadeout();
	EFadeState GetFadeState() const { return FadeState; }
	// 0 (invisible) to 1 (fully shown) over the fade-in and fade-out.
	float GetOpacity() const;

	const TArray<FNotificationButtonInfo>& GetButtons() const { return Buttons; }
	// A button is shown in the states its info allows.
	EVisibility GetButtonVisibility(int32 ButtonIndex) const;
	// Runs the button's callback as a click would, when the button is visible; false otherwise.
	bool ClickButton(int32 ButtonIndex);

	// The link under the text; shown when its delegate is bound.
	void SetHyperlink(const FSimpleDelegate& InHyperlink, const TAttribute<FText>& InHyperlinkText = TAttribute<FText>())
	{
		Hyperlink = InHyperlink;
		HyperlinkText = InHyperlinkText;
	}
	bool HasHyperlink() const { return Hyperlink.IsBound(); }
	FText GetHyperlinkText() const { return HyperlinkText.Get(); }
	// Runs the link's delegate as a click would; false when there is none.
	bool ClickHyperlink();

	bool UsesThrobber() const { return bUseThrobber; }
	bool UsesLargeFont() const { return bUseLargeFont; }
	TOptional<float> GetWidthOverride() const { return WidthOverride; }
	bool UsesSuccessFailIcons() const { return bUseSuccessFailIcons; }
	// Null when the info gave no image.
	const FSlateBrush* GetImage() const { return Image; }

	// Advances the item's life by DeltaTime seconds; called by the notification manager from the core ticker.
	void Tick(float DeltaTime);

private:
	friend class FSlateNotificationManager;
	explicit SNotificationItem(const struct FNotificationInfo& Info);

	FText Text;
	FText SubText;
	ECompletionState CompletionState = CS_None;
	TArray<FNotificationButtonInfo> Buttons;
	const FSlateBrush* Image = nullptr;
	FSimpleDelegate Hyperlink;
	TAttribute<FText> HyperlinkText;
	float FadeInDuration = 0.5f;
	float FadeOutDuration = 2.0f;
	float ExpireDuration = 1.0f;
	bool bFireAndForget = true;
	bool bUseThrobber = true;
	bool bUseSuccessFailIcons = true;
	bool bUseLargeFont = true;
	TOptional<float> WidthOverride;
	EFadeState FadeState = EFadeState::FadingIn;
	float StateTime = 0.0f; // [s] time spent in the current fade state
	bool bExpireRequested = false;
};

struct FNotificationButtonInfo
{
	FNotificationButtonInfo(const FText& InText, const FText& InToolTip, FSimpleDelegate InCallback,
							SNotificationItem::ECompletionState VisibleInState = SNotificationItem::CS_Pending)
		: Text(InText), ToolTip(InToolTip), Callback(MoveTemp(InCallback)),
		  VisibilityOnNone(VisibleInState == SNotificationItem::CS_None ? EVisibility::Visible : EVisibility::Collapsed),
		  VisibilityOnPending(VisibleInState == SNotificationItem::CS_Pending ? EVisibility::Visible : EVisibility::Collapsed),
		  VisibilityOnSuccess(VisibleInState == SNotificationItem::CS_Success ? EVisibility::Visible : EVisibility::Collapsed),
		  VisibilityOnFail(VisibleInState == SNotificationItem::CS_Fail ? EVisibility::Visible : EVisibility::Collapsed)
	{
	}

	FText Text;
	FText ToolTip;
	FSimpleDelegate Callback;
	EVisibility VisibilityOnNone;
	EVisibility VisibilityOnPending;
	EVisibility VisibilityOnSuccess;
	EVisibility VisibilityOnFail;
};

// What a new notification shows and how long it lives. Defaults are the engine's.
struct FNotificationInfo
{
	explicit FNotificationInfo(const FText& InText) : Text(InText) {}

	FText Text;
	FText SubText;
	TArray<FNotificationButtonInfo> ButtonDetails;
	// Not owned; must outlive the notification (style brushes do).
	const FSlateBrush* Image = nullptr;
	// A link under the text, shown when bound, labelled HyperlinkText.
	FSimpleDelegate Hyperlink;
	TAttribute<FText> HyperlinkText;
	float FadeInDuration = 0.5f;  // [s]
	float FadeOutDuration = 2.0f; // [s]
	float ExpireDuration = 1.0f;  // [s] shown time before a fire-and-forget item fades
	bool bUseThrobber = true;
	bool bUseSuccessFailIcons = true;
	bool bUseLargeFont = true;
	TOptional<float> WidthOverride;
	bool bFireAndForget = true;
	bool bAllowThrottleWhenFrameRateIsLow = true;
};

// The shown notifications, newest at the bottom, each drawn with its image (or throbber while pending, or the
// success and fail icons), text, sub-text, link and buttons, faded by its opacity. It follows the notification
// manager: items appear and go as the manager adds and removes them. Place it where the notifications should show.
class SLATE_API SNotificationList : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SNotificationList) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	virtual void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override;

	// Rebuilds the rows when the manager's items changed; Tick calls it.
	void Refresh();
	// The row widget of an item; null when the item is not shown.
	TSharedPtr<SWidget> FindRowFor(const TSharedRef<SNotificationItem>& Item) const;

private:
	TSharedRef<SWidget> MakeRow(const TSharedRef<SNotificationItem>& Item) const;

	TSharedPtr<class SVerticalBox> Rows;
	TArray<TSharedRef<SNotificationItem>> ShownItems;
	TArray<TSharedRef<SWidget>> RowWidgets;
};
