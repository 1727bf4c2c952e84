/*
 * Checks when the application really destroys a window, and how raising a window changes which one
 * takes the pointer and is active. Both tests create the one global application themselves and
 * shut it down at the end. That pairing matters, because the first test starts by expecting that
 * no application exists.
 */
#include "Framework/Application/SlateApplication.h"
#include "Widgets/SWindow.h"

#include <gtest/gtest.h>

TEST(FSlateApplication, DestroysRequestedWindowsOnlyWhenAskedOrTicked)
{
	EXPECT_FALSE(FSlateApplication::IsInitialized());
	FSlateApplication::Create();
	ASSERT_TRUE(FSlateApplication::IsInitialized());

	// Declared before the windows, because their closed callbacks hold a reference to it and still
	// append to it during Shutdown.
	TArray<FString> Closed;
	auto MakeWindow = [&Closed](const TCHAR* Title)
	{
		TSharedRef<SWindow> Window = MakeShared<SWindow>(FText::FromString(Title));
		Window->SetOnWindowClosed(
			FOnWindowClosed::CreateLambda([&Closed](const TSharedRef<SWindow>& W) { Closed.Add(W->GetTitle().ToString()); }));
		return FSlateApplication::Get().AddWindow(Window);
	};
	TSharedRef<SWindow> A = MakeWindow(TEXT("A"));
	TSharedRef<SWindow> B = MakeWindow(TEXT("B"));
	TSharedRef<SWindow> C = MakeWindow(TEXT("C"));

	// Both requests are only queued: the list still has 3 windows and no closed callback has run.
	A->RequestDestroyWindow();
	B->RequestDestroyWindow();
	EXPECT_EQ(FSlateApplication::Get().GetTopLevelWindows().Num(), 3);
	EXPECT_TRUE(Closed.IsEmpty());

	// Works through the queue in the order of the requests, so Closed reads A, B and the window
	// nobody asked to close is left.
	FSlateApplication::Get().DestroyWindowsImmediately();
	EXPECT_EQ(Closed, (TArray<FString>{TEXT("A"), TEXT("B")}));
	EXPECT_TRUE(A->IsDestroyed());
	ASSERT_EQ(FSlateApplication::Get().GetTopLevelWindows().Num(), 1);
	EXPECT_EQ(FSlateApplication::Get().GetTopLevelWindows()[0], C);

	FSlateApplication::Get().DestroyWindowsImmediately(); // nothing queued: nothing happens
	EXPECT_EQ(Closed.Num(), 2);

	// Shutdown also destroys C, which was never requested, and its callback takes the count from 2
	// to 3.
	FSlateApplication::Shutdown();
	EXPECT_FALSE(FSlateApplication::IsInitialized());
	EXPECT_TRUE(C->IsDestroyed());
	EXPECT_EQ(Closed.Num(), 3);
}

// Two windows over the same screen rectangle: the one opened last takes the pointer and is active until the other is
// brought to the front, which then takes both.
TEST(FSlateApplication, BringToFrontRaisesTheWindowForThePointerAndMakesItActive)
{
	FSlateApplication::Create();
	FSlateApplication& App = FSlateApplication::Get();
	auto MakeWindow = [&App](const TCHAR* Title)
	{
		return App.AddWindow(SNew(SWindow).Title(FText::FromString(Title)).ClientSize(FVector2D(200.0, 100.0)));
	};
	const TSharedRef<SWindow> Below = MakeWindow(TEXT("Below"));
	const TSharedRef<SWindow> Above = MakeWindow(TEXT("Above"));
	// Inside the 200 by 100 client area of both windows, so only their order decides which one is
	// found.
	const FVector2D Point(50.0, 50.0);
	EXPECT_EQ(App.LocateWindowUnderMouse(Point).GetWindow(), Above);
	EXPECT_EQ(App.GetActiveTopLevelWindow(), Above);

	Below->BringToFront();
	EXPECT_EQ(App.LocateWindowUnderMouse(Point).GetWindow(), Below);
	EXPECT_EQ(App.GetActiveTopLevelWindow(), Below);
	EXPECT_EQ(App.GetTopLevelWindows().Num(), 2) << "raising a window keeps every window";
	FSlateApplication::Shutdown();
}
