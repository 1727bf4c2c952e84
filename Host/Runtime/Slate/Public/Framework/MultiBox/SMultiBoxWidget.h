// Shows a multi-box: a menu as a column of entries on the menu background, a toolbar as a row of buttons. A menu
// keeps at most one submenu open (the one of the entry last hovered or clicked) and takes Escape to close every
// menu. A toolbar narrower than its buttons leaves out the ones that do not fit and shows a wrap button (a chevron)
// at its right edge whose menu holds them.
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

	// The toolbar blocks the last layout left out (shown in the wrap button's menu); empty when all fit or for menus.
	TArray<TSharedRef<const FMultiBlock>> GetClippedBlocks() const;
	// The toolbar's wrap button; null for menus. It is arranged only while some block is left out.
	TSharedPtr<SWidget> GetWrapButton() const { return WrapButton; }
	// The menu of the wrap button; OpenWrapMenu shows it below the button.
	TSharedRef<SWidget> MakeWrapMenu() const;
	void OpenWrapMenu();

	virtual bool SupportsKeyboardFocus() const override { return MultiBox.IsValid() && MultiBox->IsMenu(); }
	virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;

private:
	TSharedRef<SWidget> MakeBlockWidget(const TSharedRef<const FMultiBlock>& Block);

	TSharedPtr<FMultiBox> MultiBox;
	TSharedPtr<class SClippingHorizontalBox> ClippingRow;
	TSharedPtr<SWidget> WrapButton;
	TWeakPtr<IMenu> OpenSubMenuHandle;
	TWeakPtr<SMultiBoxWidget> OpenSubMenuWidget;
	const FMultiBlock* OpenSubMenuBlock = nullptr;
};
