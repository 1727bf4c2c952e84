// A top-level window of the Slate application: a compound widget with a title, a client size and a position on the
// screen, drawn over the window background. Windows are owned by the application while they are open (added with
// FSlateApplication::AddWindow or AddModalWindow) and destroyed by it; everybody else keeps weak pointers or the
// shared reference.
#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

class SWindow;
DECLARE_DELEGATE_OneParam(FOnWindowClosed, const TSharedRef<SWindow>&);

enum class ESizingRule : uint8
{
	// The window keeps the client size it was given.
	FixedSize,
	// The window takes the desired size of its content.
	Autosized,
	UserSized,
};

enum class EWindowType : uint8
{
	Normal,
	Menu,
	ToolTip,
};

class SLATE_API SWindow : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SWindow)
		: _Type(EWindowType::Normal), _Title(), _ScreenPosition(FVector2D(0.0, 0.0)), _ClientSize(FVector2D(800.0, 600.0)),
		  _SupportsMaximize(true), _SupportsMinimize(true), _IsTopmostWindow(false), _AutoCenter(true),
		  _SizingRule(ESizingRule::UserSized)
	{
	}
		SLATE_ARGUMENT(EWindowType, Type)
		SLATE_ATTRIBUTE(FText, Title)
		SLATE_ARGUMENT(FVector2D, ScreenPosition)
		SLATE_ARGUMENT(FVector2D, ClientSize)
		SLATE_ARGUMENT(bool, SupportsMaximize)
		SLATE_ARGUMENT(bool, SupportsMinimize)
		SLATE_ARGUMENT(bool, IsTopmostWindow)
		SLATE_ARGUMENT(bool, AutoCenter)
		SLATE_ARGUMENT(ESizingRule, SizingRule)
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	SWindow();
	explicit SWindow(const FText& InTitle);
	void Construct(const FArguments& InArgs);

	FText GetTitle() const { return Title.Get(); }
	void SetTitle(const FText& InTitle) { Title = InTitle; }

	void SetContent(TSharedRef<SWidget> InContent) { ChildSlot[InContent]; }
	TSharedRef<SWidget> GetContent() const { return ChildSlot.GetWidget(); }

	// Client area size in screen pixels; an autosized window takes its content's desired size at every tick.
	FVector2D GetClientSizeInScreen() const { return ClientSize; }
	FVector2D GetSizeInScreen() const { return ClientSize; }
	void Resize(const FVector2D& NewClientSize) { ClientSize = NewClientSize; }
	FVector2D GetPositionInScreen() const { return ScreenPosition; }
	void MoveWindowTo(const FVector2D& NewPosition) { ScreenPosition = NewPosition; }
	// The window's root geometry: its client size at its screen position and the application's scale.
	FGeometry GetWindowGeometryInScreen() const;
	FSlateRect GetRectInScreen() const { return FSlateRect::FromPointAndExtent(ScreenPosition, ClientSize); }

	bool HasMaximizeBox() const { return bHasMaximizeButton; }
	bool HasMinimizeBox() const { return bHasMinimizeButton; }
	bool IsTopmostWindow() const { return bIsTopmostWindow; }
	ESizingRule GetSizingRule() const { return SizingRule; }
	EWindowType GetType() const { return Type; }
	bool IsModalWindow() const { return bIsModalWindow; }

	// Called once when the application destroys the window.
	void SetOnWindowClosed(const FOnWindowClosed& InDelegate) { OnWindowClosed = InDelegate; }
	// Queues the window for destruction; the application destroys it on its next tick or DestroyWindowsImmediately.
	void RequestDestroyWindow();
	// Raises the window above the other top-level windows (the pointer reaches it first) and makes it the active one
	// (the one input scripts play into); menu windows never become active. bForce changes nothing in the host.
	void BringToFront(bool bForce = false);
	// True once the application has destroyed the window.
	bool IsDestroyed() const { return bDestroyed; }

protected:
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
						  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						  bool bParentEnabled) const override;

private:
	friend class FSlateApplication;
	void NotifyDestroyed();

	TAttribute<FText> Title;
	FOnWindowClosed OnWindowClosed;
	FVector2D ScreenPosition = FVector2D(0.0, 0.0);
	FVector2D ClientSize = FVector2D(800.0, 600.0);
	EWindowType Type = EWindowType::Normal;
	ESizingRule SizingRule = ESizingRule::UserSized;
	bool bHasMaximizeButton = true;
	bool bHasMinimizeButton = true;
	bool bIsTopmostWindow = false;
	bool bIsModalWindow = false;
	bool bDestroyed = false;
};
