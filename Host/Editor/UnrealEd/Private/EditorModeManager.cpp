/*
 * Keeps the list of active editor modes and passes viewport events to them. ActivateMode gets a
 * mode from the registry, removes incompatible ones, then adds and enters it; all deactivation
 * goes through DeactivateScriptableModeAtIndex, which exits the mode, marks it as garbage and
 * broadcasts the change. Most events go to the interactive tools context first and then to the
 * modes. Key and axis input stop at the first taker, while mouse, tracking and focus events reach
 * each valid mode and combine the results.
 */
#include "EditorModeManager.h"

#include "Components/ActorComponent.h"
#include "EdModeInteractiveToolsContext.h"
#include "Editor.h"
#include "GameFramework/Actor.h"
#include "Logging/LogMacros.h"
#include "Selection.h"
#include "Tools/EdModeToolsContextAPIs.h"
#include "Tools/UEdMode.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

DEFINE_LOG_CATEGORY_STATIC(LogEditorModes, Log, All);

FEditorModeTools::FEditorModeTools() : ContextAPIs(MakeUnique<FEdModeToolsContextAPIs>(*this))
{
	InteractiveToolsContext = NewObject<UModeManagerInteractiveToolsContext>(GetTransientPackage());
	// The two objects need each other: the API object gets the context first, and the context is
	// then initialised with the API object passed for both of its API arguments.
	ContextAPIs->SetContext(InteractiveToolsContext);
	InteractiveToolsContext->InitializeContextWithEditorModeManager(this, ContextAPIs.Get(), ContextAPIs.Get());
}

FEditorModeTools::~FEditorModeTools()
{
	// Modes leave while the tools context still works, since their Exit may use it; the context
	// shuts down afterwards.
	DeactivateAllModes();
	if (InteractiveToolsContext)
		InteractiveToolsContext->ShutdownContext();
}

void FEditorModeTools::ActivateMode(FEditorModeID InID, bool bToggle)
{
	if (IsModeActive(InID))
	{
		// Asking for a mode that is already active changes nothing unless bToggle is set, in which
		// case it turns the mode off.
		if (bToggle)
			DeactivateMode(InID);
		return;
	}
	// Created before any other mode is removed, so an unknown id leaves the active modes as they
	// were.
	UEdMode* Mode = FEditorModeRegistry::Get().CreateScriptableMode(InID, *this);
	if (!Mode)
	{
		UE_LOG(LogEditorModes, Warning, TEXT("FEditorModeTools::ActivateMode : Couldn't find mode '%s'."), *InID.ToString());
		return;
	}
	// The modes that cannot stay beside the new one leave first, newest first; either mode may declare the two
	// compatible.
	for (int32 Index = ActiveScriptableModes.Num() - 1; Index >= 0; --Index)
		if (Index < ActiveScriptableModes.Num() && !ActiveScriptableModes[Index]->IsCompatibleWith(InID) &&
			!Mode->IsCompatibleWith(ActiveScriptableModes[Index]->GetID()))
			DeactivateScriptableModeAtIndex(Index);

	// Added before Enter, so code that Enter runs already sees the mode as active; listeners hear
	// of it once Enter has returned.
	ActiveScriptableModes.Add(Mode);
	Mode->Enter();
	EditorModeIDChangedEvent.Broadcast(InID, true);
}

void FEditorModeTools::DeactivateMode(FEditorModeID InID)
{
	// An id that is not active is ignored without an event. The loop returns right after the
	// removal, because the list may have changed under its index.
	for (int32 Index = 0; Index < ActiveScriptableModes.Num(); ++Index)
		if (ActiveScriptableModes[Index]->GetID() == InID)
		{
			DeactivateScriptableModeAtIndex(Index);
			return;
		}
}

// Exit can remove further modes, so the list may shrink by more than one entry. With three modes,
// removing index 2 may leave one, and index 1 is then out of range; this is why ActivateMode
// checks its index again and DeactivateAllModes reads the count anew each time round.
void FEditorModeTools::DeactivateScriptableModeAtIndex(int32 Index)
{
	UEdMode* Mode = ActiveScriptableModes[Index];
	const FEditorModeID ID = Mode->GetID();
	Mode->Exit();
	// Exit may have deactivated other modes; find the mode again.
	ActiveScriptableModes.Remove(Mode);
	// Event loops that still hold this mode in their snapshot skip it from now on, because IsValid
	// is false for garbage.
	Mode->MarkAsGarbage();
	EditorModeIDChangedEvent.Broadcast(ID, false);
}

void FEditorModeTools::DeactivateAllModes()
{
	while (ActiveScriptableModes.Num() > 0)
		DeactivateScriptableModeAtIndex(ActiveScriptableModes.Num() - 1);
}

bool FEditorModeTools::IsModeActive(FEditorModeID InID) const
{
	return GetActiveScriptableMode(InID) != nullptr;
}

UEdMode* FEditorModeTools::GetActiveScriptableMode(FEditorModeID InID) const
{
	for (UEdMode* Mode : ActiveScriptableModes)
		if (Mode->GetID() == InID)
			return Mode;
	return nullptr;
}

USelection* FEditorModeTools::GetSelectedActors() const
{
	return GEditor->GetSelectedActors();
}

USelection* FEditorModeTools::GetSelectedComponents() const
{
	return GEditor->GetSelectedComponents();
}

UWorld* FEditorModeTools::GetWorld() const
{
	// Actors are searched before components, and the first selected object that has a world
	// decides. With nothing suitable selected the result is null.
	for (USelection* Set : {GetSelectedActors(), GetSelectedComponents()})
		for (int32 Index = 0; Index < Set->Num(); ++Index)
			if (UObject* Object = Set->GetSelectedObject(Index))
				if (UWorld* World = Object->GetWorld())
					return World;
	return nullptr;
}

bool FEditorModeTools::InputKey(FEditorViewportClient* InViewportClient, FViewport* Viewport, FKey Key, EInputEvent Event)
{
	// The tools context has first claim on a key; if it takes the key, no mode sees it.
	if (InteractiveToolsContext->InputKey(InViewportClient, Viewport, Key, Event))
		return true;
	// A mode's handler may deactivate other modes, so the loop walks a snapshot and tests each
	// mode just before using it.
	for (UEdMode* Mode : ModesSnapshot())
		if (IsValid(Mode) && Mode->InputKey(InViewportClient, Viewport, Key, Event))
			return true;
	return false;
}

bool FEditorModeTools::InputAxis(FEditorViewportClient* InViewportClient, FViewport* Viewport, int32 ControllerId, FKey Key,
								 float Delta, float DeltaTime)
{
	// Axis input goes to the modes alone, not to the tools context, and the first mode to handle
	// it ends the search.
	for (UEdMode* Mode : ModesSnapshot())
		if (IsValid(Mode) && Mode->InputAxis(InViewportClient, Viewport, ControllerId, Key, Delta, DeltaTime))
			return true;
	return false;
}

bool FEditorModeTools::MouseEnter(FEditorViewportClient* InViewportClient, FViewport* Viewport, int32 X, int32 Y)
{
	bool bHandled = InteractiveToolsContext->MouseEnter(InViewportClient, Viewport, X, Y);
	// The |= operator does not short-circuit, so a mode gets the event even if an earlier one
	// handled it. If the context returns false, the first mode true and the second false, both
	// modes are called and the result is true.
	for (UEdMode* Mode : ModesSnapshot())
		if (IsValid(Mode))
			bHandled |= Mode->MouseEnter(InViewportClient, Viewport, X, Y);
	return bHandled;
}

bool FEditorModeTools::MouseLeave(FEditorViewportClient* InViewportClient, FViewport* Viewport)
{
	bool bHandled = InteractiveToolsContext->MouseLeave(InViewportClient, Viewport);
	for (UEdMode* Mode : ModesSnapshot())
		if (IsValid(Mode))
			bHandled |= Mode->MouseLeave(InViewportClient, Viewport);
	return bHandled;
}

bool FEditorModeTools::MouseMove(FEditorViewportClient* InViewportClient, FViewport* Viewport, int32 X, int32 Y)
{
	bool bHandled = InteractiveToolsContext->MouseMove(InViewportClient, Viewport, X, Y);
	for (UEdMode* Mode : ModesSnapshot())
		if (IsValid(Mode))
			bHandled |= Mode->MouseMove(InViewportClient, Viewport, X, Y);
	return bHandled;
}

bool FEditorModeTools::CapturedMouseMove(FEditorViewportClient* InViewportClient, FViewport* Viewport, int32 MouseX,
										 int32 MouseY)
{
	bool bHandled = InteractiveToolsContext->CapturedMouseMove(InViewportClient, Viewport, MouseX, MouseY);
	for (UEdMode* Mode : ModesSnapshot())
		if (IsValid(Mode))
			bHandled |= Mode->CapturedMouseMove(InViewportClient, Viewport, MouseX, MouseY);
	return bHandled;
}

bool FEditorModeTools::StartTracking(FEditorViewportClient* InViewportClient, FViewport* Viewport)
{
	bool bHandled = InteractiveToolsContext->StartTracking(InViewportClient, Viewport);
	for (UEdMode* Mode : ModesSnapshot())
		if (IsValid(Mode))
			bHandled |= Mode->StartTracking(InViewportClient, Viewport);
	return bHandled;
}

bool FEditorModeTools::EndTracking(FEditorViewportClient* InViewportClient, FViewport* Viewport)
{
	bool bHandled = InteractiveToolsContext->EndTracking(InViewportClient, Viewport);
	for (UEdMode* Mode : ModesSnapshot())
		if (IsValid(Mode))
			bHandled |= Mode->EndTracking(InViewportClient, Viewport);
	return bHandled;
}

bool FEditorModeTools::ReceivedFocus(FEditorViewportClient* ViewportClient, FViewport* Viewport)
{
	// Stored before the modes are told, so their handlers already find the new client as the
	// focused one.
	FocusedViewportClient = ViewportClient;
	bool bHandled = false;
	for (UEdMode* Mode : ModesSnapshot())
		if (IsValid(Mode))
			bHandled |= Mode->ReceivedFocus(ViewportClient, Viewport);
	return bHandled;
}

bool FEditorModeTools::LostFocus(FEditorViewportClient* ViewportClient, FViewport* Viewport)
{
	// Cleared only for the client that holds the focus. If B receives focus before A reports
	// losing it, A's late call leaves B in place.
	if (FocusedViewportClient == ViewportClient)
		FocusedViewportClient = nullptr;
	bool bHandled = false;
	for (UEdMode* Mode : ModesSnapshot())
		if (IsValid(Mode))
			bHandled |= Mode->LostFocus(ViewportClient, Viewport);
	return bHandled;
}

void FEditorModeTools::Tick(FEditorViewportClient* ViewportClient, float DeltaTime)
{
	InteractiveToolsContext->Tick(ViewportClient, DeltaTime);
	for (UEdMode* Mode : ModesSnapshot())
		if (IsValid(Mode))
			Mode->Tick(ViewportClient, DeltaTime);
}

void FEditorModeTools::Render(const FSceneView* View, FViewport* Viewport, FPrimitiveDrawInterface* PDI)
{
	InteractiveToolsContext->Render(View, Viewport, PDI);
	for (UEdMode* Mode : ModesSnapshot())
		if (IsValid(Mode))
			Mode->Render(View, Viewport, PDI);
}

void FEditorModeTools::DrawHUD(FEditorViewportClient* InViewportClient, FViewport* Viewport, const FSceneView* View,
							   FCanvas* Canvas)
{
	InteractiveToolsContext->DrawHUD(InViewportClient, Viewport, View, Canvas);
	for (UEdMode* Mode : ModesSnapshot())
		if (IsValid(Mode))
			Mode->DrawHUD(InViewportClient, Viewport, View, Canvas);
}

void FEditorModeTools::AddReferencedObjects(FReferenceCollector& Collector)
{
	// The modes and the tools context are created in the transient package and not rooted here, so
	// reporting them is what keeps them from being collected.
	Collector.AddReferencedObjects(ActiveScriptableModes);
	Collector.AddReferencedObject(InteractiveToolsContext);
}

FEditorModeTools& GLevelEditorModeTools()
{
	static FEditorModeTools* Tools = new FEditorModeTools(); // lives until the process ends, like the editor
	return *Tools;
}
