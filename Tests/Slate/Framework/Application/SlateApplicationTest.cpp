#include "Framework/Application/SlateApplication.h"

#include <gtest/gtest.h>

TEST(FSlateApplication, DestroysRequestedWindowsOnlyWhenAskedOrTicked)
{
	EXPECT_FALSE(FSlateApplication::IsInitialized());
	FSlateApplication::Create();
	ASSERT_TRUE(FSlateApplication::IsInitialized());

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

	A->RequestDestroyWindow();
	B->RequestDestroyWindow();
	EXPECT_EQ(FSlateApplication::Get().GetTopLevelWindows().Num(), 3);
	EXPECT_TRUE(Closed.IsEmpty());

	FSlateApplication::Get().DestroyWindowsImmediately();
	EXPECT_EQ(Closed, (TArray<FString>{TEXT("A"), TEXT("B")}));
	EXPECT_TRUE(A->IsDestroyed());
	ASSERT_EQ(FSlateApplication::Get().GetTopLevelWindows().Num(), 1);
	EXPECT_EQ(FSlateApplication::Get().GetTopLevelWindows()[0], C);

	FSlateApplication::Get().DestroyWindowsImmediately(); // nothing queued: nothing happens
	EXPECT_EQ(Closed.Num(), 2);

	FSlateApplication::Shutdown();
	EXPECT_FALSE(FSlateApplication::IsInitialized());
	EXPECT_TRUE(C->IsDestroyed());
	EXPECT_EQ(Closed.Num(), 3);
}
