/*
 * Shows notifications from the shared manager in an SNotificationList and checks their texts,
 * button, link, fading and picture. Items live in the manager, a singleton, and the list draws
 * rows for them, so TearDown has to fade them out between tests. Time moves only by hand: the core
 * ticker advances the items, and the application's tick updates the widgets that show them.
 */
#include "Framework/Notifications/NotificationManager.h"
#include "SlateReferenceImage.h"
#include "SlateTestFixture.h"
#include "Styling/AppStyle.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
// The first widget of the type under Root whose text (for text blocks) is Text, depth first.
TSharedPtr<SWidget> FindText(const TSharedRef<SWidget>& Root, const FString& Text)
{
	// The type name is compared first because StaticCastSharedRef checks nothing at run time.
	// Visibility is not looked at, so a collapsed text is found as well.
	if (Root->GetType() == FName(TEXT("STextBlock")) && StaticCastSharedRef<STextBlock>(Root)->GetText().ToString() == Text)
		return Root;
	FChildren* Children = Root->GetChildren();
	for (int32 Index = 0; Children && Index < Children->Num(); ++Index)
	{
		if (const TSharedPtr<SWidget> Found = FindText(Children->GetChildAt(Index), Text))
			return Found;
	}
	return nullptr;
}

void TickFor(FSlateApplication& App, float Seconds, float Step = 0.1f)
{
	// The small margin absorbs float rounding, so 1.0 second in steps of 0.1 gives ten steps and
	// not an eleventh.
	for (float T = 0.0f; T < Seconds - 1e-4f; T += Step)
	{
		// The items move on first, so the application's tick then shows their new state.
		FTSTicker::GetCoreTicker().Tick(Step);
		App.Tick(Step);
	}
}
} // namespace

class FNotificationListTest : public FSlateTestFixture
{
protected:
	virtual void TearDown() override
	{
		// Let every item of this test fade out, so the next test starts with none.
		TArray<TSharedRef<SNotificationItem>> Items;
		FSlateNotificationManager::Get().GetActiveNotifications(Items);
		for (const TSharedRef<SNotificationItem>& Item : Items)
			Item->Fadeout();
		// 100 steps of 0.1 make 10 seconds, which leaves ample time for the fades started above.
		for (int32 Step = 0; Step < 100; ++Step)
			FTSTicker::GetCoreTicker().Tick(0.1f);
		FSlateTestFixture::TearDown();
	}

	// The delegates keep references to both counters, so the caller's variables must outlive any
	// click on the item.
	TSharedPtr<SNotificationItem> AddHeldNotification(int32& OutCancels, int32& OutLinks)
	{
		FNotificationInfo Info(INVTEXT("Generating collision"));
		Info.SubText = INVTEXT("SM_Crate: 3 of 8 hulls");
		// Held until told to fade, and with no fade-in, so the row has its full opacity from the
		// start.
		Info.bFireAndForget = false;
		Info.FadeInDuration = 0.0f;
		Info.ButtonDetails.Add(FNotificationButtonInfo(INVTEXT("Cancel"), INVTEXT("Stop the job"),
													   FSimpleDelegate::CreateLambda([&OutCancels] { ++OutCancels; })));
		Info.Hyperlink = FSimpleDelegate::CreateLambda([&OutLinks] { ++OutLinks; });
		Info.HyperlinkText = INVTEXT("Open log");
		const TSharedPtr<SNotificationItem> Item = FSlateNotificationManager::Get().AddNotification(Info);
		Item->SetCompletionState(SNotificationItem::CS_Pending);
		return Item;
	}
};

TEST_F(FNotificationListTest, ItemsAreDrawnWithTheirTextsLinkAndButtonsUntilTheyFadeOut)
{
	int32 Cancels = 0;
	int32 Links = 0;
	const TSharedPtr<SNotificationItem> Item = AddHeldNotification(Cancels, Links);
	const TSharedRef<SNotificationList> List = SNew(SNotificationList);
	OpenWindow(List, FVector2D(320.0, 200.0));
	App().Tick(0.0f);
	ASSERT_TRUE(List->FindRowFor(Item.ToSharedRef()).IsValid());
	for (const TCHAR* Text : {TEXT("Generating collision"), TEXT("SM_Crate: 3 of 8 hulls"), TEXT("Open log"), TEXT("Cancel")})
	{
		const TSharedPtr<SWidget> Widget = FindText(List, Text);
		ASSERT_TRUE(Widget.IsValid()) << Text;
		FWidgetPath Path;
		EXPECT_TRUE(App().FindPathToWidget(Widget.ToSharedRef(), Path)) << Text << " is shown";
	}
	Click(CenterOf(FindText(List, TEXT("Cancel")).ToSharedRef()));
	Click(CenterOf(FindText(List, TEXT("Open log")).ToSharedRef()));
	EXPECT_EQ(Cancels, 1);
	EXPECT_EQ(Links, 1);

	// The button is for the pending state only.
	Item->SetCompletionState(SNotificationItem::CS_Success);
	App().Tick(0.0f);
	FWidgetPath Path;
	// The text is still in the widget tree, or ToSharedRef would have nothing to convert. That no
	// path leads to it shows that the button is hidden, not removed.
	EXPECT_FALSE(App().FindPathToWidget(FindText(List, TEXT("Cancel")).ToSharedRef(), Path));

	// Fading: the row is drawn fainter, then goes.
	const TSharedRef<SWidget> Row = List->FindRowFor(Item.ToSharedRef()).ToSharedRef();
	Item->ExpireAndFadeout();
	// One second of waiting, then one second of a two-second fade, gives an opacity of 0.5. A step
	// of 0.1 second changes it by 0.05, so the tolerance of 0.06 allows for being one step off.
	TickFor(App(), 1.0f + 1.0f);
	EXPECT_EQ(Item->GetFadeState(), SNotificationItem::EFadeState::FadingOut);
	EXPECT_NEAR(StaticCastSharedRef<SCompoundWidget>(Row)->GetColorAndOpacity().A, 0.5f, 0.06f);
	// One second of the fade is left; the extra 0.2 covers the steps at its end.
	TickFor(App(), 1.2f);
	EXPECT_FALSE(List->FindRowFor(Item.ToSharedRef()).IsValid());
}

TEST_F(FNotificationListTest, ANotificationListMatchesItsReferencePicture)
{
	int32 Cancels = 0;
	int32 Links = 0;
	AddHeldNotification(Cancels, Links);
	FNotificationInfo Done(INVTEXT("Collision baked"));
	Done.FadeInDuration = 0.0f;
	// Long enough that the item cannot expire before the picture is taken.
	Done.ExpireDuration = 30.0f;
	Done.bUseLargeFont = false;
	FSlateNotificationManager::Get().AddNotification(Done)->SetCompletionState(SNotificationItem::CS_Success);
	const TSharedRef<SNotificationList> List = SNew(SNotificationList);
	const TSharedRef<SWindow> Window = OpenWindow(List, FVector2D(260.0, 150.0));
	FTSTicker::GetCoreTicker().Tick(0.0f);
	App().Tick(0.0f);
	TArray<FColor> Pixels;
	FIntVector Size;
	ASSERT_TRUE(App().TakeScreenshot(Window, Pixels, Size));
	TW::ExpectMatchesReference(TEXT("NotificationList"), Pixels, Size);
}
