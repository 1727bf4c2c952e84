/*
 * Checks the asset picker widget, the content browser's record of sync requests and the loading of
 * a context menu's selected assets. The tests share one small set of in-memory assets under two
 * /Game folders, made on first use and looked up through the asset registry, so a test fetches the
 * set before it builds a picker. Picker tests configure a filter, create the widget through the
 * browser singleton, and either ask it directly for its rows and selection or put it in a window
 * and send it clicks and keys. The singleton outlives each test, so its history is cleared before
 * records are counted.
 */
#include "AssetRegistry/IAssetRegistry.h"
#include "Components/StaticMeshComponent.h"
#include "ContentBrowserMenuContexts.h"
#include "ContentBrowserModule.h"
#include "Engine/StaticMesh.h"
#include "Modules/ModuleManager.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "SAssetPicker.h"
#include "SlateTestFixture.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
// Assets in memory under /Game/PickerTest, made once for the whole executable.
struct FPickerAssets
{
	// Rock and Crate lie directly in the folder. The lower-case c matters: a case-sensitive sort
	// would put SM_Rock before SM_crate, so the expected lists show that case is ignored.
	UStaticMesh* Rock = nullptr;
	UStaticMesh* Crate = nullptr;
	// In a subfolder, so it is listed only when the filter's paths are recursive.
	UStaticMesh* Deep = nullptr;
	UPhysicsAsset* Ragdoll = nullptr;
	// Its class derives from UActorComponent, which gives the class filter a case where only a
	// recursive match finds something.
	UStaticMeshComponent* Component = nullptr;
	// Outside /Game/PickerTest, so that a picker on that folder must leave it out even with
	// recursive paths.
	UStaticMesh* Elsewhere = nullptr;
};

// Gives the object a package of its own, as an asset has. The root set keeps it from garbage
// collection, because the raw pointers held in a static struct are no references the collector can
// see.
template <typename T> T* MakeAsset(const TCHAR* PackageName, const TCHAR* Name)
{
	T* Asset = NewObject<T>(CreatePackage(PackageName), Name, RF_Public | RF_Standalone);
	Asset->AddToRoot();
	return Asset;
}

// The static is initialised by the lambda on the first call and reused after that, so no package
// or object name is created twice, whichever test runs first.
const FPickerAssets& GetAssets()
{
	static const FPickerAssets Assets = []
	{
		FPickerAssets Made;
		Made.Rock = MakeAsset<UStaticMesh>(TEXT("/Game/PickerTest/SM_Rock"), TEXT("SM_Rock"));
		Made.Crate = MakeAsset<UStaticMesh>(TEXT("/Game/PickerTest/SM_crate"), TEXT("SM_crate"));
		Made.Deep = MakeAsset<UStaticMesh>(TEXT("/Game/PickerTest/Sub/SM_Deep"), TEXT("SM_Deep"));
		Made.Ragdoll = MakeAsset<UPhysicsAsset>(TEXT("/Game/PickerTest/PA_Ragdoll"), TEXT("PA_Ragdoll"));
		Made.Component = MakeAsset<UStaticMeshComponent>(TEXT("/Game/PickerTest/C_Mesh"), TEXT("C_Mesh"));
		Made.Elsewhere = MakeAsset<UStaticMesh>(TEXT("/Game/PickerOther/SM_Elsewhere"), TEXT("SM_Elsewhere"));
		return Made;
	}();
	return Assets;
}

// Goes through the registry by object path instead of building the data from the object, so the
// result is what the registry itself holds for it.
FAssetData DataOf(const UObject* Object)
{
	return IAssetRegistry::GetChecked().GetAssetByObjectPath(FSoftObjectPath(Object->GetPathName()));
}

// Loads the module if it is not loaded yet; every call reaches the same singleton, and so the same
// history and registered browser.
IContentBrowserSingleton& Browser()
{
	return FModuleManager::LoadModuleChecked<FContentBrowserModule>(TEXT("ContentBrowser")).Get();
}

// Writes invalid data as "None", so a picker's empty row can be compared like any other name.
TArray<FString> NamesOf(const TArray<FAssetData>& Assets)
{
	TArray<FString> Names;
	for (const FAssetData& Asset : Assets)
		Names.Add(Asset.IsValid() ? Asset.AssetName.ToString() : FString(TEXT("None")));
	return Names;
}
} // namespace

class FAssetPickerTest : public FSlateTestFixture
{
protected:
	// The cast is static and unchecked: it relies on CreateAssetPicker returning an SAssetPicker
	// behind its general widget type. The tests need that type for its rows, selection and search.
	TSharedRef<SAssetPicker> MakePicker(const FAssetPickerConfig& Config)
	{
		return StaticCastSharedRef<SAssetPicker>(Browser().CreateAssetPicker(Config));
	}
};

TEST_F(FAssetPickerTest, APickerListsTheAssetsThatPassItsFilterSortedByName)
{
	const FPickerAssets& Assets = GetAssets();
	struct FCase
	{
		const TCHAR* Name;
		TFunction<void(FAssetPickerConfig&)> Configure;
		TArray<FString> Expected;
	};
	const FTopLevelAssetPath MeshClass(UStaticMesh::StaticClass());
	const FCase Cases[] = {
		{TEXT("folder"),
		 [](FAssetPickerConfig& C) { C.Filter.PackagePaths.Add(TEXT("/Game/PickerTest")); },
		 {TEXT("C_Mesh"), TEXT("PA_Ragdoll"), TEXT("SM_crate"), TEXT("SM_Rock")}},
		{TEXT("folder and subfolders, one class"),
		 [&](FAssetPickerConfig& C)
		 {
			 C.Filter.PackagePaths.Add(TEXT("/Game/PickerTest"));
			 C.Filter.bRecursivePaths = true;
			 C.Filter.ClassPaths.Add(MeshClass);
		 },
		 {TEXT("SM_crate"), TEXT("SM_Deep"), TEXT("SM_Rock")}},
		{TEXT("subclasses only when recursive"),
		 [](FAssetPickerConfig& C)
		 {
			 // bRecursiveClasses stays at its default here. C_Mesh is a UStaticMeshComponent, not
			 // exactly a UActorComponent, so nothing passes; the next case differs only in that
			 // flag and finds it.
			 C.Filter.PackagePaths.Add(TEXT("/Game/PickerTest"));
			 C.Filter.ClassPaths.Add(FTopLevelAssetPath(UActorComponent::StaticClass()));
		 },
		 {}},
		{TEXT("subclasses"),
		 [](FAssetPickerConfig& C)
		 {
			 C.Filter.PackagePaths.Add(TEXT("/Game/PickerTest"));
			 C.Filter.ClassPaths.Add(FTopLevelAssetPath(UActorComponent::StaticClass()));
			 C.Filter.bRecursiveClasses = true;
		 },
		 {TEXT("C_Mesh")}},
		{TEXT("filtered by the owner, with a None row"),
		 [&](FAssetPickerConfig& C)
		 {
			 // Two folders without recursion give SM_crate, SM_Rock and SM_Elsewhere; SM_Deep
			 // stays out because it is in a subfolder.
			 C.Filter.ClassPaths.Add(MeshClass);
			 C.Filter.PackagePaths.Add(TEXT("/Game/PickerTest"));
			 C.Filter.PackagePaths.Add(TEXT("/Game/PickerOther"));
			 // Returning true drops the asset, so this removes SM_Rock from the three that pass
			 // the filter.
			 C.OnShouldFilterAsset =
				 FOnShouldFilterAsset::CreateLambda([](const FAssetData& A) { return A.AssetName == FName(TEXT("SM_Rock")); });
			 // Adds the row that NamesOf writes as "None"; it comes first instead of being sorted
			 // among the names.
			 C.bAllowNullSelection = true;
		 },
		 {TEXT("None"), TEXT("SM_crate"), TEXT("SM_Elsewhere")}},
	};
	for (const FCase& Case : Cases)
	{
		// A fresh configuration for each case, so no filter entry carries over from the one
		// before.
		FAssetPickerConfig Config;
		Case.Configure(Config);
		EXPECT_EQ(NamesOf(MakePicker(Config)->GetAssets()), Case.Expected) << Case.Name;
	}
	(void)Assets;
}

TEST_F(FAssetPickerTest, ClickingARowSelectsItAndADoubleClickChoosesIt)
{
	const FPickerAssets& Assets = GetAssets();
	FAssetPickerConfig Config;
	Config.Filter.PackagePaths.Add(TEXT("/Game/PickerTest"));
	Config.Filter.ClassPaths.Add(FTopLevelAssetPath(UStaticMesh::StaticClass()));
	// The paths are not recursive, so the rows are SM_crate at 0 and SM_Rock at 1. Starting on row
	// 1 makes the click on row 0 a real change of selection.
	Config.InitialAssetSelection = DataOf(Assets.Rock);
	TArray<FAssetData> Selected;
	TArray<FAssetData> Chosen;
	TArray<TArray<FAssetData>> Entered;
	Config.OnAssetSelected = FOnAssetSelected::CreateLambda([&](const FAssetData& A) { Selected.Add(A); });
	Config.OnAssetDoubleClicked = FOnAssetDoubleClicked::CreateLambda([&](const FAssetData& A) { Chosen.Add(A); });
	Config.OnAssetEnterPressed = FOnAssetEnterPressed::CreateLambda([&](const TArray<FAssetData>& A) { Entered.Add(A); });
	const TSharedRef<SAssetPicker> Picker = MakePicker(Config);
	OpenWindow(Picker, FVector2D(300.0, 200.0));
	EXPECT_EQ(NamesOf(Picker->GetSelectedAssets()), TArray<FString>{TEXT("SM_Rock")});

	Click(CenterOf(Picker->GetRowWidget(0)));
	// Exactly one entry: the initial selection of SM_Rock was not reported through
	// OnAssetSelected, only the click was.
	EXPECT_EQ(NamesOf(Selected), TArray<FString>{TEXT("SM_crate")});
	EXPECT_EQ(NamesOf(Picker->GetSelectedAssets()), TArray<FString>{TEXT("SM_crate")});
	// The click before it put the keyboard focus in the picker, so Enter reaches it and hands over
	// the current selection as a list.
	PressKey(EKeys::Enter);
	ASSERT_EQ(Entered.Num(), 1);
	EXPECT_EQ(NamesOf(Entered[0]), TArray<FString>{TEXT("SM_crate")});

	DoubleClick(CenterOf(Picker->GetRowWidget(1)));
	EXPECT_EQ(NamesOf(Chosen), TArray<FString>{TEXT("SM_Rock")});
	// The asset data must resolve to the very object made above, not just to one with the same
	// name.
	EXPECT_EQ(Chosen[0].GetAsset(), Assets.Rock);
}

TEST_F(FAssetPickerTest, CtrlShiftAndCtrlASelectSeveralRowsAndTheContextMenuGetsThemAll)
{
	// Called only so that the assets exist before the pickers are made.
	GetAssets();
	struct FStep
	{
		int32 Row; // INDEX_NONE: Ctrl+A
		// Held down during the click or the A key; EKeys::Invalid means no modifier.
		FKey Modifier;
		FKey Button;
		TArray<FString> Selected;
		// What the same step leaves selected when the picker allows only one row.
		TArray<FString> SingleModeSelected;
	};
	const TArray<FString> All = {TEXT("SM_crate"), TEXT("SM_Deep"), TEXT("SM_Rock")};
	// Each step starts from the selection the last one left, so their order matters. In multi mode
	// the Ctrl+click on row 1 takes SM_Deep out and moves the range's anchor there, so the
	// Shift+click on row 0 then selects rows 0 to 1. A right click on a selected row keeps the
	// whole selection, while on an unselected row, as in the last step, it selects that row alone.
	// In single mode modifiers add nothing and Ctrl+A changes nothing.
	const FStep Steps[] = {
		{0, EKeys::Invalid, EKeys::LeftMouseButton, {TEXT("SM_crate")}, {TEXT("SM_crate")}},
		{2, EKeys::LeftShift, EKeys::LeftMouseButton, All, {TEXT("SM_Rock")}},
		{1, EKeys::LeftControl, EKeys::LeftMouseButton, {TEXT("SM_crate"), TEXT("SM_Rock")}, {TEXT("SM_Deep")}},
		{0, EKeys::LeftShift, EKeys::LeftMouseButton, {TEXT("SM_crate"), TEXT("SM_Deep")}, {TEXT("SM_crate")}},
		{2, EKeys::LeftControl, EKeys::LeftMouseButton, All, {TEXT("SM_Rock")}},
		{2, EKeys::Invalid, EKeys::RightMouseButton, All, {TEXT("SM_Rock")}},
		{1, EKeys::Invalid, EKeys::LeftMouseButton, {TEXT("SM_Deep")}, {TEXT("SM_Deep")}},
		{INDEX_NONE, EKeys::LeftControl, EKeys::Invalid, All, {TEXT("SM_Deep")}},
		{0, EKeys::Invalid, EKeys::RightMouseButton, All, {TEXT("SM_crate")}},
		{1, EKeys::Invalid, EKeys::LeftMouseButton, {TEXT("SM_Deep")}, {TEXT("SM_Deep")}},
		{0, EKeys::Invalid, EKeys::RightMouseButton, {TEXT("SM_crate")}, {TEXT("SM_crate")}},
	};
	for (const ESelectionMode::Type Mode : {ESelectionMode::Multi, ESelectionMode::Single})
	{
		const bool bMulti = Mode == ESelectionMode::Multi;
		FAssetPickerConfig Config;
		Config.Filter.PackagePaths.Add(TEXT("/Game/PickerTest"));
		Config.Filter.bRecursivePaths = true;
		Config.Filter.ClassPaths.Add(FTopLevelAssetPath(UStaticMesh::StaticClass()));
		Config.SelectionMode = Mode;
		TArray<TArray<FString>> MenuAssets;
		Config.OnGetAssetContextMenu = FOnGetAssetContextMenu::CreateLambda(
			[&MenuAssets](const TArray<FAssetData>& Assets) -> TSharedPtr<SWidget>
			{
				MenuAssets.Add(NamesOf(Assets));
				// A widget has to be returned for a menu to open.
				return SNew(STextBlock).Text(FText::FromString(TEXT("Menu")));
			});
		const TSharedRef<SAssetPicker> Picker = MakePicker(Config);
		OpenWindow(Picker, FVector2D(300.0, 200.0));
		ASSERT_EQ(NamesOf(Picker->GetAssets()), All);
		int32 Menus = 0;
		for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Steps)); ++Index)
		{
			const FStep& Step = Steps[Index];
			if (Step.Modifier.IsValid())
				App().ProcessKeyDownEvent(FKeyEvent(Step.Modifier, App().GetModifierKeys()));
			if (Step.Row == INDEX_NONE)
				App().ProcessKeyDownEvent(FKeyEvent(EKeys::A, App().GetModifierKeys()));
			else
				Click(CenterOf(Picker->GetRowWidget(Step.Row)), Step.Button);
			// The key is released again so that the next step does not start with it held.
			if (Step.Modifier.IsValid())
				App().ProcessKeyUpEvent(FKeyEvent(Step.Modifier, App().GetModifierKeys()));
			const TArray<FString>& Expected = bMulti ? Step.Selected : Step.SingleModeSelected;
			EXPECT_EQ(NamesOf(Picker->GetSelectedAssets()), Expected) << (bMulti ? "multi" : "single") << " step " << Index;
			if (Step.Button == EKeys::RightMouseButton)
			{
				// Counts the right clicks so far: each must have asked for the menu exactly once,
				// and other steps not at all.
				ASSERT_EQ(MenuAssets.Num(), ++Menus);
				EXPECT_EQ(MenuAssets.Last(), Expected) << "the menu's assets at step " << Index;
				// Closes the menu so that it does not stand over the rows in the next step.
				App().DismissAllMenus();
			}
		}
		// This mode's window goes before the next mode opens its own.
		App().DestroyWindowImmediately(App().GetTopLevelWindows()[0]);
	}
}

// The search box keeps the rows whose name holds its text, ignoring case; with none left the configuration's warning
// text shows in their place; the selection stays on the rows that are still listed.
TEST_F(FAssetPickerTest, TheSearchBoxFiltersTheRowsByNameAndAnEmptyListShowsTheWarningText)
{
	const FPickerAssets& Assets = GetAssets();
	FAssetPickerConfig Config;
	Config.Filter.PackagePaths.Add(TEXT("/Game/PickerTest"));
	Config.Filter.bRecursivePaths = true;
	Config.AssetShowWarningText = INVTEXT("No recipes yet.");
	const TSharedRef<SAssetPicker> Picker = MakePicker(Config);
	// SM_Elsewhere is not among the picker's rows, so the request for it is dropped while SM_crate
	// is still selected.
	Picker->SetSelectedAssets({DataOf(Assets.Crate), DataOf(Assets.Elsewhere)});
	EXPECT_EQ(NamesOf(Picker->GetSelectedAssets()), TArray<FString>{TEXT("SM_crate")}) << "only listed assets are selected";
	struct FCase
	{
		const TCHAR* Search;
		TArray<FString> Rows;
	};
	// The spaces around ROCK show that the search text is trimmed as well as matched without
	// regard to case.
	const FCase Cases[] = {
		{TEXT("sm_"), {TEXT("SM_crate"), TEXT("SM_Deep"), TEXT("SM_Rock")}},
		{TEXT("  ROCK "), {TEXT("SM_Rock")}},
		{TEXT("Ragdoll"), {TEXT("PA_Ragdoll")}},
		{TEXT("nothing like it"), {}},
		{TEXT(""), {TEXT("C_Mesh"), TEXT("PA_Ragdoll"), TEXT("SM_crate"), TEXT("SM_Deep"), TEXT("SM_Rock")}},
	};
	for (const FCase& Case : Cases)
	{
		Picker->SetSearchText(FText::FromString(Case.Search));
		EXPECT_EQ(NamesOf(Picker->GetAssets()), Case.Rows) << Case.Search;
		EXPECT_EQ(Picker->IsShowingWarning(), Case.Rows.IsEmpty()) << Case.Search;
		EXPECT_EQ(NamesOf(Picker->GetSelectedAssets()),
				  Case.Rows.Contains(TEXT("SM_crate")) ? TArray<FString>{TEXT("SM_crate")} : TArray<FString>{})
			<< "the selection stays while its row is listed: " << Case.Search;
		// SM_crate lost its selection when a search hid it and does not regain it by being listed
		// again. It is selected anew here so that the last case, with an empty search, can show a
		// selection surviving the change. The search for "crate" comes first because only listed
		// assets can be selected.
		if (Case.Rows.IsEmpty())
		{
			Picker->SetSearchText(FText::FromString(TEXT("crate")));
			Picker->SetSelectedAssets({DataOf(Assets.Crate)});
		}
	}
}

TEST(FContentBrowserSingleton, SyncingRecordsTheAssetsAndHowTheBrowserWasAsked)
{
	const FPickerAssets& Assets = GetAssets();
	// Other tests sync through the same singleton, so the count below holds only from an empty
	// history.
	Browser().ClearSyncHistory();
	EXPECT_TRUE(Browser().GetLastSyncedAssets().IsEmpty());
	Browser().SyncBrowserToAssets(TArray<FAssetData>{DataOf(Assets.Rock), FAssetData()}, false, true);
	ASSERT_EQ(Browser().GetSyncHistory().Num(), 1);
	EXPECT_EQ(NamesOf(Browser().GetLastSyncedAssets()), TArray<FString>{TEXT("SM_Rock")}) << "invalid entries are dropped";
	EXPECT_TRUE(Browser().GetSyncHistory()[0].bFocusContentBrowser);
	EXPECT_FALSE(Browser().GetSyncHistory()[0].bNewSpawnBrowser);

	// An object in the transient package is no asset, so it is left out of the record just as the
	// null pointer is.
	UStaticMesh* Transient = NewObject<UStaticMesh>(GetTransientPackage());
	Browser().SyncBrowserToAssets(TArray<UObject*>{Assets.Crate, Transient, nullptr}, true, false, TEXT("Browser2"), true);
	const FContentBrowserSyncRecord& Last = Browser().GetSyncHistory().Last();
	EXPECT_EQ(NamesOf(Last.Assets), TArray<FString>{TEXT("SM_crate")}) << "objects that are no assets have nothing to select";
	EXPECT_TRUE(Last.bAllowLockedBrowsers);
	EXPECT_FALSE(Last.bFocusContentBrowser);
	EXPECT_EQ(Last.InstanceName, FName(TEXT("Browser2")));
	EXPECT_TRUE(Last.bNewSpawnBrowser);
}

// Browse to Asset lands in the registered browser: the synced assets are selected, a search that hides one of them
// is cleared, the first is scrolled into view; without a browser the sync is only recorded.
TEST_F(FAssetPickerTest, SyncingSelectsTheAssetsInTheRegisteredBrowserAndShowsThem)
{
	const FPickerAssets& Assets = GetAssets();
	FAssetPickerConfig Config;
	Config.Filter.PackagePaths.Add(TEXT("/Game/PickerTest"));
	Config.Filter.bRecursivePaths = true;
	Config.Filter.ClassPaths.Add(FTopLevelAssetPath(UStaticMesh::StaticClass()));
	TSharedPtr<SAssetPicker> Picker = MakePicker(Config);
	// Room for the search row and about one row: the third row starts out of view.
	const TSharedRef<SWindow> Window = OpenWindow(Picker.ToSharedRef(), FVector2D(300.0, 60.0));
	ASSERT_EQ(NamesOf(Picker->GetAssets()), (TArray<FString>{TEXT("SM_crate"), TEXT("SM_Deep"), TEXT("SM_Rock")}));
	// From here a sync also acts on this picker; it has to be unregistered before the test ends,
	// as the singleton would otherwise carry it into later tests.
	Browser().RegisterContentBrowser(Picker, nullptr);
	EXPECT_EQ(Browser().GetContentBrowser(), Picker);

	struct FCase
	{
		const TCHAR* Search;
		TArray<UObject*> Synced;
		TArray<FString> Selected;
		const TCHAR* SearchAfter;
	};
	// In order: a plain sync; a search that hides both assets and is cleared; a search that
	// already lists the asset and is kept; and an asset the picker's filter excludes, which leaves
	// nothing selected.
	const FCase Cases[] = {
		{TEXT(""), {Assets.Rock}, {TEXT("SM_Rock")}, TEXT("")},
		{TEXT("Rock"), {Assets.Crate, Assets.Deep}, {TEXT("SM_crate"), TEXT("SM_Deep")}, TEXT("")},
		{TEXT("Rock"), {Assets.Rock}, {TEXT("SM_Rock")}, TEXT("Rock")},
		{TEXT(""), {Assets.Elsewhere}, {}, TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		Picker->SetSearchText(FText::FromString(Case.Search));
		Picker->SetSelectedAssets({});
		// Lets the search and the emptied selection take effect before the sync; the tick after
		// the sync does the same for scrolling, so that the row has a widget and an up-to-date
		// position to measure.
		App().Tick(0.0f);
		Browser().SyncBrowserToAssets(Case.Synced);
		App().Tick(0.0f);
		EXPECT_EQ(NamesOf(Picker->GetSelectedAssets()), Case.Selected) << "search '" << Case.Search << "'";
		EXPECT_EQ(Picker->GetSearchText().ToString(), Case.SearchAfter) << "search '" << Case.Search << "'";
		if (Case.Selected.Num() > 0)
		{
			const int32 First = Picker->GetAssets().IndexOfByKey(Picker->GetSelectedAssets()[0]);
			const FSlateRect Row = RectOf(Picker->GetRowWidget(First));
			// Half a unit of tolerance for rounding in the layout.
			EXPECT_LE(Row.Bottom, RectOf(Picker.ToSharedRef()).Bottom + 0.5) << "the first synced row is in view";
			EXPECT_GE(Row.Top, RectOf(Picker.ToSharedRef()).Top) << "the first synced row is in view";
		}
	}

	// Without a browser a sync is still recorded.
	App().DestroyWindowImmediately(Window);
	// Undoes the registration, which leaves the singleton without a browser for the checks below
	// and for later tests.
	Browser().RegisterContentBrowser(nullptr, nullptr);
	EXPECT_FALSE(Browser().GetContentBrowser().IsValid());
	Browser().ClearSyncHistory();
	Browser().SyncBrowserToAssets(TArray<UObject*>{Assets.Rock});
	EXPECT_EQ(NamesOf(Browser().GetLastSyncedAssets()), TArray<FString>{TEXT("SM_Rock")});
}

TEST(UContentBrowserAssetContextMenuContext, LoadsTheSelectedAssetsOfAClass)
{
	const FPickerAssets& Assets = GetAssets();
	UContentBrowserAssetContextMenuContext* Context = NewObject<UContentBrowserAssetContextMenuContext>();
	Context->SelectedAssets = {DataOf(Assets.Rock), DataOf(Assets.Ragdoll), DataOf(Assets.Crate)};
	// Objects of another class are skipped and the rest keep the order of the selection: the
	// physics asset between the two meshes leaves Rock, then Crate.
	EXPECT_EQ(Context->LoadSelectedObjects<UStaticMesh>(), (TArray<UStaticMesh*>{Assets.Rock, Assets.Crate}));
	EXPECT_EQ(Context->LoadSelectedObjects<UPhysicsAsset>(), TArray<UPhysicsAsset*>{Assets.Ragdoll});
	EXPECT_TRUE(Context->bCanBeModified);
}
