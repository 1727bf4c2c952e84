/*
 * Checks the life of notification items in the shared manager without widgets, by stepping the
 * core ticker by hand. The tests hold items through weak pointers, so a pointer that turns invalid
 * shows that the manager has let the item go.
 */
#include "Framework/Notifications/NotificationManager.h"

#include <gtest/gtest.h>

namespace
{
void TickFor(float Seconds, float Step = 0.1f)
{
	for (float T = 0.0f; T < Seconds - 1e-4f; T += Step)
	{
		FTSTicker::GetCoreTicker().Tick(Step);
	}
}
} // namespace

TEST(FSlateNotificationManager, FireAndForgetItemsExpireThenFadeOutThenGo)
{
	FNotificationInfo Info(INVTEXT("Saved"));
	Info.ExpireDuration = 3.0f; // fade-in 0.5 and fade-out 2.0 are the defaults
	TWeakPtr<SNotificationItem> Weak = FSlateNotificationManager::Get().AddNotification(Info);
	ASSERT_TRUE(Weak.IsValid());
	EXPECT_EQ(Weak.Pin()->GetText().ToString(), FString(TEXT("Saved")));

	// 3.3 seconds in, the item still waits. The next 0.4 makes 3.7, past the 3.5 at which fading
	// starts, and 2.0 more makes 5.7, past its end at 5.5.
	TickFor(0.5f + 3.0f - 0.2f);
	EXPECT_EQ(Weak.Pin()->GetFadeState(), SNotificationItem::EFadeState::WaitingToFade);
	TickFor(0.4f);
	EXPECT_EQ(Weak.Pin()->GetFadeState(), SNotificationItem::EFadeState::FadingOut);
	EXPECT_LT(Weak.Pin()->GetOpacity(), 1.0f);
	TickFor(2.0f);
	EXPECT_FALSE(Weak.IsValid());
}

TEST(FSlateNotificationManager, HeldItemsStayUntilTheirOwnerLetsThemFade)
{
	FNotificationInfo Info(INVTEXT("Generating collision..."));
	Info.bFireAndForget = false;
	int32 Cancels = 0;
	Info.ButtonDetails.Add(
		FNotificationButtonInfo(INVTEXT("Cancel"), INVTEXT("Stop"), FSimpleDelegate::CreateLambda([&] { ++Cancels; })));
	TWeakPtr<SNotificationItem> Weak = FSlateNotificationManager::Get().AddNotification(Info);
	TSharedPtr<SNotificationItem> Item = Weak.Pin();
	Item->SetCompletionState(SNotificationItem::CS_Pending);
	EXPECT_EQ(Item->GetButtonVisibility(0), EVisibility::Visible);
	EXPECT_TRUE(Item->ClickButton(0));
	EXPECT_EQ(Cancels, 1);

	// Gives up the test's strong reference, so that the checks below show the manager itself
	// keeping the item alive.
	Item.Reset();
	TickFor(30.0f, 1.0f);
	ASSERT_TRUE(Weak.IsValid());
	EXPECT_EQ(Weak.Pin()->GetFadeState(), SNotificationItem::EFadeState::Showing);

	Weak.Pin()->SetText(INVTEXT("Generation cancelled during shutdown."));
	Weak.Pin()->SetCompletionState(SNotificationItem::CS_Fail);
	// Leaving the pending state hides the button, and a click by index is then refused without
	// running the delegate.
	EXPECT_EQ(Weak.Pin()->GetButtonVisibility(0), EVisibility::Collapsed);
	EXPECT_FALSE(Weak.Pin()->ClickButton(0));
	EXPECT_EQ(Cancels, 1);
	Weak.Pin()->ExpireAndFadeout();
	// One second until the fade, two for the fade, and one step to spare.
	TickFor(1.0f + 2.0f + 0.1f);
	EXPECT_FALSE(Weak.IsValid());
}

TEST(FSlateNotificationManager, FadeoutStartsAtOnceAndTheTickerStopsWhenNothingIsShown)
{
	FNotificationInfo Info(INVTEXT("Done"));
	Info.bFireAndForget = false;
	TWeakPtr<SNotificationItem> Weak = FSlateNotificationManager::Get().AddNotification(Info);
	Weak.Pin()->Fadeout();
	// Exactly the length of the default fade-out: Fadeout has no waiting time in front of it.
	TickFor(2.0f);
	EXPECT_FALSE(Weak.IsValid());
	TArray<TSharedRef<SNotificationItem>> Active;
	FSlateNotificationManager::Get().GetActiveNotifications(Active);
	EXPECT_EQ(Active.Num(), 0);
}
