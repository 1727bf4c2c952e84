/*
 * Answers the questions and requests of interactive tools by passing them on to the mode manager
 * and the editor. SetContext prepares the link: it stores where messages are raised and installs
 * the function that turns a viewport pixel into a world ray. World and selection are read from the
 * owner at each query, not cached. AppendChange stores through GUndo, which needs an open
 * transaction.
 */
#include "Tools/EdModeToolsContextAPIs.h"

#include "Components/ActorComponent.h"
#include "EdModeInteractiveToolsContext.h"
#include "Editor.h"
#include "EditorModeManager.h"
#include "EditorViewportClient.h"
#include "SceneView.h"
#include "GameFramework/Actor.h"
#include "InteractiveToolChange.h"
#include "Logging/LogMacros.h"
#include "Selection.h"
#include "Templates/Casts.h"

DEFINE_LOG_CATEGORY_STATIC(LogEditorToolsContext, Log, All);

namespace
{
// The ray through pixel (X, Y) of the client's scene view of Viewport (the client's own viewport when null).
FRay GetViewportClientRay(FEditorViewportClient* ViewportClient, FViewport* Viewport, int32 X, int32 Y)
{
	FViewport* Target = Viewport ? Viewport : ViewportClient->Viewport;
	// With no viewport to project through, the caller gets a default ray.
	if (!Target)
		return FRay();
	// The view is built only for its projection and nothing is drawn, so no scene is passed.
	FSceneViewFamilyContext ViewFamily(FSceneViewFamily::ConstructionValues(Target, nullptr, ViewportClient->EngineShowFlags));
	const FSceneView* View = ViewportClient->CalcSceneView(&ViewFamily);
	FVector Origin, Direction;
	View->DeprojectFVector2D(FVector2D(X, Y), Origin, Direction);
	// True tells FRay that the direction already has unit length.
	return FRay(Origin, Direction, true);
}
} // namespace

void FEdModeToolsContextAPIs::SetContext(UEditorInteractiveToolsContext* InContext)
{
	Context = InContext;
	// A null context only turns the message events off.
	if (InContext)
		InContext->GetViewportRay.BindStatic(&GetViewportClientRay);
}

UWorld* FEdModeToolsContextAPIs::GetCurrentEditingWorld() const
{
	return Owner.GetWorld();
}

void FEdModeToolsContextAPIs::GetCurrentSelectionState(FToolBuilderState& StateOut) const
{
	StateOut.World = Owner.GetWorld();
	// The caller may reuse StateOut, so old entries are dropped before the new ones are added.
	StateOut.SelectedActors.Reset();
	StateOut.SelectedComponents.Reset();
	// Empty slots (objects collected since they were selected) are skipped.
	USelection* Actors = Owner.GetSelectedActors();
	for (int32 Index = 0; Index < Actors->Num(); ++Index)
		if (AActor* Actor = Cast<AActor>(Actors->GetSelectedObject(Index)))
			StateOut.SelectedActors.Add(Actor);
	USelection* Components = Owner.GetSelectedComponents();
	for (int32 Index = 0; Index < Components->Num(); ++Index)
		if (UActorComponent* Component = Cast<UActorComponent>(Components->GetSelectedObject(Index)))
			StateOut.SelectedComponents.Add(Component);
}

bool FEdModeToolsContextAPIs::GetCurrentViewState(FViewCameraState& /*StateOut*/) const
{
	// False tells the caller that StateOut was not filled.
	return false;
}

void FEdModeToolsContextAPIs::DisplayMessage(const FText& Message, EToolMessageLevel Level)
{
	switch (Level)
	{
	case EToolMessageLevel::Internal:
		UE_LOG(LogEditorToolsContext, Log, TEXT("%s"), *Message.ToString());
		return;
	case EToolMessageLevel::UserMessage:
	case EToolMessageLevel::UserNotification:
		UE_LOG(LogEditorToolsContext, Log, TEXT("%s"), *Message.ToString());
		// The log has the text already, so a message without a context is still recorded.
		if (Context)
			Context->OnToolNotificationMessage.Broadcast(Message);
		return;
	case EToolMessageLevel::UserWarning:
	// Errors and warnings share one event, so listeners cannot tell them apart.
	case EToolMessageLevel::UserError:
		UE_LOG(LogEditorToolsContext, Warning, TEXT("%s"), *Message.ToString());
		if (Context)
			Context->OnToolWarningMessage.Broadcast(Message);
		return;
	}
}

void FEdModeToolsContextAPIs::PostInvalidation()
{
	FEditorSupportDelegates::RedrawAllViewports.Broadcast();
}

void FEdModeToolsContextAPIs::BeginUndoTransaction(const FText& Description)
{
	GEditor->BeginTransaction(Description);
}

void FEdModeToolsContextAPIs::EndUndoTransaction()
{
	GEditor->EndTransaction();
}

void FEdModeToolsContextAPIs::AppendChange(UObject* TargetObject, TUniquePtr<FToolCommandChange> Change,
										   const FText& Description)
{
	check(TargetObject && Change);
	// A change made outside a transaction gets one of its own, named after the change.
	const bool bOwnTransaction = !GEditor->IsTransactionActive();
	// Inside an open transaction the change simply joins it, and Description goes unused.
	if (bOwnTransaction)
		GEditor->BeginTransaction(Description);
	// Has to sit between begin and end, while GUndo points to a transaction. Ownership of the
	// change moves with the call.
	GUndo->StoreUndo(TargetObject, MoveTemp(Change));
	// Closes only what was opened here; ending the caller's transaction would cut its undo step
	// short.
	if (bOwnTransaction)
		GEditor->EndTransaction();
}
