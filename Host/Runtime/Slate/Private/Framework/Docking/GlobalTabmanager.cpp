/*
 * Provides the one global tab manager, which creates the managers of individual tabs and opens
 * nomad tabs in windows of their own. TryInvokeTab passes a tab type that is not registered here
 * to a living sub-manager that knows it. For its own types it returns the tab that is already
 * open, or builds a window, a manager and a one-stack layout for it. The records of open nomad
 * tabs are written only after the spawn has succeeded.
 */
#include "Framework/Application/SlateApplication.h"
#include "Framework/Docking/TabManager.h"
#include "Widgets/Docking/SDockTab.h"

const TSharedRef<FGlobalTabmanager>& FGlobalTabmanager::Get()
{
	static const TSharedRef<FGlobalTabmanager> Instance = MakeShared<FGlobalTabmanager>();
	return Instance;
}

TSharedRef<FTabManager> FGlobalTabmanager::NewTabManager(const TSharedRef<SDockTab>& InOwnerTab)
{
	// Sub-managers are held weakly, so entries of dead ones are cleared out whenever a new one is
	// made. The caller owns the returned manager.
	SubTabManagers.RemoveAll([](const TWeakPtr<FTabManager>& Manager) { return !Manager.IsValid(); });
	TSharedRef<FTabManager> Manager = MakeShared<FTabManager>(InOwnerTab);
	SubTabManagers.Add(Manager);
	return Manager;
}

FTabSpawnerEntry& FGlobalTabmanager::RegisterNomadTabSpawner(const FName TabId, const FOnSpawnTab& OnSpawnTab,
															 const FCanSpawnTab& CanSpawnTab)
{
	return RegisterTabSpawner(TabId, OnSpawnTab, CanSpawnTab);
}

void FGlobalTabmanager::UnregisterNomadTabSpawner(const FName TabId)
{
	UnregisterTabSpawner(TabId);
}

TSharedPtr<SDockTab> FGlobalTabmanager::TryInvokeTab(const FTabId& TabId, bool bInvokeAsInactive)
{
	if (!HasTabSpawner(TabId.TabType))
	{
		for (const TWeakPtr<FTabManager>& Weak : SubTabManagers)
		{
			const TSharedPtr<FTabManager> Manager = Weak.Pin();
			// The first living manager that has the type gets the request, and its answer is final
			// even if it is null.
			if (Manager.IsValid() && Manager->HasTabSpawner(TabId.TabType))
			{
				return Manager->TryInvokeTab(TabId, bInvokeAsInactive);
			}
		}
		return nullptr;
	}
	const TWeakPtr<SWindow>* OpenWindow = NomadWindows.Find(TabId);
	const TSharedRef<FTabManager>* OpenManager = NomadManagers.Find(TabId);
	// The window must still exist and its manager must still have the tab. If either is gone, a
	// new window is built and its records replace the old ones.
	if (OpenWindow && OpenWindow->IsValid() && OpenManager)
	{
		if (const TSharedPtr<SDockTab> Open = (*OpenManager)->FindExistingLiveTab(TabId))
		{
			return Open;
		}
	}
	if (!FSlateApplication::IsInitialized())
	{
		return nullptr;
	}
	// A nomad tab gets a window with one stack of its own, arranged by a manager of that window.
	const TSharedRef<FTabSpawnerEntry> Spawner = FindTabSpawnerFor(TabId.TabType).ToSharedRef();
	const TSharedRef<SWindow> Window = SNew(SWindow).Title(Spawner->GetDisplayName()).ClientSize(FVector2D(600.0, 400.0));
	const TSharedRef<FTabManager> WindowManager = MakeShared<FTabManager>(nullptr);
	// The window's manager does not know the spawners registered here, so it gets one that
	// forwards to the original. The lambda shares ownership of that entry, which therefore
	// outlives an unregister call.
	WindowManager->RegisterTabSpawner(
		TabId.TabType, FOnSpawnTab::CreateLambda([Spawner](const FSpawnTabArgs& Args) { return Spawner->SpawnTab(Args); }));
	const TSharedRef<FLayout> Layout =
		NewLayout(TabId.TabType)->AddArea(NewPrimaryArea()->Split(NewStack()->AddTab(TabId, ETabState::OpenedTab)));
	const TSharedPtr<SWidget> Content = WindowManager->RestoreFrom(Layout, Window);
	const TSharedPtr<SDockTab> Spawned = WindowManager->FindExistingLiveTab(TabId);
	// The check comes before AddWindow and the records, so a failed spawn shows no empty window
	// and leaves no entry behind.
	if (!Spawned.IsValid())
	{
		return nullptr;
	}
	Window->SetContent(Content.ToSharedRef());
	FSlateApplication::Get().AddWindow(Window);
	NomadWindows.Add(TabId, Window);
	// The manager is held strongly because the docking widgets refer to it weakly; the window is
	// held weakly so that this record does not keep it alive.
	NomadManagers.Add(TabId, WindowManager);
	return Spawned;
}
