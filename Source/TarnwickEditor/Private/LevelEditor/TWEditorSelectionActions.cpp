/*
 * Finds the components behind the level selection, opens the matching editor for their assets, and
 * shows failure toasts. One template gathers components of a given kind, and another walks them
 * with two function pointers, one to get the asset and one to open it. The static state defined
 * here is shared with the generation jobs and the target picker: the job list, the queue of
 * waiting meshes, the open popup, the two ticker handles and the shutdown flag. That state has no
 * lock, so it must stay on the game thread.
 */
#include "LevelEditor/TWEditorSelectionActions.h"

#include "Components/SkeletalMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "ContextEditor/TWContextEditorToolkit.h"
#include "CoreGlobals.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/StaticMesh.h"
#include "Framework/Application/IMenu.h"
#include "Framework/Notifications/NotificationManager.h"
#include "GameFramework/Actor.h"
#include "GeometryCollection/GeometryCollectionComponent.h"
#include "Selection.h"
#include "TWLog.h"
#include "Templates/Casts.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"
#include "Widgets/Notifications/SNotificationList.h"

#define LOCTEXT_NAMESPACE "TarnwickSelectionActions"

TArray<FTWSelectionJob> FTWEditorSelectionActions::Jobs;
// Valid while TickJobs is registered: StartJob sets it for the first job and TickJobs clears it
// when the list runs empty.
FTSTicker::FDelegateHandle FTWEditorSelectionActions::JobTickerHandle;
bool FTWEditorSelectionActions::bShuttingDown = false;
// Waiting in this queue does not keep a mesh alive; the picker skips those that have gone.
TArray<TWeakObjectPtr<USkeletalMesh>> FTWEditorSelectionActions::PendingTargetMeshes;
TSharedPtr<IMenu> FTWEditorSelectionActions::OpenTargetMenu;
FTSTicker::FDelegateHandle FTWEditorSelectionActions::PromptTickerHandle;

namespace
{
// The selected components of kind T, then those of the selected actors' own components, each once.
template <typename T> TArray<T*> GatherSelectedComponentsOfKind()
{
	TArray<T*> Result;
	if (!GEditor)
	{
		return Result;
	}
	const USelection* Components = GEditor->GetSelectedComponents();
	// The null test sits in the loop condition, so a missing selection set simply gives no passes.
	for (int32 Index = 0; Components && Index < Components->Num(); ++Index)
	{
		if (T* Component = Cast<T>(Components->GetSelectedObject(Index)))
		{
			Result.AddUnique(Component);
		}
	}
	const USelection* Actors = GEditor->GetSelectedActors();
	for (int32 Index = 0; Actors && Index < Actors->Num(); ++Index)
	{
		const AActor* Actor = Cast<AActor>(Actors->GetSelectedObject(Index));
		if (!Actor)
		{
			continue;
		}
		TArray<T*> ActorComponents;
		Actor->GetComponents(ActorComponents, false);
		for (T* Component : ActorComponents)
		{
			// AddUnique keeps the earliest position, so a component selected directly stays in
			// front even when its actor is selected too.
			Result.AddUnique(Component);
		}
	}
	return Result;
}

// Opens the asset of each component that has one and that no earlier component (of this pass or an earlier one)
// reached.
template <typename ComponentType, typename AssetType>
void OpenSelectedAssetsOnce(const TArray<ComponentType*>& Components, AssetType* (*GetAsset)(const ComponentType&),
							void (*Open)(AssetType*), TSet<const UObject*>& Handled)
{
	for (const ComponentType* Component : Components)
	{
		AssetType* Asset = GetAsset(*Component);
		// Components using meshes A, A and B open A once and B once; a component without an asset
		// is passed over.
		if (!Asset || Handled.Contains(Asset))
		{
			continue;
		}
		Handled.Add(Asset);
		Open(Asset);
	}
}
} // namespace

TArray<UStaticMeshComponent*> FTWEditorSelectionActions::GatherSelectedStaticMeshComponents()
{
	return GatherSelectedComponentsOfKind<UStaticMeshComponent>();
}

TArray<USkeletalMeshComponent*> FTWEditorSelectionActions::GatherSelectedSkeletalMeshComponents()
{
	return GatherSelectedComponentsOfKind<USkeletalMeshComponent>();
}

TArray<UGeometryCollectionComponent*> FTWEditorSelectionActions::GatherSelectedGeometryCollectionComponents()
{
	return GatherSelectedComponentsOfKind<UGeometryCollectionComponent>();
}

bool FTWEditorSelectionActions::HasSelectedStaticMesh()
{
	// Gathers the whole selection on each call, then stops at the first component that has a mesh.
	for (const UStaticMeshComponent* Component : GatherSelectedStaticMeshComponents())
	{
		if (Component->GetStaticMesh())
		{
			return true;
		}
	}
	return false;
}

void FTWEditorSelectionActions::OpenEditorForSelection()
{
	check(IsInGameThread());
	TSet<const UObject*> Handled;
	// The unary plus turns the captureless lambda into a plain function pointer. Without it the
	// template could not deduce AssetType, because deduction does not apply the lambda's
	// conversion.
	OpenSelectedAssetsOnce(
		GatherSelectedStaticMeshComponents(), +[](const UStaticMeshComponent& Component) { return Component.GetStaticMesh(); },
		&FTWStaticMeshEditorToolkit::OpenOrFocus, Handled);
	OpenSelectedAssetsOnce(
		GatherSelectedSkeletalMeshComponents(),
		+[](const USkeletalMeshComponent& Component) { return Component.GetSkeletalMeshAsset(); },
		&FTWContextEditorToolkit::OpenForSkeletalMesh, Handled);
	OpenSelectedAssetsOnce(
		GatherSelectedGeometryCollectionComponents(),
		+[](const UGeometryCollectionComponent& Component) { return Component.RestCollection.Get(); },
		&FTWContextEditorToolkit::OpenForGeometryCollection, Handled);
}

bool FTWEditorSelectionActions::IsShuttingDown()
{
	return bShuttingDown;
}

FText FTWEditorSelectionActions::MakeNamedFailureText(const FString& Name, const FString& Message)
{
	return FText::Format(LOCTEXT("NamedFailure", "{0}: {1}"), FText::FromString(Name), FText::FromString(Message));
}

void FTWEditorSelectionActions::ShowFailureToast(const FText& Text)
{
	// The log line outlasts the toast, and is the only trace when no notification item could be
	// made.
	UE_LOG(LogTarnwick, Display, TEXT("%s"), *Text.ToString());
	FNotificationInfo Info(Text);
	Info.ExpireDuration = 12.0f;
	if (const TSharedPtr<SNotificationItem> Item = FSlateNotificationManager::Get().AddNotification(Info))
	{
		Item->SetCompletionState(SNotificationItem::CS_Fail);
	}
}

#undef LOCTEXT_NAMESPACE
