// A registered or extended menu or toolbar, by name ("ContentBrowser.AssetContextMenu.StaticMesh"), holding its
// sections in order. Owned by UToolMenus; the menus made by UToolMenus::GenerateMenu are transient copies that
// carry the context they were generated for.
#pragma once

#include "ToolMenuSection.h"
#include "UObject/Object.h"
#include "ToolMenu.generated.h"

UCLASS()
class TOOLMENUS_API UToolMenu : public UObject
{
	GENERATED_BODY()

public:
	FName GetMenuName() const { return MenuName; }

	// The section of that name, added at the end (with the current owner) when the menu has none. A position other
	// than Default replaces the section's position.
	FToolMenuSection& FindOrAddSection(const FName SectionName, const FText& InLabel = FText(),
									   const FToolMenuInsert InPosition = FToolMenuInsert());
	FToolMenuSection& AddSection(const FName SectionName, const FText& InLabel = FText(),
								 const FToolMenuInsert InPosition = FToolMenuInsert());
	// Null when the menu has no section of that name.
	FToolMenuSection* FindSection(const FName SectionName);
	void RemoveSection(const FName SectionName);
	const TArray<FToolMenuSection>& GetSections() const { return Sections; }

	// Removes the owner's entries, and its sections once they are empty.
	void RemoveOwner(const FToolMenuOwner& InOwner);

	template <typename T> T* FindContext() const { return Context.FindContext<T>(); }

	FName MenuName;
	// The menu whose sections come first when this one is generated; none for a menu of its own.
	FName MenuParent;
	EMultiBoxType MenuType = EMultiBoxType::Menu;
	// Set on generated menus.
	FToolMenuContext Context;
	// Registered by the menu's owner (true) rather than only extended so far.
	bool bRegistered = false;

private:
	friend class UToolMenus;

	TArray<FToolMenuSection> Sections;
};
