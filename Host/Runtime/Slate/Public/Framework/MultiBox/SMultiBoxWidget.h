// Shows a multi-box: a menu as a column of entries on the menu background, a toolbar as a row of buttons. A menu
// keeps at most one submenu open (the one of the entry last hovered or clicked) and takes Escape to close every
// menu.
#pragma once

#include "Framework/Application/IMenu.h"
#include "Framework/MultiBox/MultiBox.h"
#include "Widgets/SCompoundWidget.h"

class SLATE_API SMultiBoxWidget : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SMultiBoxWidget) {}
		SLATE_ARGUMENT(TSharedPtr<FMultiBox>, MultiBox)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	TSharedRef<const FMultiBox> GetMultiBox() const { return MultiBox.ToSharedRef(); }

	// Opens the submenu of the block beside the entry widget (closing another open one); does nothing when it is
	// open already.
	void OpenSubMenu(const TSharedRef<const FMultiBlock>& Block, const TSharedRef<SWidget>& EntryWidget);
	// Closes the open submenu and the submenus opened from it.
	void CloseSubMenu();
	bool IsSubMenuOpen(const FMultiBlock& Block) const;
	// The multi-box widget of the open submenu; null when none is open.
	TSharedPtr<SMultiBoxWidget> GetOpenSubMenuWidget() const { return OpenSubMenuWidget.Pin(); }

	// Called by an entry after its action ran: closes every menu when the box closes after a selection.
	void OnEntryExecuted();
	// Called by an entry that the pointer entered: opens its submenu when it opens on hover, else closes the open one.
	void OnEntryHovered(const TSharedRef<const FMultiBlock>& Block, const TSharedRef<SWidget>& EntryWidget);

	virtual bool SupportsKeyboardFocus() const override { return MultiBox.IsValid() && MultiBox->IsMenu(); }
	virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;

private:
	TSharedRef<SWidget> MakeBlockWidget(const TSharedRef<const FMultiBlock>& Block);

	TSharedPtr<FMultiBox> MultiBox;
	TWeakPtr<IMenu> OpenSubMenuHandle;
	TWeakPtr<SMultiBoxWidget> OpenSubMenuWidget;
	const FMultiBlock* OpenSubMenuBlock = nullptr;
};
