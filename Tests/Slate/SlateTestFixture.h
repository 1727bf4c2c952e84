// A Slate application with the software renderer for one test, and the input a user would give it.
#pragma once

#include "Framework/Application/SlateApplication.h"
#include "SlateCairoRenderer.h"

#include <gtest/gtest.h>

// LastMouse and Buttons mirror what the user's hand is doing, and each event is built from them.
// The helpers therefore have to update them in step with the events they send.
class FSlateTestFixture : public ::testing::Test
{
protected:
	virtual void SetUp() override
	{
		FSlateApplication::Create();
		FSlateApplication::Get().InitializeRenderer(MakeShared<FSlateCairoRenderer>());
	}
	virtual void TearDown() override { FSlateApplication::Shutdown(); }

	// Looks the instance up each time, so it stays right when a test replaces the application.
	static FSlateApplication& App() { return FSlateApplication::Get(); }

	// Ticks once before returning, so the content has its geometry and RectOf can be called
	// straight away.
	TSharedRef<SWindow> OpenWindow(const TSharedRef<SWidget>& Content, const FVector2D& Size,
								   const FVector2D& Position = FVector2D(0.0, 0.0))
	{
		TSharedRef<SWindow> Window = SNew(SWindow).ClientSize(Size).ScreenPosition(Position)[Content];
		App().AddWindow(Window);
		App().Tick(0.0f);
		return Window;
	}

	// The widget's rectangle in screen space as the application lays it out.
	static FSlateRect RectOf(const TSharedRef<SWidget>& Widget)
	{
		// A widget in no window fails the test but does not stop it; the caller then gets a
		// default rectangle.
		FWidgetPath Path;
		EXPECT_TRUE(App().FindPathToWidget(Widget, Path)) << "widget is in no window";
		return Path.IsValid() ? Path.GetLastWidget().Geometry.GetLayoutBoundingRect() : FSlateRect();
	}
	static FVector2D CenterOf(const TSharedRef<SWidget>& Widget) { return RectOf(Widget).GetCenter(); }

	FPointerEvent MouseEvent(const FVector2D& Position, FKey Button = EKeys::LeftMouseButton, float Wheel = 0.0f) const
	{
		return FPointerEvent(Position, LastMouse, Buttons, Button, Wheel, App().GetModifierKeys());
	}
	// LastMouse changes only after the event, which thus carries both the old and the new
	// position. Press and Release move first, so their own button events show no movement.
	void MoveTo(const FVector2D& Position)
	{
		App().ProcessMouseMoveEvent(MouseEvent(Position, EKeys::Invalid));
		LastMouse = Position;
	}
	void Press(const FVector2D& Position, FKey Button = EKeys::LeftMouseButton)
	{
		MoveTo(Position);
		// Added before the event, so the button counts as held in its own down event; Release
		// removes it before the up event.
		Buttons.Add(Button);
		App().ProcessMouseButtonDownEvent(nullptr, MouseEvent(Position, Button));
	}
	void Release(const FVector2D& Position, FKey Button = EKeys::LeftMouseButton)
	{
		MoveTo(Position);
		Buttons.Remove(Button);
		App().ProcessMouseButtonUpEvent(MouseEvent(Position, Button));
	}
	void Click(const FVector2D& Position, FKey Button = EKeys::LeftMouseButton)
	{
		Press(Position, Button);
		Release(Position, Button);
	}
	// The second press goes out as a double-click event in place of a normal down event, giving
	// down, up, double-click, up.
	void DoubleClick(const FVector2D& Position)
	{
		Click(Position);
		Buttons.Add(EKeys::LeftMouseButton);
		App().ProcessMouseButtonDoubleClickEvent(nullptr, MouseEvent(Position));
		Release(Position);
	}
	void PressKey(FKey Key)
	{
		App().ProcessKeyDownEvent(FKeyEvent(Key, App().GetModifierKeys()));
		App().ProcessKeyUpEvent(FKeyEvent(Key, App().GetModifierKeys()));
	}
	// Sends character events only, without key down or key up.
	void Type(const FString& Text)
	{
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			App().ProcessKeyCharEvent(FCharacterEvent(Text[Index], App().GetModifierKeys()));
		}
	}

	FVector2D LastMouse = FVector2D(0.0, 0.0);
	TSet<FKey> Buttons;
};
