/*
 * Runs an editor mode from Enter to Exit and ties its tools, commands and toolkit together. Enter
 * builds the API object, the tools context on top of it and then the toolkit; Exit ends the active
 * tools and takes the rest down in the opposite order. Tools are registered in between, with the
 * mode's own context or with the owner's editor-wide one. Keys, mouse events, ticks and drawing
 * are forwarded to the mode's own context and have no effect without one.
 */
#include "Tools/UEdMode.h"

#include "EditorModeManager.h"
#include "InteractiveToolManager.h"
#include "Toolkits/BaseToolkit.h"
#include "Tools/EdModeToolsContextAPIs.h"
#include "UObject/UObjectGlobals.h"

UEdMode::UEdMode() : ToolCommandList(MakeShared<FUICommandList>()) {}

UEdMode::~UEdMode() = default;

void UEdMode::Enter()
{
	check(Owner);
	// Made before the context, which is given raw pointers to this object.
	ContextAPIs = MakeUnique<FEdModeToolsContextAPIs>(*Owner);
	ToolsContext = NewObject<UEdModeInteractiveToolsContext>(this);
	// Done before initialisation, so messages and viewport rays are connected by the time the
	// context starts up.
	ContextAPIs->SetContext(ToolsContext);
	// One object is passed twice because it implements both the queries and the transactions
	// interface.
	ToolsContext->InitializeContextWithEditorModeManager(Owner, ContextAPIs.Get(), ContextAPIs.Get());
	ToolsContext->ToolManager->OnToolStarted.AddUObject(this, &UEdMode::OnToolStarted);
	ToolsContext->ToolManager->OnToolEnded.AddUObject(this, &UEdMode::OnToolEnded);

	if (UsesToolkits())
	{
		// Comes last because the toolkit's Init reads the context and its tool manager in order to
		// subscribe.
		CreateToolkit();
		if (Toolkit)
			Toolkit->Init(Owner->GetToolkitHost(), this);
	}
}

void UEdMode::Exit()
{
	// The active tool ends first (Cancel), so neither the toolkit nor the commands outlive it.
	if (ToolsContext)
		ToolsContext->DeactivateAllActiveTools(EToolShutdownType::Cancel);
	// Editor-scope tools live in the owner's context, which is not shut down here, so they have to
	// be removed one by one.
	for (const FRegisteredTool& Tool : RegisteredTools)
	{
		ToolCommandList->UnmapAction(Tool.Command);
		// The manager may be missing, but the command is unmapped in any case.
		if (UInteractiveToolManager* Manager = GetToolManager(Tool.Scope))
			Manager->UnregisterToolType(Tool.Identifier);
	}
	RegisteredTools.Reset();

	if (Toolkit)
	{
		// Runs while ToolsContext is still set, since the toolkit reaches the message events
		// through this mode.
		Toolkit->ShutdownUI();
		Toolkit.Reset();
	}
	if (ToolsContext)
	{
		ToolsContext->ToolManager->OnToolStarted.RemoveAll(this);
		ToolsContext->ToolManager->OnToolEnded.RemoveAll(this);
		// The mode's handlers are off by now, so tool events raised during shutdown do not come
		// back to it.
		ToolsContext->ShutdownContext();
		ToolsContext = nullptr;
	}
	// Released only after the context that used these APIs has shut down.
	ContextAPIs.Reset();
}

void UEdMode::CreateToolkit()
{
	// A toolkit that already exists is kept.
	if (!Toolkit)
		Toolkit = MakeShared<FModeToolkit>();
}

UEditorInteractiveToolsContext* UEdMode::GetInteractiveToolsContext(EToolsContextScope ToolScope) const
{
	// Editor scope needs an owner; other values give the mode's own context, which is null after
	// Exit.
	if (ToolScope == EToolsContextScope::Editor)
		return Owner ? Owner->GetInteractiveToolsContext() : nullptr;
	return ToolsContext;
}

UInteractiveToolManager* UEdMode::GetToolManager(EToolsContextScope ToolScope) const
{
	UEditorInteractiveToolsContext* Context = GetInteractiveToolsContext(ToolScope);
	return Context ? Context->ToolManager.Get() : nullptr;
}

void UEdMode::RegisterTool(TSharedPtr<FUICommandInfo> UICommand, FString ToolIdentifier, UInteractiveToolBuilder* Builder,
						   EToolsContextScope ToolScope)
{
	check(UICommand && Builder);
	UEditorInteractiveToolsContext* Context = GetInteractiveToolsContext(ToolScope);
	checkf(Context, "RegisterTool is called between Enter and Exit");
	// When the manager refuses the identifier, nothing is mapped or recorded, so Exit does not
	// unregister a tool this call did not add.
	if (!Context->ToolManager->RegisterToolType(ToolIdentifier, Builder))
		return;
	// The command looks the context up each time: a weak reference, so a command run after Exit does nothing.
	TWeakObjectPtr<UEditorInteractiveToolsContext> WeakContext(Context);
	ToolCommandList->MapAction(
		UICommand,
		FExecuteAction::CreateLambda(
			[WeakContext, ToolIdentifier]
			{
				if (UEditorInteractiveToolsContext* Live = WeakContext.Get())
					Live->StartTool(ToolIdentifier);
			}),
		FCanExecuteAction::CreateLambda(
			[WeakContext, ToolIdentifier]
			{
				UEditorInteractiveToolsContext* Live = WeakContext.Get();
				return Live && Live->CanStartTool(ToolIdentifier);
			}),
		FIsActionChecked::CreateLambda(
			[WeakContext, ToolIdentifier]
			{
				UEditorInteractiveToolsContext* Live = WeakContext.Get();
				// The command shows as checked only while this very tool is the active one.
				return Live && Live->HasActiveTool() && Live->GetActiveToolName() == ToolIdentifier;
			}));
	// The scope is stored so that Exit asks the same context's manager to unregister the tool.
	RegisteredTools.Add(FRegisteredTool{UICommand, ToolIdentifier, ToolScope});
}

bool UEdMode::InputKey(FEditorViewportClient* ViewportClient, FViewport* Viewport, FKey Key, EInputEvent Event)
{
	return ToolsContext && ToolsContext->InputKey(ViewportClient, Viewport, Key, Event);
}

bool UEdMode::InputAxis(FEditorViewportClient* /*ViewportClient*/, FViewport* /*Viewport*/, int32 /*ControllerId*/,
						FKey /*Key*/, float /*Delta*/, float /*DeltaTime*/)
{
	// Tools get the wheel as the MouseScrollUp and MouseScrollDown keys, not as an axis.
	return false;
}

bool UEdMode::MouseEnter(FEditorViewportClient* ViewportClient, FViewport* Viewport, int32 X, int32 Y)
{
	return ToolsContext && ToolsContext->MouseEnter(ViewportClient, Viewport, X, Y);
}

bool UEdMode::MouseLeave(FEditorViewportClient* ViewportClient, FViewport* Viewport)
{
	return ToolsContext && ToolsContext->MouseLeave(ViewportClient, Viewport);
}

bool UEdMode::MouseMove(FEditorViewportClient* ViewportClient, FViewport* Viewport, int32 X, int32 Y)
{
	return ToolsContext && ToolsContext->MouseMove(ViewportClient, Viewport, X, Y);
}

bool UEdMode::CapturedMouseMove(FEditorViewportClient* ViewportClient, FViewport* Viewport, int32 X, int32 Y)
{
	return ToolsContext && ToolsContext->CapturedMouseMove(ViewportClient, Viewport, X, Y);
}

bool UEdMode::StartTracking(FEditorViewportClient* ViewportClient, FViewport* Viewport)
{
	return ToolsContext && ToolsContext->StartTracking(ViewportClient, Viewport);
}

bool UEdMode::EndTracking(FEditorViewportClient* ViewportClient, FViewport* Viewport)
{
	return ToolsContext && ToolsContext->EndTracking(ViewportClient, Viewport);
}

bool UEdMode::ReceivedFocus(FEditorViewportClient* /*ViewportClient*/, FViewport* /*Viewport*/)
{
	// Focus changes are not passed on to the tools context.
	return false;
}

bool UEdMode::LostFocus(FEditorViewportClient* /*ViewportClient*/, FViewport* /*Viewport*/)
{
	return false;
}

void UEdMode::Tick(FEditorViewportClient* ViewportClient, float DeltaTime)
{
	if (ToolsContext)
		ToolsContext->Tick(ViewportClient, DeltaTime);
}

void UEdMode::Render(const FSceneView* View, FViewport* Viewport, FPrimitiveDrawInterface* PDI)
{
	// World-space drawing goes through PDI; the canvas for flat overlays arrives in DrawHUD.
	if (ToolsContext)
		ToolsContext->Render(View, Viewport, PDI);
}

void UEdMode::DrawHUD(FEditorViewportClient* ViewportClient, FViewport* Viewport, const FSceneView* View, FCanvas* Canvas)
{
	if (ToolsContext)
		ToolsContext->DrawHUD(ViewportClient, Viewport, View, Canvas);
}
