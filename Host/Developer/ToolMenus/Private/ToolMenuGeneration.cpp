// UToolMenus::GenerateMenu and GenerateWidget: registered menu data turned into transient menus for one context,
// and those into menu and toolbar widgets through the multi-box builders.
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "ToolMenus.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// A dynamic entry may add further dynamic entries; they are expanded this many levels deep.
constexpr int32 MaxDynamicDepth = 8;

// Merges a section into the one of the same name, or appends a copy. GenerateMenu calls it from
// the topmost parent down, so the label and position of the more specific menu win.
void AppendSection(TArray<FToolMenuSection>& OutSections, const FToolMenuSection& Section)
{
	for (FToolMenuSection& Existing : OutSections)
	{
		if (Existing.Name == Section.Name)
		{
			if (!Section.Label.IsEmpty())
			{
				Existing.Label = Section.Label;
			}
			// Default leaves the inherited position alone, so a child menu can change a parent's
			// First to Last but cannot reset it to Default.
			if (Section.InsertPosition.Position != EToolMenuInsertType::Default)
			{
				Existing.InsertPosition = Section.InsertPosition;
			}
			for (const FToolMenuEntry& Entry : Section.Blocks)
			{
				Existing.AddEntry(Entry);
			}
			return;
		}
	}
	OutSections.Add(Section);
}

// Replaces each dynamic entry by what its builder adds to a section of the same name and context.
void ExpandDynamicEntries(TArray<FToolMenuSection>& Sections, const FToolMenuContext& Context)
{
	// Callers pass copies of the registered sections, so the dynamic entries themselves survive
	// and their builders run again at the next generation.
	for (FToolMenuSection& Section : Sections)
	{
		Section.Context = Context;
		// Each pass expands one level. If a builder adds another dynamic entry, pass 0 replaces
		// the first, pass 1 the second, and pass 2 finds none and stops. A builder that keeps
		// adding itself is cut off after 8 passes.
		for (int32 Depth = 0; Depth < MaxDynamicDepth; ++Depth)
		{
			bool bAnyDynamic = false;
			// Collected in a new array, so that results land exactly where the dynamic entry stood
			// and the array being iterated does not change size.
			TArray<FToolMenuEntry> Expanded;
			for (const FToolMenuEntry& Entry : Section.Blocks)
			{
				if (!Entry.IsDynamic())
				{
					Expanded.Add(Entry);
					continue;
				}
				bAnyDynamic = true;
				// The builder fills a scratch section, so it cannot see or alter neighbouring
				// entries. Only the Blocks are taken over; a label it changes is dropped.
				FToolMenuSection Built;
				Built.Name = Section.Name;
				Built.Label = Section.Label;
				Built.Context = Context;
				Entry.DynamicConstruct.Execute(Built);
				Expanded.Append(Built.Blocks);
			}
			Section.Blocks = MoveTemp(Expanded);
			if (!bAnyDynamic)
			{
				break;
			}
		}
		// Whatever is still dynamic past the depth limit shows nothing.
		Section.Blocks.RemoveAll([](const FToolMenuEntry& Entry) { return Entry.IsDynamic(); });
	}
}

// Declared ahead because FillMenu and MakeSubMenuBuilder refer to each other for nested submenus.
void FillMenu(const TArray<FToolMenuSection>& Sections, const FToolMenuContext& Context, FMenuBuilder& Builder);

// Wraps the building of a submenu in a delegate, so its content is made when the delegate runs,
// not when the parent menu is generated. This also keeps nested submenus from being built before
// they are needed.
FNewMenuDelegate MakeSubMenuBuilder(const FToolMenuEntry& Entry, const FToolMenuContext& Context)
{
	// The lambda can outlive the entry, so it captures copies of the delegate, the name and the
	// context instead of references.
	const FNewToolMenuDelegate SubMenuData = Entry.SubMenuData;
	const FName Name = Entry.Name;
	return FNewMenuDelegate::CreateLambda(
		[SubMenuData, Name, Context](FMenuBuilder& Builder)
		{
			// A new menu for each run, so the delegate starts from no sections and nothing from an
			// earlier opening remains.
			UToolMenu* SubMenu = NewObject<UToolMenu>(GetTransientPackage());
			SubMenu->MenuName = Name;
			SubMenu->Context = Context;
			SubMenuData.ExecuteIfBound(SubMenu);
			// Unlike in GenerateMenu, no parents are merged and no sort by InsertPosition takes
			// place: the order is the one GetSections gives.
			TArray<FToolMenuSection> Sections = SubMenu->GetSections();
			ExpandDynamicEntries(Sections, Context);
			FillMenu(Sections, Context, Builder);
		});
}

void FillMenu(const TArray<FToolMenuSection>& Sections, const FToolMenuContext& Context, FMenuBuilder& Builder)
{
	for (const FToolMenuSection& Section : Sections)
	{
		// A section can be empty after expansion, when its dynamic entries added nothing; skipping
		// it avoids a heading with no entries.
		if (Section.Blocks.Num() == 0)
		{
			continue;
		}
		Builder.BeginSection(Section.Name, Section.Label);
		for (const FToolMenuEntry& Entry : Section.Blocks)
		{
			// The order of the tests matters. Command entries have no Action of their own, so they
			// must be caught before the last branch, which would show them with an unbound action.
			if (Entry.Type == EMultiBlockType::Separator)
			{
				Builder.AddMenuSeparator(Entry.Name);
			}
			else if (Entry.IsSubMenu())
			{
				Builder.AddSubMenu(Entry.Label, Entry.ToolTip, MakeSubMenuBuilder(Entry, Context), Entry.bOpenSubMenuOnClick,
								   Entry.Icon, Entry.bShouldCloseWindowAfterMenuSelection, Entry.Name);
			}
			else if (Entry.Command.IsValid())
			{
				Builder.AddMenuEntry(Entry.Command, Entry.Name, Entry.Label, Entry.ToolTip, Entry.Icon);
			}
			else
			{
				Builder.AddMenuEntry(Entry.Label, Entry.ToolTip, Entry.Icon, Entry.Action, Entry.Name, Entry.UserInterfaceActionType);
			}
		}
		Builder.EndSection();
	}
}

void FillToolBar(const TArray<FToolMenuSection>& Sections, const FToolMenuContext& Context, FToolBarBuilder& Builder)
{
	for (const FToolMenuSection& Section : Sections)
	{
		if (Section.Blocks.Num() == 0)
		{
			continue;
		}
		Builder.BeginSection(Section.Name);
		for (const FToolMenuEntry& Entry : Section.Blocks)
		{
			if (Entry.Type == EMultiBlockType::Separator)
			{
				Builder.AddSeparator(Entry.Name);
			}
			else if (Entry.IsSubMenu())
			{
				// A toolbar cannot hold a submenu directly, so the entry becomes a combo button
				// whose drop-down is filled by the same delegate that a menu would use.
				const FNewMenuDelegate Fill = MakeSubMenuBuilder(Entry, Context);
				const bool bClose = Entry.bShouldCloseWindowAfterMenuSelection;
				// Fetched now and held by the lambda, because Builder is gone by the time the
				// button is clicked.
				const TSharedPtr<const FUICommandList> CommandList = Builder.GetTopCommandList();
				Builder.AddComboButton(FUIAction(),
									   FOnGetContent::CreateLambda(
										   [Fill, bClose, CommandList]()
										   {
											   FMenuBuilder MenuBuilder(bClose, CommandList);
											   Fill.Execute(MenuBuilder);
											   return MenuBuilder.MakeWidget();
										   }),
									   Entry.Label, Entry.ToolTip, Entry.Icon);
			}
			else if (Entry.Command.IsValid())
			{
				Builder.AddToolBarButton(Entry.Command, Entry.Name, Entry.Label, Entry.ToolTip, Entry.Icon);
			}
			else
			{
				Builder.AddToolBarButton(Entry.Action, Entry.Name, Entry.Label, Entry.ToolTip, Entry.Icon, Entry.UserInterfaceActionType);
			}
		}
		Builder.EndSection();
	}
}
} // namespace

// Collects the menu and its parents, merges their sections, sorts them and expands dynamic entries
// last, so those builders see the merged label. The registered menus stay unchanged. An unknown
// name gives an empty menu, not null.
UToolMenu* UToolMenus::GenerateMenu(const FName Name, const FToolMenuContext& InMenuContext)
{
	// The chain from the menu up through its parents; a parent named twice ends it.
	TArray<UToolMenu*> Chain;
	// A parent name that is not registered also ends the chain. If A names B as its parent and B
	// names A, the chain is A, B.
	for (UToolMenu* Menu = FindMenu(Name); Menu != nullptr && !Chain.Contains(Menu); Menu = FindMenu(Menu->MenuParent))
	{
		Chain.Add(Menu);
		if (Menu->MenuParent.IsNone())
		{
			break;
		}
	}
	UToolMenu* Generated = NewObject<UToolMenu>(GetTransientPackage());
	Generated->MenuName = Name;
	Generated->Context = InMenuContext;
	if (Chain.Num() > 0)
	{
		// Only the requested menu decides the type; those of its parents are ignored.
		Generated->MenuType = Chain[0]->MenuType;
	}
	// Index 0 is the requested menu, so counting down merges the topmost parent first and lets
	// each child override it.
	for (int32 Index = Chain.Num() - 1; Index >= 0; --Index)
	{
		for (const FToolMenuSection& Section : Chain[Index]->Sections)
		{
			AppendSection(Generated->Sections, Section);
		}
	}
	// First sections lead and Last sections close the menu; the others keep their order between them.
	const auto Rank = [](const FToolMenuSection& Section)
	{
		switch (Section.InsertPosition.Position)
		{
		case EToolMenuInsertType::First:
			return 0;
		case EToolMenuInsertType::Last:
			return 2;
		case EToolMenuInsertType::Default:
			break;
		}
		return 1;
	};
	// The sort must be stable to keep equal ranks in merge order: sections A, B, C, D with ranks
	// 1, 2, 0, 1 become C, A, D, B.
	Generated->Sections.StableSort([&Rank](const FToolMenuSection& A, const FToolMenuSection& B) { return Rank(A) < Rank(B); });
	ExpandDynamicEntries(Generated->Sections, InMenuContext);
	return Generated;
}

TSharedRef<SWidget> UToolMenus::GenerateWidget(const FName Name, const FToolMenuContext& InMenuContext)
{
	return GenerateWidget(GenerateMenu(Name, InMenuContext));
}

// Expects a menu that has already been merged and expanded, as GenerateMenu returns it: the
// sections are drawn in their present order and dynamic entries are not expanded here.
TSharedRef<SWidget> UToolMenus::GenerateWidget(UToolMenu* GeneratedMenu)
{
	check(GeneratedMenu);
	const FToolMenuContext& Context = GeneratedMenu->Context;
	if (GeneratedMenu->MenuType == EMultiBoxType::Menu || GeneratedMenu->MenuType == EMultiBoxType::MenuBar)
	{
		// The first argument makes a selection close the menu window. Menu bars take this path
		// too; every other type is built as a toolbar below.
		FMenuBuilder Builder(true, Context.GetCommandList(), Context.GetExtender());
		FillMenu(GeneratedMenu->Sections, Context, Builder);
		return Builder.MakeWidget();
	}
	FToolBarBuilder Builder(Context.GetCommandList(), FMultiBoxCustomization::None, Context.GetExtender());
	if (GeneratedMenu->MenuType == EMultiBoxType::SlimHorizontalToolBar)
	{
		// The style has to be chosen before FillToolBar adds the buttons, which are to be created
		// with it.
		Builder.SetStyle(&FAppStyle::Get(), TEXT("SlimToolBar"));
	}
	FillToolBar(GeneratedMenu->Sections, Context, Builder);
	return Builder.MakeWidget();
}
