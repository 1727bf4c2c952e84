/*
 * Draws a window with docked tabs and compares its pixels with a stored reference picture.
 * Spawners for four tabs are registered first, then a layout is restored into the window's
 * content, and one tick runs before the screenshot. Plain colour blocks stand in for real tab
 * content, so the picture mostly shows the docking widgets themselves.
 */
#include "Framework/Docking/TabManager.h"
#include "SlateReferenceImage.h"
#include "SlateTestFixture.h"
#include "Widgets/Colors/SColorBlock.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/Text/STextBlock.h"

class FDockedWindowScreenshot : public FSlateTestFixture
{
};

TEST_F(FDockedWindowScreenshot, ADockedWindowWithTabsMatchesItsReferencePicture)
{
	const TSharedRef<FTabManager> Manager = MakeShared<FTabManager>(nullptr);
	// The inner lambda runs only when RestoreFrom spawns the tab, after Register has returned, so
	// it copies the label pointer and the colour. Labels must be string literals or live as long
	// as the spawner.
	auto Register = [&](const TCHAR* Id, const TCHAR* Label, FLinearColor Color)
	{
		Manager->RegisterTabSpawner(Id, FOnSpawnTab::CreateLambda(
											[=](const FSpawnTabArgs&)
											{ return SNew(SDockTab).Label(FText::FromString(Label))[SNew(SColorBlock).Color(Color)]; }));
	};
	Register(TEXT("Viewport"), TEXT("Viewport"), FLinearColor(0.05f, 0.1f, 0.2f));
	Register(TEXT("Hulls"), TEXT("Hull List"), FLinearColor(0.2f, 0.05f, 0.05f));
	Register(TEXT("Details"), TEXT("Details"), FLinearColor(0.05f, 0.2f, 0.05f));
	Register(TEXT("Stats"), TEXT("Stats"), FLinearColor(0.2f, 0.2f, 0.05f));
	// clang-format off
	const TSharedRef<FTabManager::FLayout> Layout = FTabManager::NewLayout(TEXT("Screenshot_v1"))
		->AddArea(FTabManager::NewPrimaryArea()
			->Split(FTabManager::NewStack()->SetSizeCoefficient(0.6f)->AddTab(TEXT("Viewport"), ETabState::OpenedTab))
			->Split(FTabManager::NewSplitter()->SetOrientation(Orient_Vertical)->SetSizeCoefficient(0.4f)
				->Split(FTabManager::NewStack()->AddTab(TEXT("Hulls"), ETabState::OpenedTab))
				->Split(FTabManager::NewStack()->AddTab(TEXT("Details"), ETabState::OpenedTab)->AddTab(TEXT("Stats"), ETabState::OpenedTab))));
	// clang-format on
	const TSharedRef<SWindow> Window = SNew(SWindow).ClientSize(FVector2D(320.0, 200.0));
	// The spawners must be registered by now, since restoring the layout calls them to make the
	// tabs.
	Window->SetContent(Manager->RestoreFrom(Layout, Window).ToSharedRef());
	App().AddWindow(Window);
	// Gives the new window a full pass before its pixels are read.
	App().Tick(0.0f);
	TArray<FColor> Pixels;
	FIntVector Size;
	ASSERT_TRUE(App().TakeScreenshot(Window, Pixels, Size));
	TW::ExpectMatchesReference(TEXT("DockedTabs"), Pixels, Size);
}
