// Tabs and their arrangement. A tab manager knows the tab spawners of one window (an asset editor's, or the global
// one for nomad tabs), arranges the tabs it spawns in a layout of splitters and stacks, lets the user move, close
// and reopen tabs and resize the splitters, and gives the arrangement back as a layout to save.
//
// A layout (FTabManager::FLayout) is plain data built with NewLayout, NewPrimaryArea, NewSplitter and NewStack, or
// read back from text (NewFromString). RestoreFrom spawns the opened tabs of the layout's primary area (tabs without
// a registered spawner are kept in the data and not shown) and returns the docking widget that shows them; the
// manager then keeps its own copy of the layout up to date with what the user does, and PersistLayout returns it.
// Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Framework/Docking/WorkspaceItem.h"
#include "Types/SlateEnums.h"

class FJsonObject;
class SDockTab;
class SDockingArea;
class SWidget;
class SWindow;

namespace ETabState
{
enum Type
{
	OpenedTab = 1 << 0,
	ClosedTab = 1 << 1,
	SidebarTab = 1 << 2,
	InvalidTab = 1 << 3
};
} // namespace ETabState

// Whether an output may be null: a restored primary area that shows no tab is still a widget unless allowed.
enum class EOutputCanBeNullptr : uint8
{
	Never,
	IfNoTabValid,
	IfNoOpenTabValid
};

struct FTabId
{
	FTabId() = default;
	FTabId(const FName InTabType) : TabType(InTabType) {}
	FTabId(const FName InTabType, const int32 InInstanceId) : TabType(InTabType), InstanceId(InInstanceId) {}
	bool operator==(const FTabId& Other) const { return TabType == Other.TabType && InstanceId == Other.InstanceId; }
	bool operator!=(const FTabId& Other) const { return !(*this == Other); }
	FString ToString() const { return TabType.ToString(); }
	friend uint32 GetTypeHash(const FTabId& Id) { return GetTypeHash(Id.TabType) ^ uint32(Id.InstanceId); }

	FName TabType;
	int32 InstanceId = INDEX_NONE;
};

// What a spawner is told: the window the tab opens in (may be null before the window exists) and the tab's id.
struct FSpawnTabArgs
{
	FSpawnTabArgs(const TSharedPtr<SWindow>& InOwnerWindow, const FTabId& InTabIdToSpawn)
		: OwnerWindow(InOwnerWindow), TabIdToSpawn(InTabIdToSpawn)
	{
	}
	TSharedPtr<SWindow> GetOwnerWindow() const { return OwnerWindow; }
	const FTabId& GetTabId() const { return TabIdToSpawn; }

private:
	TSharedPtr<SWindow> OwnerWindow;
	FTabId TabIdToSpawn;
};

DECLARE_DELEGATE_RetVal_OneParam(TSharedRef<SDockTab>, FOnSpawnTab, const FSpawnTabArgs&);
DECLARE_DELEGATE_RetVal_OneParam(bool, FCanSpawnTab, const FSpawnTabArgs&);

// A registered spawner: how to make one kind of tab, and how the window menu lists it.
class SLATE_API FTabSpawnerEntry : public FWorkspaceItem
{
public:
	FTabSpawnerEntry(const FName InTabType, const FOnSpawnTab& InSpawnTabMethod, const FCanSpawnTab& InCanSpawnTab);

	FTabSpawnerEntry& SetDisplayName(const FText& InLegibleName);
	FTabSpawnerEntry& SetTooltipText(const FText& InTooltipText);
	// Moves the entry into the group (out of the one it was in).
	FTabSpawnerEntry& SetGroup(const TSharedRef<FWorkspaceItem>& InGroup);
	FTabSpawnerEntry& SetIcon(const FSlateIcon& InIcon);

	FName GetTabType() const { return TabType; }
	bool CanSpawnTab(const FSpawnTabArgs& Args) const;
	// check()s that the spawner made a tab.
	TSharedRef<SDockTab> SpawnTab(const FSpawnTabArgs& Args) const;

private:
	FName TabType;
	FOnSpawnTab OnSpawnTab;
	FCanSpawnTab OnCanSpawnTab;
};

class SLATE_API FTabManager : public TSharedFromThis<FTabManager>
{
public:
	class FStack;
	class FSplitter;
	class FArea;

	// A node of a layout: a stack of tabs, or a splitter (an area is a top-level splitter).
	class SLATE_API FLayoutNode : public TSharedFromThis<FLayoutNode>
	{
	public:
		virtual ~FLayoutNode() = default;
		virtual TSharedPtr<FStack> AsStack() { return nullptr; }
		virtual TSharedPtr<FSplitter> AsSplitter() { return nullptr; }
		virtual TSharedPtr<FArea> AsArea() { return nullptr; }
		// Share of the parent splitter's length, relative to the siblings' coefficients. [Limit: > 0]
		float GetSizeCoefficient() const { return SizeCoefficient; }
		// A copy of this node and everything under it.
		virtual TSharedRef<FLayoutNode> Clone() const = 0;

	protected:
		float SizeCoefficient = 1.0f;
	};

	struct FTab
	{
		FTab(const FTabId& InTabId, ETabState::Type InTabState) : TabId(InTabId), TabState(InTabState) {}
		bool operator==(const FTab& Other) const { return TabId == Other.TabId && TabState == Other.TabState; }
		FTabId TabId;
		ETabState::Type TabState;
	};

	class SLATE_API FStack : public FLayoutNode
	{
	public:
		TSharedRef<FStack> AddTab(const FName TabType, ETabState::Type InTabState) { return AddTab(FTabId(TabType), InTabState); }
		TSharedRef<FStack> AddTab(const FTabId& TabId, ETabState::Type InTabState);
		TSharedRef<FStack> SetSizeCoefficient(const float InSizeCoefficient);
		TSharedRef<FStack> SetHideTabWell(const bool bShouldHideTabWell);
		TSharedRef<FStack> SetForegroundTab(const FTabId& TabId);

		virtual TSharedPtr<FStack> AsStack() override { return StaticCastSharedRef<FStack>(AsShared()); }
		virtual TSharedRef<FLayoutNode> Clone() const override;

		const TArray<FTab>& GetTabs() const { return Tabs; }
		TArray<FTab>& GetTabsMutable() { return Tabs; }
		bool IsTabWellHidden() const { return bHideTabWell; }
		const FTabId& GetForegroundTab() const { return ForegroundTabId; }
		void SetSizeCoefficientValue(const float InSizeCoefficient) { SizeCoefficient = InSizeCoefficient; }

	private:
		TArray<FTab> Tabs;
		bool bHideTabWell = false;
		FTabId ForegroundTabId;
	};

	class SLATE_API FSplitter : public FLayoutNode
	{
	public:
		TSharedRef<FSplitter> Split(const TSharedRef<FLayoutNode>& InNode);
		TSharedRef<FSplitter> SetOrientation(const EOrientation InOrientation);
		TSharedRef<FSplitter> SetSizeCoefficient(const float InSizeCoefficient);

		virtual TSharedPtr<FSplitter> AsSplitter() override { return StaticCastSharedRef<FSplitter>(AsShared()); }
		virtual TSharedRef<FLayoutNode> Clone() const override;

		EOrientation GetOrientation() const { return Orientation; }
		const TArray<TSharedRef<FLayoutNode>>& GetChildNodes() const { return ChildNodes; }
		TArray<TSharedRef<FLayoutNode>>& GetChildNodesMutable() { return ChildNodes; }
		void SetSizeCoefficientValue(const float InSizeCoefficient) { SizeCoefficient = InSizeCoefficient; }

	protected:
		void CloneInto(FSplitter& Out) const;

		TArray<TSharedRef<FLayoutNode>> ChildNodes;
		EOrientation Orientation = Orient_Horizontal;
	};

	// A top-level splitter: the primary area fills the window; other areas are floating windows of a given size.
	class SLATE_API FArea : public FSplitter
	{
	public:
		enum EWindowPlacement
		{
			Placement_NoWindow,
			Placement_Automatic,
			Placement_Specified
		};
		FArea(const float InWidth, const float InHeight);

		TSharedRef<FArea> Split(const TSharedRef<FLayoutNode>& InNode);
		TSharedRef<FArea> SetOrientation(const EOrientation InOrientation);
		TSharedRef<FArea> SetWindow(const FVector2D& InPosition, const bool bIsMaximized);

		virtual TSharedPtr<FArea> AsArea() override { return StaticCastSharedRef<FArea>(AsShared()); }
		virtual TSharedRef<FLayoutNode> Clone() const override;

		EWindowPlacement GetWindowPlacement() const { return WindowPlacement; }
		FVector2D GetWindowSize() const { return WindowSize; }
		FVector2D GetWindowPosition() const { return WindowPosition; }
		bool IsMaximized() const { return bIsMaximized; }
		void SetWindowPlacementValue(const EWindowPlacement InPlacement) { WindowPlacement = InPlacement; }

	private:
		friend class FTabManager;
		EWindowPlacement WindowPlacement = Placement_Automatic;
		FVector2D WindowPosition = FVector2D(0.0, 0.0);
		FVector2D WindowSize;
		bool bIsMaximized = false;
	};

	// A named arrangement of areas; the first area is the primary one.
	class SLATE_API FLayout : public TSharedFromThis<FLayout>
	{
	public:
		explicit FLayout(const FName& InLayoutName) : LayoutName(InLayoutName) {}

		TSharedRef<FLayout> AddArea(const TSharedRef<FArea>& InArea);
		const FName& GetLayoutName() const { return LayoutName; }
		TWeakPtr<FArea> GetPrimaryArea() const { return Areas.Num() > 0 ? TWeakPtr<FArea>(Areas[0]) : TWeakPtr<FArea>(); }
		const TArray<TSharedRef<FArea>>& GetAreas() const { return Areas; }
		TSharedRef<FLayout> Clone() const;

		// The layout as one line of JSON.
		FString ToString() const;
		TSharedRef<FJsonObject> ToJson() const;
		// Null when the text is not a layout of this format (OutError, when given, says why).
		static TSharedPtr<FLayout> NewFromString(const FString& LayoutAsText, FString* OutError = nullptr);
		static TSharedPtr<FLayout> NewFromJson(const TSharedPtr<FJsonObject>& LayoutAsJson, FString* OutError = nullptr);

		// The version of the text form; a saved layout of another version is not read.
		static constexpr int32 FormatVersion = 1;

	private:
		FName LayoutName;
		TArray<TSharedRef<FArea>> Areas;
	};

	static TSharedRef<FLayout> NewLayout(const FName LayoutName) { return MakeShared<FLayout>(LayoutName); }
	static TSharedRef<FArea> NewPrimaryArea();
	static TSharedRef<FArea> NewArea(const float Width, const float Height);
	static TSharedRef<FStack> NewStack() { return MakeShared<FStack>(); }
	static TSharedRef<FSplitter> NewSplitter() { return MakeShared<FSplitter>(); }

	DECLARE_DELEGATE_OneParam(FOnPersistLayout, const TSharedRef<FLayout>&);

	// Use FGlobalTabmanager::NewTabManager.
	explicit FTabManager(const TSharedPtr<SDockTab>& InOwnerTab);
	virtual ~FTabManager();

	// Replaces a spawner of the same id.
	FTabSpawnerEntry& RegisterTabSpawner(const FName TabId, const FOnSpawnTab& OnSpawnTab,
										 const FCanSpawnTab& CanSpawnTab = FCanSpawnTab());
	// False when no spawner has the id. Tabs already spawned stay open.
	bool UnregisterTabSpawner(const FName TabId);
	void UnregisterAllTabSpawners();
	bool HasTabSpawner(FName TabId) const;
	// The spawner's entry; null when none is registered.
	TSharedPtr<FTabSpawnerEntry> FindTabSpawnerFor(FName TabId) const;

	// The window menu's root for this manager, and a new group under it.
	TSharedRef<FWorkspaceItem> GetLocalWorkspaceMenuRoot() const { return LocalWorkspaceMenuRoot; }
	TSharedRef<FWorkspaceItem> AddLocalWorkspaceMenuCategory(const FText& CategoryTitle);

	// Spawns the opened tabs of the layout's primary area in ParentWindow and returns the widget that shows them.
	// Null only when the layout has no area, or when the area shows no tab and OutputCanBeNullptr allows null.
	TSharedPtr<SWidget> RestoreFrom(const TSharedRef<FLayout>& Layout, const TSharedPtr<SWindow>& ParentWindow,
									const bool bEmbedTitleAreaContent = false,
									const EOutputCanBeNullptr RestoreAreaOutputCanBeNullptr = EOutputCanBeNullptr::Never);
	// Brings the tab to the front of its stack, spawning it first when it is not open: into the stack where the
	// layout last had it, or into the first shown stack. Null when the id has no spawner or it refuses.
	TSharedPtr<SDockTab> TryInvokeTab(const FTabId& TabId, bool bInvokeAsInactive = false);
	TSharedPtr<SDockTab> FindExistingLiveTab(const FTabId& TabId) const;
	// Closes every open tab; the layout keeps them as closed.
	void CloseAllAreas();

	// Moves an open tab into the stack that shows TargetTab, before the tab at InsertIndex of that stack's tab list
	// (INDEX_NONE: at the end), in front. False when either tab is not open here.
	bool MoveTabToStackOf(const FTabId& TabToMove, const FTabId& TargetTab, int32 InsertIndex = INDEX_NONE);

	// The current arrangement, as a layout of the name it was restored from.
	TSharedRef<FLayout> PersistLayout() const;
	// Hands PersistLayout to the OnPersistLayout delegate.
	void SavePersistentLayout();
	void SetOnPersistLayout(const FOnPersistLayout& InHandler) { OnPersistLayout = InHandler; }

	TSharedPtr<SDockTab> GetOwnerTab() const { return OwnerTab.Pin(); }
	TSharedPtr<SWindow> GetOwnerWindow() const { return OwnerWindow.Pin(); }

	// ---- Called by the tabs and docking widgets ----
	// The layout stack that holds the tab; null when it is not in the live layout.
	TSharedPtr<FStack> FindStackOf(const FTabId& TabId) const;
	void BringToFront(const TSharedRef<SDockTab>& Tab);
	// Closes the tab unless it refuses (its OnCanCloseTab); true when it closed.
	bool CloseTab(const TSharedRef<SDockTab>& Tab);
	// The open tabs of the stack that are shown, in order.
	TArray<TSharedRef<SDockTab>> GetShownTabs(const FStack& Stack) const;
	// The tab in front of the stack: its foreground tab when that is shown, else its first shown tab.
	TSharedPtr<SDockTab> GetForegroundTab(const FStack& Stack) const;

private:
	TSharedPtr<SDockTab> SpawnIntoStack(const FTabId& TabId, const TSharedRef<FStack>& Stack);
	void RemoveEmptyNodes(FSplitter& Splitter) const;
	void RefreshDockingArea();

	TMap<FName, TSharedRef<FTabSpawnerEntry>> TabSpawners;
	TSharedRef<FWorkspaceItem> LocalWorkspaceMenuRoot;
	TWeakPtr<SDockTab> OwnerTab;
	TWeakPtr<SWindow> OwnerWindow;
	TSharedPtr<FLayout> LiveLayout;
	TMap<FTabId, TSharedRef<SDockTab>> LiveTabs;
	TSharedPtr<SDockingArea> DockingArea;
	FOnPersistLayout OnPersistLayout;
};

// The application's tab manager: nomad tabs (tabs of no editor) and the tab managers of editors.
class SLATE_API FGlobalTabmanager : public FTabManager
{
public:
	static const TSharedRef<FGlobalTabmanager>& Get();

	// A manager for the tabs of one editor, whose major tab is OwnerTab.
	TSharedRef<FTabManager> NewTabManager(const TSharedRef<SDockTab>& InOwnerTab);
	FTabSpawnerEntry& RegisterNomadTabSpawner(const FName TabId, const FOnSpawnTab& OnSpawnTab,
											  const FCanSpawnTab& CanSpawnTab = FCanSpawnTab());
	void UnregisterNomadTabSpawner(const FName TabId);
	// A nomad tab opens in a window of its own (when the Slate application exists); other ids go to the open
	// editors' managers.
	TSharedPtr<SDockTab> TryInvokeTab(const FTabId& TabId, bool bInvokeAsInactive = false);

	FGlobalTabmanager() : FTabManager(nullptr) {}

	// The main editor window, which the main frame sets when it opens; null before and after it.
	void SetRootWindow(const TSharedRef<SWindow>& InRootWindow) { RootWindow = InRootWindow; }
	TSharedPtr<SWindow> GetRootWindow() const { return RootWindow.Pin(); }

private:
	TWeakPtr<SWindow> RootWindow;
	TArray<TWeakPtr<FTabManager>> SubTabManagers;
	TMap<FTabId, TWeakPtr<SWindow>> NomadWindows;
	TMap<FTabId, TSharedRef<FTabManager>> NomadManagers;
};
