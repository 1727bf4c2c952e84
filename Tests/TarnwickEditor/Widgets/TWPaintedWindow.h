// What a window shows when it is painted, as tests of layouts read it: each text and image the window draws, with
// whether it is drawn whole, that is inside the window and inside the clip rectangle it was drawn under.
#pragma once

#include "Framework/Application/SlateApplication.h"
#include "Rendering/DrawElements.h"
#include "Widgets/SWindow.h"

#include <string>

namespace TWPaintedWindow
{
struct FItem
{
	FString Text;
	const FSlateBrush* Brush = nullptr;
	FSlateRect Rect;
	bool bWhole = false;
};

inline bool ContainsRect(const FSlateRect& Outer, const FSlateRect& Inner)
{
	constexpr float Slack = 0.5f;
	return Inner.Left >= Outer.Left - Slack && Inner.Top >= Outer.Top - Slack && Inner.Right <= Outer.Right + Slack &&
		   Inner.Bottom <= Outer.Bottom + Slack;
}

// Ticks Slate for a few frames (layouts that follow the allotted size settle) and paints the window.
inline TArray<FItem> Paint(const TSharedRef<SWindow>& Window, int32 Frames = 3)
{
	for (int32 Frame = 0; Frame < Frames; ++Frame)
	{
		FSlateApplication::Get().Tick(0.0f);
	}
	FSlateWindowElementList Elements;
	FSlateApplication::Get().PaintWindow(Window, Elements);
	const FSlateRect WindowRect = FSlateRect::FromPointAndExtent(Elements.GetWindowOrigin(), Elements.GetWindowSize());
	TArray<FItem> Items;
	for (const FSlateDrawElement& Element : Elements.GetDrawElements())
	{
		if (Element.GetElementType() != EElementType::ET_Text && Element.GetElementType() != EElementType::ET_Box)
		{
			continue;
		}
		FItem& Item = Items.AddDefaulted_GetRef();
		Item.Text = Element.GetElementType() == EElementType::ET_Text ? Element.GetText() : FString();
		Item.Brush = Element.GetElementType() == EElementType::ET_Box ? Element.GetBrush() : nullptr;
		const FPaintGeometry& Geometry = Element.GetPaintGeometry();
		Item.Rect = FSlateRect::FromPointAndExtent(Geometry.DrawPosition, Geometry.GetDrawSize());
		const bool bClipped = Element.GetClipIndex() != INDEX_NONE;
		Item.bWhole = ContainsRect(WindowRect, Item.Rect) &&
					  (!bClipped || ContainsRect(Elements.GetClipRects()[Element.GetClipIndex()], Item.Rect));
	}
	return Items;
}

// The whole text element that reads exactly Text (the first when several do), or null.
inline const FItem* FindWholeText(const TArray<FItem>& Items, const FString& Text)
{
	return Items.FindByPredicate([&Text](const FItem& Item) { return Item.bWhole && Item.Text == Text; });
}

inline bool ShowsText(const TArray<FItem>& Items, const FString& Text)
{
	return FindWholeText(Items, Text) != nullptr;
}

// Some whole text element contains Part (the lines of a wrapped text are separate elements).
inline bool ShowsTextContaining(const TArray<FItem>& Items, const FString& Part)
{
	return Items.ContainsByPredicate([&Part](const FItem& Item) { return Item.bWhole && Item.Text.Contains(Part); });
}

inline bool ShowsBrush(const TArray<FItem>& Items, const FSlateBrush* Brush)
{
	return Items.ContainsByPredicate([Brush](const FItem& Item) { return Item.bWhole && Item.Brush == Brush; });
}

// The texts of the items, one a line with a mark for the cut ones, for failure messages.
inline std::string Describe(const TArray<FItem>& Items)
{
	std::string Out;
	for (const FItem& Item : Items)
	{
		if (!Item.Text.IsEmpty())
		{
			Out += (Item.bWhole ? "  " : "  [cut] ") + std::string(TCHAR_TO_UTF8(*Item.Text)) + "\n";
		}
	}
	return Out;
}
} // namespace TWPaintedWindow
