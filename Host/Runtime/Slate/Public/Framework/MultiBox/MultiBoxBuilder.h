// Builders of menus and toolbars. A builder collects blocks into a multi-box, in sections; MakeWidget returns the
// widget that shows them (SMultiBoxWidget). Entries made from commands take their label, tooltip, icon and shortcut
// from the command and their action from the command list on top of the builder's stack when they were added.
// Extenders given to the builder add their entries at the hooks of sections and entries as the builder reaches them.
#pragma once

#include "Framework/MultiBox/MultiBox.h"
#include "Styling/AppStyle.h"

class SWidget;

class SLATE_API FMultiBoxBuilder
{
public:
	FMultiBoxBuilder(EMultiBoxType InType, bool bInShouldCloseWindowAfterMenuSelection,
					 const TSharedPtr<const FUICommandList>& InCommandList, TSharedPtr<FExtender> InExtender = nullptr);
	virtual ~FMultiBoxBuilder() = default;

	// Entries added after this run their commands through the list (null: commands added after this do nothing),
	// until the matching PopCommandList.
	void PushCommandList(const TSharedPtr<const FUICommandList> CommandList);
	void PopCommandList();
	TSharedPtr<const FUICommandList> GetTopCommandList() const { return CommandListStack.Num() > 0 ? CommandListStack.Last() : nullptr; }
	void PushExtender(TSharedRef<FExtender> InExtender) { ExtenderStack.Add(InExtender); }
	void PopExtender();

	// The widget of what was added so far.
	TSharedRef<SWidget> MakeWidget();
	TSharedRef<FMultiBox> GetMultiBox() { return MultiBox; }

protected:
	TSharedRef<FMultiBlock> AddBlock(EMultiBlockType Type, FName ExtensionHook);
	template <typename BuilderType> void ApplyHook(BuilderType& Builder, FName Hook, EExtensionHook::Position Position)
	{
		if (Hook.IsNone())
		{
			return;
		}
		// Copied: an extension may push or pop extenders.
		const TArray<TSharedPtr<FExtender>> Extenders = ExtenderStack;
		for (const TSharedPtr<FExtender>& Extender : Extenders)
		{
			if (Extender.IsValid())
			{
				Extender->Apply(Hook, Position, Builder);
			}
		}
	}

	// Opens a section: the hook's extensions before it, a separator after earlier content, the heading if any, then the
	// hook's extensions first inside it. BuilderType is the builder the extension delegates take.
	template <typename BuilderType> void OpenSection(BuilderType& Builder, FName Hook, const TAttribute<FText>& Heading)
	{
		if (bSectionOpen)
		{
			Builder.EndSection();
		}
		ApplyHook(Builder, Hook, EExtensionHook::Before);
		if (bHasContent)
		{
			MultiBox->AddBlock(AddBlock(EMultiBlockType::Separator, NAME_None));
		}
		if (!Heading.Get().IsEmpty())
		{
			TSharedRef<FMultiBlock> HeadingBlock = AddBlock(EMultiBlockType::Heading, Hook);
			HeadingBlock->Label = Heading;
			MultiBox->AddBlock(HeadingBlock);
		}
		bSectionOpen = true;
		// The separator of this section is placed; entries of the section itself add none.
		bHasContent = false;
		CurrentSectionHook = Hook;
		ApplyHook(Builder, Hook, EExtensionHook::First);
	}
	template <typename BuilderType> void CloseSection(BuilderType& Builder)
	{
		if (!bSectionOpen)
		{
			return;
		}
		bSectionOpen = false;
		const FName Hook = CurrentSectionHook;
		CurrentSectionHook = NAME_None;
		ApplyHook(Builder, Hook, EExtensionHook::After);
		bHasContent = true;
	}
	// Adds an entry with its hook's extensions before and after it.
	template <typename BuilderType> void AddHookedBlock(BuilderType& Builder, const TSharedRef<FMultiBlock>& Block)
	{
		ApplyHook(Builder, Block->ExtensionHook, EExtensionHook::Before);
		MultiBox->AddBlock(Block);
		bHasContent = true;
		ApplyHook(Builder, Block->ExtensionHook, EExtensionHook::After);
	}

	TSharedRef<FMultiBox> MultiBox;
	TArray<TSharedPtr<const FUICommandList>> CommandListStack;
	TArray<TSharedPtr<FExtender>> ExtenderStack;
	FName CurrentSectionHook;
	bool bSectionOpen = false;
	// A separator goes before the next section when anything came before it.
	bool bHasContent = false;
};

class SLATE_API FMenuBuilder : public FMultiBoxBuilder
{
public:
	FMenuBuilder(const bool bInShouldCloseWindowAfterMenuSelection, TSharedPtr<const FUICommandList> InCommandList,
				 TSharedPtr<FExtender> InExtender = nullptr, const bool bInCloseSelfOnly = false,
				 const ISlateStyle* InStyleSet = &FAppStyle::Get(), bool bInSearchable = true, FName InMenuName = NAME_None);

	// A section: its heading (none when the text is empty) and a separator before it unless it is the first thing in
	// the menu. Extensions of the hook run before the section, first inside it and after it (at EndSection).
	void BeginSection(FName InExtensionHook, const TAttribute<FText>& InHeadingText = TAttribute<FText>());
	void EndSection();

	void AddMenuEntry(const TSharedPtr<const FUICommandInfo> InCommand, FName InExtensionHook = NAME_None,
					  const TAttribute<FText>& InLabelOverride = TAttribute<FText>(),
					  const TAttribute<FText>& InToolTipOverride = TAttribute<FText>(),
					  const FSlateIcon& InIconOverride = FSlateIcon(), FName InTutorialHighlightName = NAME_None);
	void AddMenuEntry(const TAttribute<FText>& InLabel, const TAttribute<FText>& InToolTip, const FSlateIcon& InIcon,
					  const FUIAction& UIAction, FName InExtensionHook = NAME_None,
					  const EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button,
					  FName InTutorialHighlightName = NAME_None);
	// An entry that shows the widget instead of an icon and a label.
	void AddMenuEntry(const FUIAction& UIAction, const TSharedRef<SWidget> Contents, const FName& InExtensionHook = NAME_None,
					  const TAttribute<FText>& InToolTip = TAttribute<FText>(),
					  const EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button,
					  FName InTutorialHighlightName = NAME_None);

	void AddSubMenu(const TAttribute<FText>& InMenuLabel, const TAttribute<FText>& InToolTip,
					const FNewMenuDelegate& InSubMenu, const bool bInOpenSubMenuOnClick = false,
					const FSlateIcon& InIcon = FSlateIcon(), const bool bInShouldCloseWindowAfterMenuSelection = true,
					FName InExtensionHook = NAME_None, FName InTutorialHighlightName = NAME_None);
	// A submenu entry that runs the action when clicked and opens its submenu when the pointer rests on it.
	void AddSubMenu(const TAttribute<FText>& InMenuLabel, const TAttribute<FText>& InToolTip,
					const FNewMenuDelegate& InSubMenu, const FUIAction& InUIAction, FName InExtensionHook,
					const EUserInterfaceActionType InUserInterfaceActionType, const bool bInOpenSubMenuOnClick = false,
					const FSlateIcon& InIcon = FSlateIcon(), const bool bInShouldCloseWindowAfterMenuSelection = true);

	void AddMenuSeparator(FName InExtensionHook = NAME_None);
	void AddSeparator(FName InExtensionHook = NAME_None) { AddMenuSeparator(InExtensionHook); }
	// A widget row, with the label to its left when the label is not empty.
	void AddWidget(TSharedRef<SWidget> InWidget, const FText& Label, bool bNoIndent = false, bool bSearchable = true,
				   const TAttribute<FText>& InToolTipText = FText());
};

// A window's menu bar: the titles of pull-down menus in one row; a click on a title opens its menu below it, built
// each time it opens (entries from commands run through the bar's command list). The host's menu bar takes no
// extensions at its hooks.
class SLATE_API FMenuBarBuilder : public FMultiBoxBuilder
{
public:
	FMenuBarBuilder(TSharedPtr<const FUICommandList> InCommandList, TSharedPtr<FExtender> InExtender = nullptr,
					const ISlateStyle* InStyleSet = &FAppStyle::Get(), FName InMenuName = NAME_None);

	void AddPullDownMenu(const TAttribute<FText>& InMenuLabel, const TAttribute<FText>& InToolTip,
						 const FNewMenuDelegate& InPullDownMenu, FName InExtensionHook = NAME_None,
						 FName InTutorialHighlightName = NAME_None);
};

class SLATE_API FToolBarBuilder : public FMultiBoxBuilder
{
public:
	FToolBarBuilder(TSharedPtr<const FUICommandList> InCommandList, FMultiBoxCustomization InCustomization,
					TSharedPtr<FExtender> InExtender = nullptr, bool InForceSmallIcons = false);

	// The style set and name whose "<Name>.SToolBarButtonBlock.Padding" margin pads each button ("ToolBar" by default).
	void SetStyle(const ISlateStyle* InStyleSet, const FName& InStyleName);
	// Sections are separated by a separator; their extensions run as in menus.
	void BeginSection(FName InExtensionHook, bool bSectionNeedsToBeApplied = true);
	void EndSection();

	void AddToolBarButton(const TSharedPtr<const FUICommandInfo> InCommand, FName InExtensionHook = NAME_None,
						  const TAttribute<FText>& InLabelOverride = TAttribute<FText>(),
						  const TAttribute<FText>& InToolTipOverride = TAttribute<FText>(),
						  const TAttribute<FSlateIcon>& InIconOverride = TAttribute<FSlateIcon>(),
						  FName InTutorialHighlightName = NAME_None);
	void AddToolBarButton(const FUIAction& InAction, FName InExtensionHook = NAME_None,
						  const TAttribute<FText>& InLabelOverride = TAttribute<FText>(),
						  const TAttribute<FText>& InToolTipOverride = TAttribute<FText>(),
						  const TAttribute<FSlateIcon>& InIconOverride = TAttribute<FSlateIcon>(),
						  const EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button,
						  FName InTutorialHighlightName = NAME_None);
	// A button that opens the generated content as a menu below itself; the action decides whether it is enabled.
	void AddComboButton(const FUIAction& InAction, const FOnGetContent& InMenuContentGenerator,
						const TAttribute<FText>& InLabelOverride = TAttribute<FText>(),
						const TAttribute<FText>& InToolTipOverride = TAttribute<FText>(),
						const TAttribute<FSlateIcon>& InIconOverride = TAttribute<FSlateIcon>(),
						bool bInSimpleComboBox = false, FName InTutorialHighlightName = NAME_None);
	void AddToolBarWidget(TSharedRef<SWidget> InWidget, const TAttribute<FText>& InLabel = TAttribute<FText>(),
						  FName InTutorialHighlightName = NAME_None, bool bSearchable = true);
	void AddWidget(TSharedRef<SWidget> InWidget, FName InTutorialHighlightName = NAME_None, bool bSearchable = true);
	void AddSeparator(FName InExtensionHook = NAME_None);

protected:
	FToolBarBuilder(EMultiBoxType InType, TSharedPtr<const FUICommandList> InCommandList, TSharedPtr<FExtender> InExtender);
};

// A toolbar whose buttons wrap onto further rows when the row is narrower than they are, as tool palettes do.
class SLATE_API FUniformToolBarBuilder : public FToolBarBuilder
{
public:
	FUniformToolBarBuilder(TSharedPtr<const FUICommandList> InCommandList, FMultiBoxCustomization InCustomization,
						   TSharedPtr<FExtender> InExtender = nullptr, bool InForceSmallIcons = false);
};

// The toolbar of mode palettes: a toolbar whose buttons stand in one row with small icons.
class SLATE_API FSlimHorizontalToolBarBuilder : public FToolBarBuilder
{
public:
	FSlimHorizontalToolBarBuilder(TSharedPtr<const FUICommandList> InCommandList, FMultiBoxCustomization InCustomization,
								  TSharedPtr<FExtender> InExtender = nullptr)
		: FToolBarBuilder(InCommandList, InCustomization, InExtender, true)
	{
	}
};
