// The data behind a menu or toolbar: a multi-box is an ordered list of blocks (headings, entries, buttons, combo
// buttons, separators, widgets) made by a builder (MultiBoxBuilder.h); SMultiBoxWidget shows it. A block that runs
// a command asks its command list for the action each time, so it follows later re-mappings.
#pragma once

#include "Framework/Commands/UIAction.h"
#include "Framework/Commands/UICommandInfo.h"
#include "Framework/MultiBox/MultiBoxDefs.h"
#include "Framework/MultiBox/MultiBoxExtender.h"
#include "Styling/ISlateStyle.h"
#include "Misc/Attribute.h"
#include "Textures/SlateIcon.h"
#include "Widgets/Input/SComboButton.h"

class FMenuBuilder;
class FUICommandList;

DECLARE_DELEGATE_OneParam(FNewMenuDelegate, FMenuBuilder&);

class SLATE_API FMultiBlock
{
public:
	EMultiBlockType Type = EMultiBlockType::None;
	FName ExtensionHook;
	TAttribute<FText> Label;
	TAttribute<FText> ToolTip;
	TAttribute<FSlateIcon> Icon;
	EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button;

	// The action of a block made from a command: Command looked up in CommandList. Otherwise DirectAction.
	TSharedPtr<const FUICommandInfo> Command;
	TSharedPtr<const FUICommandList> CommandList;
	FUIAction DirectAction;

	// Submenu entries: the builder of the submenu, run each time it opens, and whether a click (rather than the
	// pointer resting on the entry) opens it. The submenu's own entries close every menu after they run when
	// bSubMenuClosesWindowAfterSelection is set.
	FNewMenuDelegate SubMenu;
	bool bOpenSubMenuOnClick = false;
	bool bSubMenuClosesWindowAfterSelection = true;
	// Combo buttons: the content of the menu they open.
	FOnGetContent ComboContent;
	// Widget blocks (and menu entries that show a custom widget instead of a label).
	TSharedPtr<SWidget> Widget;
	bool bNoIndent = false;

	bool IsSubMenu() const { return SubMenu.IsBound(); }
	FText GetLabel() const;
	FText GetToolTip() const;
	FSlateIcon GetIcon() const;
	// The text of the command's shortcut; empty for blocks without a command.
	FText GetInputText() const;
	// The action the block runs; null when its command is not mapped in its list.
	const FUIAction* GetAction() const;
	bool CanExecute() const;
	ECheckBoxState GetCheckState() const;
	bool IsVisible() const;
	// Runs the action when it can execute; false when nothing ran.
	bool Execute() const;
	// Check boxes, toggle and radio buttons show their checked state.
	bool ShowsCheckState() const;
};

class SLATE_API FMultiBox : public TSharedFromThis<FMultiBox>
{
public:
	FMultiBox(EMultiBoxType InType, bool bInShouldCloseWindowAfterMenuSelection)
		: Type(InType), bShouldCloseWindowAfterMenuSelection(bInShouldCloseWindowAfterMenuSelection)
	{
	}

	EMultiBoxType GetType() const { return Type; }
	bool IsMenu() const { return Type == EMultiBoxType::Menu; }
	bool ShouldCloseWindowAfterMenuSelection() const { return bShouldCloseWindowAfterMenuSelection; }
	void AddBlock(const TSharedRef<FMultiBlock>& Block) { Blocks.Add(Block); }
	const TArray<TSharedRef<const FMultiBlock>>& GetBlocks() const { return Blocks; }

	// The style set and the style name that prefixes its keys ("Menu", "ToolBar", "SlimToolBar").
	const ISlateStyle* StyleSet = nullptr;
	FName StyleName;
	// Handed to the submenus of the box's entries.
	TSharedPtr<FExtender> Extender;

private:
	EMultiBoxType Type;
	bool bShouldCloseWindowAfterMenuSelection;
	TArray<TSharedRef<const FMultiBlock>> Blocks;
};
