/*
 * Checks the menu registry's life cycle: when startup callbacks run, what removing an owner takes
 * away, and that the registry is gone once its module unloads. Every test loads the module through
 * the scope object, so the registry starts fresh and goes away at the closing brace even when an
 * assertion returns early. Startup callbacks are static and can be registered before the module
 * exists; the core ticker has to be ticked by hand for them to run.
 */
#include "Containers/Ticker.h"
#include "Modules/ModuleManager.h"
#include "ToolMenus.h"

#include <gtest/gtest.h>

namespace
{
// Starts the ToolMenus module for one test and shuts it down again.
struct FToolMenusModuleScope
{
	FToolMenusModuleScope() { FModuleManager::Get().LoadModuleChecked(TEXT("ToolMenus")); }
	~FToolMenusModuleScope() { FModuleManager::Get().UnloadModule(TEXT("ToolMenus")); }
};

// Both the section lookup and the entry are made while the owner scope is open, which is how they
// get their owner. The scope ends with the function, so several owners can be added one after
// another without mixing.
void AddOwnedEntries(const FName Owner, const FName MenuName, const FName EntryName)
{
	FToolMenuOwnerScoped OwnerScope(Owner);
	UToolMenu* Menu = UToolMenus::Get()->ExtendMenu(MenuName);
	Menu->FindOrAddSection(TEXT("GetAssetActions"))
		.AddDynamicEntry(EntryName, FNewToolMenuSectionDelegate::CreateLambda([](FToolMenuSection&) {}));
}
} // namespace

TEST(UToolMenus, StartupCallbacksRunOnTheFirstTickAfterModuleStartup)
{
	// Two counters, so that a callback that was dropped can be told from one that has not run yet.
	int32 Runs = 0;
	int32 Removed = 0;
	const FDelegateHandle Kept = UToolMenus::RegisterStartupCallback(FSimpleDelegate::CreateLambda([&] { ++Runs; }));
	const FDelegateHandle Dropped = UToolMenus::RegisterStartupCallback(FSimpleDelegate::CreateLambda([&] { ++Removed; }));
	EXPECT_TRUE(Kept.IsValid());
	UToolMenus::UnRegisterStartupCallback(Dropped);

	FToolMenusModuleScope Module;
	// Loading the module alone runs nothing. The first tick raises Runs to 1, and the second
	// leaves it there, because the callbacks run once.
	EXPECT_EQ(Runs, 0);
	FTSTicker::GetCoreTicker().Tick(0.016f);
	EXPECT_EQ(Runs, 1);
	EXPECT_EQ(Removed, 0);
	FTSTicker::GetCoreTicker().Tick(0.016f);
	EXPECT_EQ(Runs, 1);

	// After start-up a new callback runs at once.
	UToolMenus::RegisterStartupCallback(FSimpleDelegate::CreateLambda([&] { ++Runs; }));
	EXPECT_EQ(Runs, 2);
	UToolMenus::UnRegisterStartupCallback(Kept); // already ran: nothing to remove
}

TEST(UToolMenus, UnregisterOwnerByNameRemovesOnlyThatOwnersAdditions)
{
	FToolMenusModuleScope Module;
	UToolMenus* ToolMenus = UToolMenus::Get();
	ASSERT_NE(ToolMenus, nullptr);
	UToolMenu* Engine = ToolMenus->RegisterMenu(TEXT("ContentBrowser.AssetContextMenu.StaticMesh"));
	Engine->AddSection(TEXT("GetAssetActions"))
		.AddMenuEntry(TEXT("EngineEntry"), INVTEXT("Engine"), FText(), FSlateIcon(), FUIAction());
	AddOwnedEntries(TEXT("Tarnwick"), TEXT("ContentBrowser.AssetContextMenu.StaticMesh"), TEXT("TarnwickActions"));
	AddOwnedEntries(TEXT("Tarnwick"), TEXT("AssetEditor.StaticMeshEditor.ToolBar"), TEXT("TarnwickToolbar"));
	AddOwnedEntries(TEXT("Other"), TEXT("AssetEditor.StaticMeshEditor.ToolBar"), TEXT("OtherToolbar"));
	// An empty owner here shows that each scope put back the previous owner when it closed.
	EXPECT_EQ(ToolMenus->CurrentOwner(), FToolMenuOwner());

	FToolMenuSection* Section = Engine->FindSection(TEXT("GetAssetActions"));
	ASSERT_NE(Section, nullptr);
	ASSERT_NE(Section->FindEntry(TEXT("TarnwickActions")), nullptr);
	EXPECT_EQ(Section->FindEntry(TEXT("TarnwickActions"))->Owner, FToolMenuOwner(TEXT("Tarnwick")));
	EXPECT_TRUE(Section->FindEntry(TEXT("TarnwickActions"))->IsDynamic());
	EXPECT_TRUE(ToolMenus->IsMenuRegistered(TEXT("ContentBrowser.AssetContextMenu.StaticMesh")));
	EXPECT_FALSE(ToolMenus->IsMenuRegistered(TEXT("AssetEditor.StaticMeshEditor.ToolBar"))); // extended only

	ToolMenus->UnregisterOwnerByName(TEXT("Tarnwick"));
	// The section is looked up again because removing entries may have changed the array it lives
	// in; the earlier pointer is not reused.
	Section = Engine->FindSection(TEXT("GetAssetActions"));
	ASSERT_NE(Section, nullptr); // the engine's section stays with the engine's entry
	EXPECT_EQ(Section->FindEntry(TEXT("TarnwickActions")), nullptr);
	EXPECT_NE(Section->FindEntry(TEXT("EngineEntry")), nullptr);
	UToolMenu* Toolbar = ToolMenus->FindMenu(TEXT("AssetEditor.StaticMeshEditor.ToolBar"));
	ASSERT_NE(Toolbar, nullptr);
	ASSERT_EQ(Toolbar->GetSections().Num(), 1); // the Tarnwick section, now empty, went; the other owner's stays
	EXPECT_NE(Toolbar->FindSection(TEXT("GetAssetActions"))->FindEntry(TEXT("OtherToolbar")), nullptr);
}

TEST(UToolMenus, GetReturnsNullAfterTheModuleShutsDown)
{
	{
		// The inner block ends the module's life before the checks that follow it.
		FToolMenusModuleScope Module;
		EXPECT_NE(UToolMenus::Get(), nullptr);
	}
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(TEXT("ToolMenus")));
	EXPECT_EQ(UToolMenus::Get(), nullptr);
}
