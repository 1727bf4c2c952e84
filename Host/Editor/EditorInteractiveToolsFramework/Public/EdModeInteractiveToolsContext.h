// UEditorInteractiveToolsContext: the tools context of the editor. It turns the viewport input that the mode manager
// hands its modes (InputKey, mouse moves, captured moves) into the input device states its router expects, ticks and
// draws the active tool, and passes tool messages to whoever listens (the mode toolkit).
//
// The mode manager owns one context for the editor scope (a UModeManagerInteractiveToolsContext); each active mode has
// its own for the mode's tools (a UEdModeInteractiveToolsContext).
#pragma once

#include "CoreMinimal.h"
#include "Delegates/DelegateCombinations.h"
#include "Engine/EngineBaseTypes.h"
#include "InputCoreTypes.h"
#include "InteractiveToolsContext.h"
#include "EdModeInteractiveToolsContext.generated.h"

class FCanvas;
class FEditorModeTools;
class FEditorViewportClient;
class FPrimitiveDrawInterface;
class FSceneView;
class FViewport;

// Which tools context a mode's call means: the mode's own (EdMode, also the Default) or the mode manager's (Editor).
enum class EToolsContextScope : uint8
{
	Default = 0,
	EdMode = 1,
	Editor = 2,
};

DECLARE_MULTICAST_DELEGATE_OneParam(FOnToolNotificationMessage, const FText&);
DECLARE_MULTICAST_DELEGATE_OneParam(FOnToolWarningMessage, const FText&);
// The world ray through the pixel (X, Y) of a viewport client's view.
DECLARE_DELEGATE_RetVal_FourParams(FRay, FOnGetViewportRay, FEditorViewportClient*, FViewport*, int32, int32);

UCLASS(Transient)
class EDITORINTERACTIVETOOLSFRAMEWORK_API UEditorInteractiveToolsContext : public UInteractiveToolsContext
{
	GENERATED_BODY()

public:
	// The mode manager's queries and transactions APIs; all three must outlive the context (until ShutdownContext).
	void InitializeContextWithEditorModeManager(FEditorModeTools* InEditorModeManager, IToolsContextQueriesAPI* QueriesAPI,
												IToolsContextTransactionsAPI* TransactionsAPI);
	// Cancels the active tool and releases the manager and router.
	void ShutdownContext();

	FEditorModeTools* GetParentEditorModeManager() const { return EditorModeManager; }

	// The mode's tool commands use these (mouse side).
	bool CanStartTool(const FString& ToolTypeIdentifier) const { return Super::CanStartTool(EToolSide::Mouse, ToolTypeIdentifier); }
	bool StartTool(const FString& ToolTypeIdentifier) { return Super::StartTool(EToolSide::Mouse, ToolTypeIdentifier); }
	void EndTool(EToolShutdownType ShutdownType) { Super::EndTool(EToolSide::Mouse, ShutdownType); }
	bool HasActiveTool() const { return Super::HasActiveTool(EToolSide::Mouse); }
	FString GetActiveToolName() const { return Super::GetActiveToolName(EToolSide::Mouse); }
	bool ActiveToolHasAccept() const { return Super::ActiveToolHasAccept(EToolSide::Mouse); }
	bool CanAcceptActiveTool() const { return Super::CanAcceptActiveTool(EToolSide::Mouse); }
	bool CanCancelActiveTool() const { return Super::CanCancelActiveTool(EToolSide::Mouse); }
	bool CanCompleteActiveTool() const { return Super::CanCompleteActiveTool(EToolSide::Mouse); }

	// Viewport input, as the mode manager receives it. Each returns true when a behaviour took the event.
	// Mouse events sit at the viewport's mouse position when a viewport is given (else at the last moved-to one).
	// The client and viewport may be null (input without a view): the ray is then the camera state's forward ray
	// from the queries API, or the default ray when there is no view.
	bool InputKey(FEditorViewportClient* ViewportClient, FViewport* Viewport, FKey Key, EInputEvent Event);
	bool MouseEnter(FEditorViewportClient* ViewportClient, FViewport* Viewport, int32 X, int32 Y);
	bool MouseLeave(FEditorViewportClient* ViewportClient, FViewport* Viewport);
	bool MouseMove(FEditorViewportClient* ViewportClient, FViewport* Viewport, int32 X, int32 Y);
	bool CapturedMouseMove(FEditorViewportClient* ViewportClient, FViewport* Viewport, int32 X, int32 Y);
	bool StartTracking(FEditorViewportClient* ViewportClient, FViewport* Viewport);
	bool EndTracking(FEditorViewportClient* ViewportClient, FViewport* Viewport);

	// Ticks the active tool.
	void Tick(FEditorViewportClient* ViewportClient, float DeltaTime);
	void Render(const FSceneView* View, FViewport* Viewport, FPrimitiveDrawInterface* PDI);
	void DrawHUD(FEditorViewportClient* ViewportClient, FViewport* Viewport, const FSceneView* View, FCanvas* Canvas);

	// The world ray through the pixel (X, Y) of the viewport: GetViewportRay's when bound and a client is given.
	FRay GetRayFromMousePos(FEditorViewportClient* ViewportClient, FViewport* Viewport, int32 MouseX, int32 MouseY) const;

	// Bound by the editor, which owns the viewport clients and their scene views.
	FOnGetViewportRay GetViewportRay;

	// Tool messages of the levels UserMessage and UserNotification, and of UserWarning and UserError.
	FOnToolNotificationMessage OnToolNotificationMessage;
	FOnToolWarningMessage OnToolWarningMessage;

private:
	// The state of an event at (X, Y) with the current modifier keys.
	FInputDeviceState MakeMouseState(FEditorViewportClient* ViewportClient, FViewport* Viewport, int32 X, int32 Y) const;
	void UpdateModifierKey(const FKey& Key, EInputEvent Event);
	// Whether the viewport is the hovered one, the focused one, both or neither.
	EViewInteractionState GetViewInteractionState(const FViewport* Viewport) const;

	FEditorModeTools* EditorModeManager = nullptr;
	// The viewport the pointer last entered or moved over (null after it left), and the one that last took key or
	// button input: a tool asks which of them the view it draws belongs to. Compared, never dereferenced.
	const FViewport* HoveredViewport = nullptr;
	const FViewport* FocusedViewport = nullptr;

	// The last mouse position, and which mouse buttons are held (a drag sends the held button's state).
	int32 MouseX = 0;
	int32 MouseY = 0;
	FVector2D LastMousePosition = FVector2D(0.0, 0.0);
	bool bLeftDown = false;
	bool bMiddleDown = false;
	bool bRightDown = false;
	bool bShiftDown = false;
	bool bAltDown = false;
	bool bCtrlDown = false;
	bool bCmdDown = false;
};

// The context a mode manager owns, for the editor scope.
UCLASS(Transient)
class EDITORINTERACTIVETOOLSFRAMEWORK_API UModeManagerInteractiveToolsContext : public UEditorInteractiveToolsContext
{
	GENERATED_BODY()
};

// The context an active mode owns, for the mode's tools.
UCLASS(Transient)
class EDITORINTERACTIVETOOLSFRAMEWORK_API UEdModeInteractiveToolsContext : public UEditorInteractiveToolsContext
{
	GENERATED_BODY()
};
