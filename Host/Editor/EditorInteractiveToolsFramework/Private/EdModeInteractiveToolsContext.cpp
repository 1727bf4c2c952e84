/*
 * Turns viewport mouse and key events into FInputDeviceState values for the InputRouter, and
 * passes ticks and drawing on to the ToolManager. Button and modifier flags persist between
 * events, so a later move still reports what is held. A move is posted as hover by MouseMove while
 * nothing has the mouse capture, and as input by CapturedMouseMove while something has. The
 * context must be initialized before input can reach a tool; without a router the input methods
 * return false.
 */
#include "EdModeInteractiveToolsContext.h"
#include "UnrealClient.h"

void UEditorInteractiveToolsContext::InitializeContextWithEditorModeManager(FEditorModeTools* InEditorModeManager,
																			IToolsContextQueriesAPI* QueriesAPI,
																			IToolsContextTransactionsAPI* TransactionsAPI)
{
	check(InEditorModeManager && QueriesAPI && TransactionsAPI);
	EditorModeManager = InEditorModeManager;
	Initialize(QueriesAPI, TransactionsAPI);
}

// The mode manager pointer and the message listeners stay in place while Shutdown runs, and are
// dropped only afterwards.
void UEditorInteractiveToolsContext::ShutdownContext()
{
	Shutdown();
	EditorModeManager = nullptr;
	OnToolNotificationMessage.Clear();
	OnToolWarningMessage.Clear();
}

FRay UEditorInteractiveToolsContext::GetRayFromMousePos(FEditorViewportClient* ViewportClient, FViewport* Viewport,
														 int32 InMouseX, int32 InMouseY) const
{
	if (ViewportClient && GetViewportRay.IsBound())
		return GetViewportRay.Execute(ViewportClient, Viewport, InMouseX, InMouseY);
	FViewCameraState Camera;
	// This fallback ignores the pixel: for a given camera, every mouse position yields the same
	// forward ray.
	if (ToolManager && ToolManager->GetContextQueriesAPI() && ToolManager->GetContextQueriesAPI()->GetCurrentViewState(Camera))
		return FRay(Camera.Position, Camera.Forward(), true);
	return FRay();
}

// Reports each held button as down, with neither a press nor a release. InputKey then overwrites
// the one button that changed.
FInputDeviceState UEditorInteractiveToolsContext::MakeMouseState(FEditorViewportClient* ViewportClient, FViewport* Viewport,
																 int32 X, int32 Y) const
{
	FInputDeviceState Input;
	Input.InputDevice = EInputDevices::Mouse;
	Input.SetModifierKeyStates(bShiftDown, bAltDown, bCtrlDown, bCmdDown);
	Input.Mouse.Position2D = FVector2D(X, Y);
	// Measured from the last move, not the last click: from (100, 50) to (104, 47) gives (4, -3).
	Input.Mouse.Delta2D = Input.Mouse.Position2D - LastMousePosition;
	Input.Mouse.WorldRay = GetRayFromMousePos(ViewportClient, Viewport, X, Y);
	Input.Mouse.Left.SetStates(false, bLeftDown, false);
	Input.Mouse.Middle.SetStates(false, bMiddleDown, false);
	Input.Mouse.Right.SetStates(false, bRightDown, false);
	return Input;
}

void UEditorInteractiveToolsContext::UpdateModifierKey(const FKey& Key, EInputEvent Event)
{
	// Repeat counts as down, so a key held long enough to repeat keeps its flag. The left and
	// right keys share one flag, which follows the latest event of either.
	const bool bDown = Event == IE_Pressed || Event == IE_Repeat || Event == IE_DoubleClick;
	if (Key == EKeys::LeftShift || Key == EKeys::RightShift)
		bShiftDown = bDown;
	else if (Key == EKeys::LeftAlt || Key == EKeys::RightAlt)
		bAltDown = bDown;
	else if (Key == EKeys::LeftControl || Key == EKeys::RightControl)
		bCtrlDown = bDown;
	else if (Key == EKeys::LeftCommand || Key == EKeys::RightCommand)
		bCmdDown = bDown;
}

bool UEditorInteractiveToolsContext::InputKey(FEditorViewportClient* ViewportClient, FViewport* Viewport, FKey Key,
											  EInputEvent Event)
{
	if (!InputRouter || Event == IE_Axis)
		return false;
	// LastMousePosition is left alone here, so a click's delta is its distance from the last move.
	if (Viewport)
	{
		FocusedViewport = Viewport;
		MouseX = Viewport->GetMouseX();
		MouseY = Viewport->GetMouseY();
	}
	const bool bPressed = Event == IE_Pressed || Event == IE_DoubleClick;
	const bool bReleased = Event == IE_Released;

	if (Key == EKeys::MouseScrollUp || Key == EKeys::MouseScrollDown)
	{
		// Only the press is posted, so a wheel notch reported as press and release scrolls once.
		if (!bPressed)
			return false;
		FInputDeviceState Input = MakeMouseState(ViewportClient, Viewport, MouseX, MouseY);
		Input.Mouse.WheelDelta = Key == EKeys::MouseScrollUp ? 1.0f : -1.0f;
		return InputRouter->PostInputEvent(Input);
	}

	bool* HeldFlag = Key == EKeys::LeftMouseButton	 ? &bLeftDown
					 : Key == EKeys::MiddleMouseButton ? &bMiddleDown
					 : Key == EKeys::RightMouseButton	 ? &bRightDown
													   : nullptr;
	if (HeldFlag)
	{
		// A repeat of a held button is no new press.
		if (!bPressed && !bReleased)
			return false;
		// Read before posting, because the release may end the capture. A release that finishes a
		// drag then still counts as handled, even if the router returns false.
		const bool bHadCapture = InputRouter->HasActiveMouseCapture();
		*HeldFlag = bPressed;
		FInputDeviceState Input = MakeMouseState(ViewportClient, Viewport, MouseX, MouseY);
		FDeviceButtonState& Button = Key == EKeys::LeftMouseButton	  ? Input.Mouse.Left
									 : Key == EKeys::MiddleMouseButton ? Input.Mouse.Middle
																	   : Input.Mouse.Right;
		// A press gives pressed and down (true, true, false), a release only released (false,
		// false, true). The other two buttons keep their held state from MakeMouseState.
		Button.SetStates(bPressed, bPressed, bReleased);
		Button.bDoubleClicked = Event == IE_DoubleClick;
		const bool bHandled = InputRouter->PostInputEvent(Input);
		return bHandled || bHadCapture;
	}

	// Updated before the event is built, so pressing Shift posts a state that already has Shift
	// down.
	if (Key.IsModifierKey())
		UpdateModifierKey(Key, Event);
	FInputDeviceState Input;
	Input.InputDevice = EInputDevices::Keyboard;
	Input.SetModifierKeyStates(bShiftDown, bAltDown, bCtrlDown, bCmdDown);
	Input.Keyboard.ActiveKey = FDeviceButtonState(Key);
	// A repeat gives (false, true, false): still down, but not a new press.
	Input.Keyboard.ActiveKey.SetStates(bPressed, !bReleased, bReleased);
	return InputRouter->PostInputEvent(Input);
}

bool UEditorInteractiveToolsContext::MouseEnter(FEditorViewportClient* ViewportClient, FViewport* Viewport, int32 X, int32 Y)
{
	// Entering counts as a move, so the viewport becomes the hovered one and hover starts without
	// waiting for the next move.
	return MouseMove(ViewportClient, Viewport, X, Y);
}

bool UEditorInteractiveToolsContext::MouseLeave(FEditorViewportClient* /*ViewportClient*/, FViewport* Viewport)
{
	// Cleared only if it is still the hovered one: when B's enter arrives before A's leave, B
	// stays hovered.
	if (HoveredViewport == Viewport)
		HoveredViewport = nullptr;
	if (InputRouter)
		InputRouter->TerminateHover(EInputCaptureSide::Left);
	return false;
}

bool UEditorInteractiveToolsContext::MouseMove(FEditorViewportClient* ViewportClient, FViewport* Viewport, int32 X, int32 Y)
{
	// Built before LastMousePosition is overwritten below; the other way round the delta would be
	// zero.
	const FInputDeviceState Input = MakeMouseState(ViewportClient, Viewport, X, Y);
	if (Viewport)
		HoveredViewport = Viewport;
	MouseX = X;
	MouseY = Y;
	LastMousePosition = Input.Mouse.Position2D;
	if (InputRouter && !InputRouter->HasActiveMouseCapture())
		InputRouter->PostHoverInputEvent(Input);
	// Hovering never consumes the move: the viewport still sees it.
	return false;
}

bool UEditorInteractiveToolsContext::CapturedMouseMove(FEditorViewportClient* ViewportClient, FViewport* Viewport, int32 X,
													   int32 Y)
{
	const FInputDeviceState Input = MakeMouseState(ViewportClient, Viewport, X, Y);
	if (Viewport)
		HoveredViewport = Viewport;
	MouseX = X;
	MouseY = Y;
	LastMousePosition = Input.Mouse.Position2D;
	// The position is already stored at this point, so even an unposted move becomes the start of
	// the next delta.
	if (!InputRouter || !InputRouter->HasActiveMouseCapture())
		return false;
	InputRouter->PostInputEvent(Input);
	return true;
}

bool UEditorInteractiveToolsContext::StartTracking(FEditorViewportClient* /*ViewportClient*/, FViewport* /*Viewport*/)
{
	// Only reports the capture; a button press must have gone through InputKey beforehand for a
	// behaviour to hold it.
	return InputRouter && InputRouter->HasActiveMouseCapture();
}

bool UEditorInteractiveToolsContext::EndTracking(FEditorViewportClient* /*ViewportClient*/, FViewport* /*Viewport*/)
{
	// Changes nothing either: the capture is not released here, and the button's release reaches
	// the router through InputKey.
	return InputRouter && InputRouter->HasActiveMouseCapture();
}

void UEditorInteractiveToolsContext::Tick(FEditorViewportClient* /*ViewportClient*/, float DeltaTime)
{
	if (ToolManager)
		ToolManager->Tick(DeltaTime);
}

EViewInteractionState UEditorInteractiveToolsContext::GetViewInteractionState(const FViewport* Viewport) const
{
	EViewInteractionState State = EViewInteractionState::None;
	// Without this return, null would match the stored pointers while they are null and count as
	// both hovered and focused.
	if (!Viewport)
		return State;
	if (Viewport == HoveredViewport)
		State |= EViewInteractionState::Hovered;
	if (Viewport == FocusedViewport)
		State |= EViewInteractionState::Focused;
	return State;
}

namespace
{
// What a tool sees while one view draws.
class FEdModeRenderAPI : public IToolsContextRenderAPI
{
public:
	// Made on the stack for a single Render or DrawHUD call, with the view and PDI not owned, so a
	// tool must not keep a pointer to it.
	FEdModeRenderAPI(const FSceneView* InView, FPrimitiveDrawInterface* InPDI, const FViewCameraState& InCamera,
					 EViewInteractionState InInteraction)
		: View(InView), PDI(InPDI), Camera(InCamera), Interaction(InInteraction)
	{
	}
	FPrimitiveDrawInterface* GetPrimitiveDrawInterface() override { return PDI; }
	const FSceneView* GetSceneView() override { return View; }
	FViewCameraState GetCameraState() override { return Camera; }
	EViewInteractionState GetViewInteractionState() override { return Interaction; }

private:
	const FSceneView* View;
	FPrimitiveDrawInterface* PDI;
	FViewCameraState Camera;
	EViewInteractionState Interaction;
};
} // namespace

void UEditorInteractiveToolsContext::Render(const FSceneView* View, FViewport* Viewport, FPrimitiveDrawInterface* PDI)
{
	if (!ToolManager)
		return;
	FViewCameraState Camera;
	// Without a queries API the camera keeps its default values, and the tool is still drawn.
	if (IToolsContextQueriesAPI* Queries = ToolManager->GetContextQueriesAPI())
		Queries->GetCurrentViewState(Camera);
	FEdModeRenderAPI RenderAPI(View, PDI, Camera, GetViewInteractionState(Viewport));
	ToolManager->Render(&RenderAPI);
}

void UEditorInteractiveToolsContext::DrawHUD(FEditorViewportClient* /*ViewportClient*/, FViewport* Viewport,
											 const FSceneView* View, FCanvas* Canvas)
{
	if (!ToolManager)
		return;
	FViewCameraState Camera;
	if (IToolsContextQueriesAPI* Queries = ToolManager->GetContextQueriesAPI())
		Queries->GetCurrentViewState(Camera);
	// There is no PDI in this pass: GetPrimitiveDrawInterface returns null, and tools draw on the
	// canvas instead.
	FEdModeRenderAPI RenderAPI(View, nullptr, Camera, GetViewInteractionState(Viewport));
	ToolManager->DrawHUD(Canvas, &RenderAPI);
}
