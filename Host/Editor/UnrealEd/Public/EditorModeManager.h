// FEditorModeTools: the mode manager of one editor (the level editor's is GLevelEditorModeTools). It activates and
// deactivates modes by id, hands viewport input to its tools context and to the active modes, ticks and draws them,
// and keeps track of the viewport client that has focus.
//
// Activating a mode deactivates the active modes it is not compatible with (neither declares the other compatible), creates the mode through the registry
// and calls its Enter. The manager keeps its mode objects alive. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Delegates/DelegateCombinations.h"
#include "EditorModeRegistry.h"
#include "Engine/EngineBaseTypes.h"
#include "InputCoreTypes.h"
#include "UObject/GCObject.h"

class FCanvas;
class FEditorViewportClient;
class FEdModeToolsContextAPIs;
class FPrimitiveDrawInterface;
class FSceneView;
class FViewport;
class IToolkitHost;
class UEdMode;
class UModeManagerInteractiveToolsContext;
class USelection;
class UWorld;

class UNREALED_API FEditorModeTools : public FGCObject
{
public:
	FEditorModeTools();
	// Exits every active mode.
	~FEditorModeTools() override;
	FEditorModeTools(const FEditorModeTools&) = delete;
	FEditorModeTools& operator=(const FEditorModeTools&) = delete;

	// Activates the mode; with bToggle, an active mode is deactivated instead. An unknown id is logged and ignored.
	void ActivateMode(FEditorModeID InID, bool bToggle = false);
	void DeactivateMode(FEditorModeID InID);
	void DeactivateAllModes();
	bool IsModeActive(FEditorModeID InID) const;
	// The active mode of the id, or null.
	UEdMode* GetActiveScriptableMode(FEditorModeID InID) const;
	// The active modes in activation order.
	const TArray<UEdMode*>& GetActiveScriptableModes() const { return ActiveScriptableModes; }

	// (mode id, activated) after each activation and deactivation.
	DECLARE_EVENT_TwoParams(FEditorModeTools, FEditorModeIDChangedEvent, const FEditorModeID&, bool);
	FEditorModeIDChangedEvent& OnEditorModeIDChanged() { return EditorModeIDChangedEvent; }

	// The host the modes' toolkits open in; may stay unset (the toolkits then have no host).
	void SetToolkitHost(TSharedRef<IToolkitHost> InHost) { ToolkitHost = InHost; }
	TSharedPtr<IToolkitHost> GetToolkitHost() const { return ToolkitHost; }

	// The editor-scope tools context; each active mode has its own besides.
	UModeManagerInteractiveToolsContext* GetInteractiveToolsContext() const { return InteractiveToolsContext; }

	// The editor's selection sets (GEditor's).
	USelection* GetSelectedActors() const;
	USelection* GetSelectedComponents() const;
	// The world the selection lives in (of the first selected actor or component), or null.
	UWorld* GetWorld() const;

	// Viewport input, as a viewport client hands it on. The editor-scope context is asked first, then the active
	// modes in activation order; the first that handles an event ends its routing. True when handled.
	bool InputKey(FEditorViewportClient* InViewportClient, FViewport* Viewport, FKey Key, EInputEvent Event);
	bool InputAxis(FEditorViewportClient* InViewportClient, FViewport* Viewport, int32 ControllerId, FKey Key, float Delta,
				   float DeltaTime);
	bool MouseEnter(FEditorViewportClient* InViewportClient, FViewport* Viewport, int32 X, int32 Y);
	bool MouseLeave(FEditorViewportClient* InViewportClient, FViewport* Viewport);
	// Every mode sees every move (hovers end and begin in all of them).
	bool MouseMove(FEditorViewportClient* InViewportClient, FViewport* Viewport, int32 X, int32 Y);
	bool CapturedMouseMove(FEditorViewportClient* InViewportClient, FViewport* Viewport, int32 MouseX, int32 MouseY);
	bool StartTracking(FEditorViewportClient* InViewportClient, FViewport* Viewport);
	bool EndTracking(FEditorViewportClient* InViewportClient, FViewport* Viewport);

	// The viewport client that has focus (null when none); ReceivedFocus also tells the active modes.
	bool ReceivedFocus(FEditorViewportClient* ViewportClient, FViewport* Viewport);
	bool LostFocus(FEditorViewportClient* ViewportClient, FViewport* Viewport);
	FEditorViewportClient* GetFocusedViewportClient() const { return FocusedViewportClient; }

	void Tick(FEditorViewportClient* ViewportClient, float DeltaTime);
	void Render(const FSceneView* View, FViewport* Viewport, FPrimitiveDrawInterface* PDI);
	void DrawHUD(FEditorViewportClient* InViewportClient, FViewport* Viewport, const FSceneView* View, FCanvas* Canvas);

	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetReferencerName() const override { return TEXT("FEditorModeTools"); }

private:
	void DeactivateScriptableModeAtIndex(int32 Index);
	// A copy, so a mode that deactivates modes while handling an event does not disturb the walk.
	TArray<UEdMode*> ModesSnapshot() const { return ActiveScriptableModes; }

	TArray<UEdMode*> ActiveScriptableModes;
	UModeManagerInteractiveToolsContext* InteractiveToolsContext = nullptr;
	TUniquePtr<FEdModeToolsContextAPIs> ContextAPIs;
	TSharedPtr<IToolkitHost> ToolkitHost;
	FEditorViewportClient* FocusedViewportClient = nullptr;
	FEditorModeIDChangedEvent EditorModeIDChangedEvent;
};

// The level editor's mode manager, created on first use and alive until the process ends.
UNREALED_API FEditorModeTools& GLevelEditorModeTools();
