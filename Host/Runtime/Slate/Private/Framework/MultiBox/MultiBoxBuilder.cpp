/*
 * Fills the FMultiBox behind menu bars, menus and toolbars. The adding methods get a block from
 * AddBlock, set its label, action, submenu or widget, and pass it on to the box, in menus and
 * toolbars by way of AddHookedBlock. A block takes the command list that is on top of the stack
 * when it is made, so a push or pop affects only blocks added after it. MakeWidget comes last: the
 * widget walks the blocks once while it is constructed, and takes the style from the box.
 */
#include "Framework/MultiBox/MultiBoxBuilder.h"

#include "Framework/MultiBox/SMultiBoxWidget.h"

const FMultiBoxCustomization FMultiBoxCustomization::None(NAME_None);

FMultiBoxBuilder::FMultiBoxBuilder(EMultiBoxType InType, bool bInShouldCloseWindowAfterMenuSelection,
								   const TSharedPtr<const FUICommandList>& InCommandList, TSharedPtr<FExtender> InExtender)
	: MultiBox(MakeShared<FMultiBox>(InType, bInShouldCloseWindowAfterMenuSelection))
{
	// The constructor's entries form the bottom of both stacks. The pop methods refuse to go below
	// one entry, so the stacks are never empty after construction.
	CommandListStack.Add(InCommandList);
	ExtenderStack.Add(InExtender);
	// The box keeps this extender for menus that are built later: SMultiBoxWidget passes it to the
	// builders of submenus and of the wrap menu. Popping the extender stack does not change it.
	MultiBox->Extender = InExtender;
}

void FMultiBoxBuilder::PushCommandList(const TSharedPtr<const FUICommandList> CommandList)
{
	CommandListStack.Add(CommandList);
}

void FMultiBoxBuilder::PopCommandList()
{
	// The list given to the constructor stays.
	if (ensureMsgf(CommandListStack.Num() > 1, "PopCommandList without a matching PushCommandList"))
	{
		// With the constructor's list A and a pushed list B the count is 2, so B is removed; a
		// further call finds a count of 1, reports the mismatch and leaves A in place.
		CommandListStack.RemoveAt(CommandListStack.Num() - 1);
	}
}

void FMultiBoxBuilder::PopExtender()
{
	if (ensureMsgf(ExtenderStack.Num() > 1, "PopExtender without a matching PushExtender"))
	{
		ExtenderStack.RemoveAt(ExtenderStack.Num() - 1);
	}
}

TSharedRef<SWidget> FMultiBoxBuilder::MakeWidget()
{
	// The widget shares the box and does not copy it. Blocks added after this call get no widget,
	// because Construct has already gone through the list.
	return SNew(SMultiBoxWidget).MultiBox(MultiBox);
}

// Creates and stamps a block but does not put it into the box. The caller must still pass it to
// AddHookedBlock or MultiBox->AddBlock, otherwise it is dropped when the last reference goes.
TSharedRef<FMultiBlock> FMultiBoxBuilder::AddBlock(EMultiBlockType Type, FName ExtensionHook)
{
	TSharedRef<FMultiBlock> Block = MakeShared<FMultiBlock>();
	Block->Type = Type;
	Block->ExtensionHook = ExtensionHook;
	Block->CommandList = GetTopCommandList();
	return Block;
}

// ---- Menu bars ----

FMenuBarBuilder::FMenuBarBuilder(TSharedPtr<const FUICommandList> InCommandList, TSharedPtr<FExtender> InExtender,
								 const ISlateStyle* InStyleSet, FName)
	: FMultiBoxBuilder(EMultiBoxType::MenuBar, true, InCommandList, InExtender)
{
	// StyleSet must not stay null, since SMultiBoxWidget dereferences it for the padding of widget
	// blocks in toolbars; hence the fallback to the application style.
	MultiBox->StyleSet = InStyleSet ? InStyleSet : &FAppStyle::Get();
	MultiBox->StyleName = TEXT("ToolBar");
}

void FMenuBarBuilder::AddPullDownMenu(const TAttribute<FText>& InMenuLabel, const TAttribute<FText>& InToolTip,
									  const FNewMenuDelegate& InPullDownMenu, FName InExtensionHook, FName)
{
	TSharedRef<FMultiBlock> Block = AddBlock(EMultiBlockType::ToolBarComboButton, InExtensionHook);
	Block->Label = InMenuLabel;
	Block->ToolTip = InToolTip;
	// Taken now and captured by value, because the lambda runs when the menu is opened, when this
	// builder and its stack may be gone. The shared pointers also keep the list and the extender
	// alive until then.
	const TSharedPtr<const FUICommandList> CommandList = GetTopCommandList();
	const TSharedPtr<FExtender> Extender = MultiBox->Extender;
	Block->ComboContent = FOnGetContent::CreateLambda(
		[InPullDownMenu, CommandList, Extender]
		{
			FMenuBuilder Menu(true, CommandList, Extender);
			// Runs for each request for content, so the menu reflects the state at opening time.
			// An unbound delegate gives an empty menu.
			InPullDownMenu.ExecuteIfBound(Menu);
			return Menu.MakeWidget();
		});
	// Goes straight to the box, unlike the entries of menus and toolbars, which pass through
	// AddHookedBlock.
	MultiBox->AddBlock(Block);
}

// ---- Menus ----

FMenuBuilder::FMenuBuilder(const bool bInShouldCloseWindowAfterMenuSelection, TSharedPtr<const FUICommandList> InCommandList,
						   TSharedPtr<FExtender> InExtender, const bool, const ISlateStyle* InStyleSet, bool, FName)
	: FMultiBoxBuilder(EMultiBoxType::Menu, bInShouldCloseWindowAfterMenuSelection, InCommandList, InExtender)
{
	MultiBox->StyleSet = InStyleSet ? InStyleSet : &FAppStyle::Get();
	MultiBox->StyleName = TEXT("Menu");
}

void FMenuBuilder::BeginSection(FName InExtensionHook, const TAttribute<FText>& InHeadingText)
{
	OpenSection(*this, InExtensionHook, InHeadingText);
}

void FMenuBuilder::EndSection()
{
	CloseSection(*this);
}

void FMenuBuilder::AddMenuEntry(const TSharedPtr<const FUICommandInfo> InCommand, FName InExtensionHook,
								const TAttribute<FText>& InLabelOverride, const TAttribute<FText>& InToolTipOverride,
								const FSlateIcon& InIconOverride, FName)
{
	// The command is dereferenced below for its name and its type, so a null command stops here.
	check(InCommand.IsValid());
	// Without an explicit hook the command's name serves as one: a command named Save added with
	// NAME_None can be extended at the hook Save.
	TSharedRef<FMultiBlock> Block = AddBlock(EMultiBlockType::MenuEntry, InExtensionHook.IsNone() ? InCommand->GetCommandName() : InExtensionHook);
	Block->Command = InCommand;
	// Empty overrides are fine: FMultiBlock then takes label, tool tip and icon from the command
	// each time it is asked.
	Block->Label = InLabelOverride;
	Block->ToolTip = InToolTipOverride;
	Block->Icon = InIconOverride;
	Block->UserInterfaceActionType = InCommand->GetUserInterfaceType();
	AddHookedBlock(*this, Block);
}

void FMenuBuilder::AddMenuEntry(const TAttribute<FText>& InLabel, const TAttribute<FText>& InToolTip, const FSlateIcon& InIcon,
								const FUIAction& UIAction, FName InExtensionHook,
								const EUserInterfaceActionType UserInterfaceActionType, FName)
{
	TSharedRef<FMultiBlock> Block = AddBlock(EMultiBlockType::MenuEntry, InExtensionHook);
	Block->Label = InLabel;
	Block->ToolTip = InToolTip;
	Block->Icon = InIcon;
	// No command is set, so GetAction returns this action, and an empty label or tool tip has no
	// command to fall back on.
	Block->DirectAction = UIAction;
	Block->UserInterfaceActionType = UserInterfaceActionType;
	AddHookedBlock(*this, Block);
}

void FMenuBuilder::AddMenuEntry(const FUIAction& UIAction, const TSharedRef<SWidget> Contents, const FName& InExtensionHook,
								const TAttribute<FText>& InToolTip, const EUserInterfaceActionType UserInterfaceActionType, FName)
{
	TSharedRef<FMultiBlock> Block = AddBlock(EMultiBlockType::MenuEntry, InExtensionHook);
	Block->ToolTip = InToolTip;
	Block->DirectAction = UIAction;
	// SMenuEntryBlock shows this widget in place of the label; the check mark, icon column and
	// click handling stay those of a normal entry.
	Block->Widget = Contents;
	Block->UserInterfaceActionType = UserInterfaceActionType;
	AddHookedBlock(*this, Block);
}

void FMenuBuilder::AddSubMenu(const TAttribute<FText>& InMenuLabel, const TAttribute<FText>& InToolTip,
							  const FNewMenuDelegate& InSubMenu, const bool bInOpenSubMenuOnClick, const FSlateIcon& InIcon,
							  const bool bInShouldCloseWindowAfterMenuSelection, FName InExtensionHook, FName)
{
	TSharedRef<FMultiBlock> Block = AddBlock(EMultiBlockType::MenuEntry, InExtensionHook);
	Block->Label = InMenuLabel;
	Block->ToolTip = InToolTip;
	Block->Icon = InIcon;
	Block->SubMenu = InSubMenu;
	// When false, hovering opens the submenu; when true, it waits for a click. Since this overload
	// sets no action, a click opens the submenu in both cases.
	Block->bOpenSubMenuOnClick = bInOpenSubMenuOnClick;
	Block->bSubMenuClosesWindowAfterSelection = bInShouldCloseWindowAfterMenuSelection;
	AddHookedBlock(*this, Block);
}

void FMenuBuilder::AddSubMenu(const TAttribute<FText>& InMenuLabel, const TAttribute<FText>& InToolTip,
							  const FNewMenuDelegate& InSubMenu, const FUIAction& InUIAction, FName InExtensionHook,
							  const EUserInterfaceActionType InUserInterfaceActionType, const bool bInOpenSubMenuOnClick,
							  const FSlateIcon& InIcon, const bool bInShouldCloseWindowAfterMenuSelection)
{
	TSharedRef<FMultiBlock> Block = AddBlock(EMultiBlockType::MenuEntry, InExtensionHook);
	Block->Label = InMenuLabel;
	Block->ToolTip = InToolTip;
	Block->Icon = InIcon;
	Block->SubMenu = InSubMenu;
	// With an action that can be executed, a click has two possible meanings. If
	// bInOpenSubMenuOnClick is false, the click runs the action and hovering opens the submenu; if
	// it is true, the click opens the submenu and the action is not run.
	Block->DirectAction = InUIAction;
	Block->UserInterfaceActionType = InUserInterfaceActionType;
	Block->bOpenSubMenuOnClick = bInOpenSubMenuOnClick;
	Block->bSubMenuClosesWindowAfterSelection = bInShouldCloseWindowAfterMenuSelection;
	AddHookedBlock(*this, Block);
}

void FMenuBuilder::AddMenuSeparator(FName InExtensionHook)
{
	AddHookedBlock(*this, AddBlock(EMultiBlockType::Separator, InExtensionHook));
}

void FMenuBuilder::AddWidget(TSharedRef<SWidget> InWidget, const FText& Label, bool bNoIndent, bool, const TAttribute<FText>& InToolTipText)
{
	// Widget rows carry no hook name of their own, so extensions cannot be addressed to them.
	TSharedRef<FMultiBlock> Block = AddBlock(EMultiBlockType::Widget, NAME_None);
	Block->Widget = InWidget;
	Block->Label = Label;
	Block->ToolTip = InToolTipText;
	// SMultiBoxWidget leaves out the left indent of the row when this is set, so the content can
	// start at the menu's edge.
	Block->bNoIndent = bNoIndent;
	AddHookedBlock(*this, Block);
}

// ---- Toolbars ----

FToolBarBuilder::FToolBarBuilder(TSharedPtr<const FUICommandList> InCommandList, FMultiBoxCustomization,
								 TSharedPtr<FExtender> InExtender, bool)
	: FToolBarBuilder(EMultiBoxType::ToolBar, InCommandList, InExtender)
{
}

// Common to plain and uniform toolbars, which differ only in the type passed in. The false means
// that executing an entry does not dismiss the open menus.
FToolBarBuilder::FToolBarBuilder(EMultiBoxType InType, TSharedPtr<const FUICommandList> InCommandList,
								 TSharedPtr<FExtender> InExtender)
	: FMultiBoxBuilder(InType, false, InCommandList, InExtender)
{
	MultiBox->StyleSet = &FAppStyle::Get();
	MultiBox->StyleName = TEXT("ToolBar");
}

// The type alone changes the layout: SMultiBoxWidget puts the blocks into rows that wrap, where a
// plain toolbar has one row that clips.
FUniformToolBarBuilder::FUniformToolBarBuilder(TSharedPtr<const FUICommandList> InCommandList, FMultiBoxCustomization,
											   TSharedPtr<FExtender> InExtender, bool)
	: FToolBarBuilder(EMultiBoxType::UniformToolBar, InCommandList, InExtender)
{
}

void FToolBarBuilder::SetStyle(const ISlateStyle* InStyleSet, const FName& InStyleName)
{
	// Null selects the application style again and does not keep the previous set. Call this
	// before MakeWidget, since the padding of widget blocks is looked up while the widget is
	// constructed.
	MultiBox->StyleSet = InStyleSet ? InStyleSet : &FAppStyle::Get();
	MultiBox->StyleName = InStyleName;
}

void FToolBarBuilder::BeginSection(FName InExtensionHook, bool)
{
	// Toolbar sections have no heading, so an empty text is passed.
	OpenSection(*this, InExtensionHook, TAttribute<FText>());
}

void FToolBarBuilder::EndSection()
{
	CloseSection(*this);
}

void FToolBarBuilder::AddToolBarButton(const TSharedPtr<const FUICommandInfo> InCommand, FName InExtensionHook,
									   const TAttribute<FText>& InLabelOverride, const TAttribute<FText>& InToolTipOverride,
									   const TAttribute<FSlateIcon>& InIconOverride, FName)
{
	check(InCommand.IsValid());
	// Uses the same rule as menu entries: the command's name stands in for a missing hook.
	TSharedRef<FMultiBlock> Block = AddBlock(EMultiBlockType::ToolBarButton, InExtensionHook.IsNone() ? InCommand->GetCommandName() : InExtensionHook);
	Block->Command = InCommand;
	Block->Label = InLabelOverride;
	Block->ToolTip = InToolTipOverride;
	Block->Icon = InIconOverride;
	Block->UserInterfaceActionType = InCommand->GetUserInterfaceType();
	AddHookedBlock(*this, Block);
}

void FToolBarBuilder::AddToolBarButton(const FUIAction& InAction, FName InExtensionHook, const TAttribute<FText>& InLabelOverride,
									   const TAttribute<FText>& InToolTipOverride, const TAttribute<FSlateIcon>& InIconOverride,
									   const EUserInterfaceActionType UserInterfaceActionType, FName)
{
	TSharedRef<FMultiBlock> Block = AddBlock(EMultiBlockType::ToolBarButton, InExtensionHook);
	Block->DirectAction = InAction;
	Block->Label = InLabelOverride;
	Block->ToolTip = InToolTipOverride;
	Block->Icon = InIconOverride;
	Block->UserInterfaceActionType = UserInterfaceActionType;
	AddHookedBlock(*this, Block);
}

void FToolBarBuilder::AddComboButton(const FUIAction& InAction, const FOnGetContent& InMenuContentGenerator,
									 const TAttribute<FText>& InLabelOverride, const TAttribute<FText>& InToolTipOverride,
									 const TAttribute<FSlateIcon>& InIconOverride, bool, FName)
{
	TSharedRef<FMultiBlock> Block = AddBlock(EMultiBlockType::ToolBarComboButton, NAME_None);
	Block->DirectAction = InAction;
	// Kept as a delegate and not run here. If the button is clipped from the row, the wrap menu
	// uses the same delegate to fill a submenu.
	Block->ComboContent = InMenuContentGenerator;
	Block->Label = InLabelOverride;
	Block->ToolTip = InToolTipOverride;
	Block->Icon = InIconOverride;
	AddHookedBlock(*this, Block);
}

void FToolBarBuilder::AddToolBarWidget(TSharedRef<SWidget> InWidget, const TAttribute<FText>& InLabel, FName, bool)
{
	TSharedRef<FMultiBlock> Block = AddBlock(EMultiBlockType::Widget, NAME_None);
	Block->Widget = InWidget;
	Block->Label = InLabel;
	AddHookedBlock(*this, Block);
}

void FToolBarBuilder::AddWidget(TSharedRef<SWidget> InWidget, FName, bool)
{
	TSharedRef<FMultiBlock> Block = AddBlock(EMultiBlockType::Widget, NAME_None);
	Block->Widget = InWidget;
	Block->bNoIndent = true;
	AddHookedBlock(*this, Block);
}

void FToolBarBuilder::AddSeparator(FName InExtensionHook)
{
	AddHookedBlock(*this, AddBlock(EMultiBlockType::Separator, InExtensionHook));
}
