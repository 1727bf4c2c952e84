// The tabs of the Static Mesh collision editor.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "StaticMeshEditor/STWStaticMeshViewport.h"
#include "StaticMeshEditor/TWStaticMeshHullListSource.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/STWHullList.h"

#define LOCTEXT_NAMESPACE "TarnwickEditor"

namespace
{
const FName ViewportTabId(TEXT("Tarnwick.Viewport"));
const FName HullsTabId(TEXT("Tarnwick.Hulls"));
const FName DetailsTabId(TEXT("Tarnwick.Details"));
} // namespace

void FTWStaticMeshEditorToolkit::RegisterTabSpawners(const TSharedRef<FTabManager>& InTabManager)
{
	TTWRegisteredToolkit::RegisterTabSpawners(InTabManager);
	WorkspaceMenuCategory = InTabManager->AddLocalWorkspaceMenuCategory(GetBaseToolkitName());
	InTabManager->RegisterTabSpawner(ViewportTabId, FOnSpawnTab::CreateSP(this, &FTWStaticMeshEditorToolkit::SpawnViewportTab))
		.SetDisplayName(LOCTEXT("Viewport", "Viewport"))
		.SetGroup(WorkspaceMenuCategory.ToSharedRef());
	InTabManager->RegisterTabSpawner(HullsTabId, FOnSpawnTab::CreateSP(this, &FTWStaticMeshEditorToolkit::SpawnHullListTab))
		.SetDisplayName(LOCTEXT("HullList", "Hull List"))
		.SetGroup(WorkspaceMenuCategory.ToSharedRef());
	InTabManager->RegisterTabSpawner(DetailsTabId, FOnSpawnTab::CreateSP(this, &FTWStaticMeshEditorToolkit::SpawnDetailsTab))
		.SetDisplayName(LOCTEXT("Details", "Details"))
		.SetGroup(WorkspaceMenuCategory.ToSharedRef());
}

void FTWStaticMeshEditorToolkit::UnregisterTabSpawners(const TSharedRef<FTabManager>& InTabManager)
{
	InTabManager->UnregisterTabSpawner(ViewportTabId);
	InTabManager->UnregisterTabSpawner(HullsTabId);
	InTabManager->UnregisterTabSpawner(DetailsTabId);
	TTWRegisteredToolkit::UnregisterTabSpawners(InTabManager);
}

TSharedRef<SDockTab> FTWStaticMeshEditorToolkit::SpawnViewportTab(const FSpawnTabArgs&)
{
	Viewport = SNew(STWStaticMeshViewport, StaticCastSharedRef<FTWStaticMeshEditorToolkit>(AsShared()));
	bOverlayMeshDirty = true;
	bPreviewDirty = true;
	return SNew(SDockTab).Label(LOCTEXT("Viewport", "Viewport"))[Viewport.ToSharedRef()];
}

TSharedRef<SDockTab> FTWStaticMeshEditorToolkit::SpawnHullListTab(const FSpawnTabArgs&)
{
	const TSharedRef<FTWStaticMeshHullListSource> Source =
		MakeShared<FTWStaticMeshHullListSource>(StaticCastSharedRef<FTWStaticMeshEditorToolkit>(AsShared()));
	return SNew(SDockTab).Label(LOCTEXT("HullList", "Hull List"))[SAssignNew(HullList, STWHullList, Source)];
}

TSharedRef<SDockTab> FTWStaticMeshEditorToolkit::SpawnDetailsTab(const FSpawnTabArgs&)
{
	return SNew(SDockTab).Label(LOCTEXT("Details", "Details"))[DetailsView.ToSharedRef()];
}

#undef LOCTEXT_NAMESPACE
