/*
 * Keeps a menu's sections under unique names, so that several callers can contribute to one
 * section. The references and pointers handed out point into the Sections array, so adding or
 * removing a section can invalidate them.
 */
#include "ToolMenu.h"

#include "ToolMenus.h"

FToolMenuSection& UToolMenu::FindOrAddSection(const FName SectionName, const FText& InLabel, const FToolMenuInsert InPosition)
{
	if (FToolMenuSection* Existing = FindSection(SectionName))
	{
		// Default means that the caller has no preference, so an earlier position survives.
		// InLabel is ignored for an existing section here, while AddSection applies it when it is
		// not empty.
		if (InPosition.Position != EToolMenuInsertType::Default)
		{
			Existing->InsertPosition = InPosition;
		}
		return *Existing;
	}
	return AddSection(SectionName, InLabel, InPosition);
}

FToolMenuSection& UToolMenu::AddSection(const FName SectionName, const FText& InLabel, const FToolMenuInsert InPosition)
{
	if (FToolMenuSection* Existing = FindSection(SectionName))
	{
		if (!InLabel.IsEmpty())
		{
			Existing->Label = InLabel;
		}
		if (InPosition.Position != EToolMenuInsertType::Default)
		{
			Existing->InsertPosition = InPosition;
		}
		return *Existing;
	}
	FToolMenuSection& Section = Sections[Sections.AddDefaulted()];
	Section.Name = SectionName;
	Section.Label = InLabel;
	Section.InsertPosition = InPosition;
	if (UToolMenus* ToolMenus = UToolMenus::TryGet())
	{
		// Set only on creation: a later caller that adds to the section does not take it over.
		Section.Owner = ToolMenus->CurrentOwner();
	}
	return Section;
}

FToolMenuSection* UToolMenu::FindSection(const FName SectionName)
{
	for (FToolMenuSection& Section : Sections)
	{
		if (Section.Name == SectionName)
		{
			return &Section;
		}
	}
	return nullptr;
}

void UToolMenu::RemoveSection(const FName SectionName)
{
	Sections.RemoveAll([SectionName](const FToolMenuSection& Section) { return Section.Name == SectionName; });
}

void UToolMenu::RemoveOwner(const FToolMenuOwner& InOwner)
{
	for (FToolMenuSection& Section : Sections)
	{
		Section.RemoveEntriesByOwner(InOwner);
	}
	// Runs after the entries are removed, or the owner's own entries would keep its sections
	// alive. A section that still holds another owner's entries stays.
	Sections.RemoveAll([&InOwner](const FToolMenuSection& Section)
					   { return Section.Owner == InOwner && Section.Blocks.Num() == 0; });
}
