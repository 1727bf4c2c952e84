/*
 * Holds the state of one notification and moves it through fade in, showing, waiting, fade out and
 * done. Tick drives the states from elapsed time, and GetOpacity derives the current alpha from
 * the same state and timer. Expiry can be requested at any moment, and button and hyperlink clicks
 * run the delegates supplied with the notification info. The notification manager ticks the items
 * and drops those that reach Done.
 */
#include "Widgets/Notifications/SNotificationList.h"

// A fire-and-forget item starts with expiry already requested, so it goes from fade in straight to
// the waiting state.
SNotificationItem::SNotificationItem(const FNotificationInfo& Info)
	: Text(Info.Text), SubText(Info.SubText), Buttons(Info.ButtonDetails), Image(Info.Image), Hyperlink(Info.Hyperlink),
	  HyperlinkText(Info.HyperlinkText), FadeInDuration(Info.FadeInDuration), FadeOutDuration(Info.FadeOutDuration),
	  ExpireDuration(Info.ExpireDuration), bFireAndForget(Info.bFireAndForget), bUseThrobber(Info.bUseThrobber),
	  bUseSuccessFailIcons(Info.bUseSuccessFailIcons), bUseLargeFont(Info.bUseLargeFont), WidthOverride(Info.WidthOverride),
	  bExpireRequested(Info.bFireAndForget)
{
}

void SNotificationItem::ExpireAndFadeout()
{
	// During fade in only this flag is set, and Tick picks it up when the fade ends. An item
	// already showing starts its wait at once.
	bExpireRequested = true;
	if (FadeState == EFadeState::Showing)
	{
		FadeState = EFadeState::WaitingToFade;
		StateTime = 0.0f;
	}
}

void SNotificationItem::Fadeout()
{
	// A repeated call must not restart a fade that is running or revive a finished item.
	if (FadeState != EFadeState::FadingOut && FadeState != EFadeState::Done)
	{
		FadeState = EFadeState::FadingOut;
		StateTime = 0.0f;
	}
}

float SNotificationItem::GetOpacity() const
{
	switch (FadeState)
	{
		case EFadeState::FadingIn:
			// With a 0.5 s fade and StateTime 0.25 this gives 0.5. A zero duration skips the
			// division and is fully opaque.
			return FadeInDuration > 0.0f ? FMath::Min(StateTime / FadeInDuration, 1.0f) : 1.0f;
		case EFadeState::Showing:
		case EFadeState::WaitingToFade:
			return 1.0f;
		case EFadeState::FadingOut:
			return FadeOutDuration > 0.0f ? FMath::Max(1.0f - StateTime / FadeOutDuration, 0.0f) : 0.0f;
		case EFadeState::Done:
			return 0.0f;
	}
	return 0.0f;
}

void SNotificationItem::Tick(float DeltaTime)
{
	StateTime += DeltaTime;
	// One tick may cross several states when the frame is long or a duration is zero.
	for (bool bChanged = true; bChanged;)
	{
		bChanged = false;
		if (FadeState == EFadeState::FadingIn && StateTime >= FadeInDuration)
		{
			// Carries the surplus time into the next state: a 0.7 s tick over a 0.5 s fade in
			// leaves 0.2 s already counted towards the wait.
			StateTime -= FadeInDuration;
			FadeState = bExpireRequested ? EFadeState::WaitingToFade : EFadeState::Showing;
			bChanged = true;
		}
		else if (FadeState == EFadeState::WaitingToFade && StateTime >= ExpireDuration)
		{
			StateTime -= ExpireDuration;
			FadeState = EFadeState::FadingOut;
			bChanged = true;
		}
		else if (FadeState == EFadeState::FadingOut && StateTime >= FadeOutDuration)
		{
			StateTime = 0.0f;
			FadeState = EFadeState::Done;
		}
	}
	if (FadeState == EFadeState::Showing)
	{
		// Showing has no time limit, so its time is thrown away instead of piling up.
		StateTime = 0.0f;
	}
}

EVisibility SNotificationItem::GetButtonVisibility(int32 ButtonIndex) const
{
	if (!Buttons.IsValidIndex(ButtonIndex))
	{
		return EVisibility::Collapsed;
	}
	const FNotificationButtonInfo& Button = Buttons[ButtonIndex];
	switch (CompletionState)
	{
		case CS_None:
			return Button.VisibilityOnNone;
		case CS_Pending:
			return Button.VisibilityOnPending;
		case CS_Success:
			return Button.VisibilityOnSuccess;
		case CS_Fail:
			return Button.VisibilityOnFail;
	}
	return EVisibility::Collapsed;
}

bool SNotificationItem::ClickButton(int32 ButtonIndex)
{
	// An index out of range reads as Collapsed, so this check also guards the array access below.
	if (!GetButtonVisibility(ButtonIndex).IsVisible())
	{
		return false;
	}
	// Copy: the callback may change the item's buttons.
	const FSimpleDelegate Callback = Buttons[ButtonIndex].Callback;
	Callback.ExecuteIfBound();
	return true;
}

bool SNotificationItem::ClickHyperlink()
{
	if (!Hyperlink.IsBound())
	{
		return false;
	}
	const FSimpleDelegate Callback = Hyperlink;
	Callback.Execute();
	return true;
}
