/*
 * Keeps the registered tool builders and runs at most one active tool, held in the left slot.
 * Starting a tool takes two steps: SelectActiveToolType picks a builder, then ActivateTool ends
 * the old tool, reads the selection, builds the new tool, sets it up and connects it to the input
 * router. DeactivateTool undoes this, and Shutdown and UnregisterToolType also go through it.
 * Undo, message and redraw calls pass to the transactions interface and are dropped when there is
 * none.
 */
#include "InteractiveToolManager.h"

#include "InputRouter.h"

void UInteractiveToolManager::Initialize(IToolsContextQueriesAPI* InQueriesAPI,
										 IToolsContextTransactionsAPI* InTransactionsAPI, UInputRouter* InInputRouter)
{
	// ActivateTool tests only QueriesAPI before using InputRouter, relying on the two being set
	// and cleared together.
	check(InQueriesAPI && InTransactionsAPI && InInputRouter);
	QueriesAPI = InQueriesAPI;
	TransactionsAPI = InTransactionsAPI;
	InputRouter = InInputRouter;
}

void UInteractiveToolManager::Shutdown()
{
	// Must come first, since ending the tool needs the router and the transactions interface
	// cleared below.
	DeactivateTool(EToolSide::Left, EToolShutdownType::Cancel);
	ToolBuilders.Reset();
	ActiveLeftBuilder = nullptr;
	ActiveLeftBuilderName.Reset();
	QueriesAPI = nullptr;
	TransactionsAPI = nullptr;
	InputRouter = nullptr;
}

bool UInteractiveToolManager::RegisterToolType(const FString& Identifier, UInteractiveToolBuilder* Builder)
{
	check(Builder);
	// The first builder under a name stays; to replace it, unregister the name first.
	if (ToolBuilders.Contains(Identifier))
		return false;
	ToolBuilders.Add(Identifier, Builder);
	return true;
}

void UInteractiveToolManager::UnregisterToolType(const FString& Identifier)
{
	if (ActiveLeftTool && ActiveLeftToolName == Identifier)
		DeactivateTool(EToolSide::Left, EToolShutdownType::Cancel);
	// Checked apart from the running tool, because another type may have been selected after that
	// tool started.
	if (ActiveLeftBuilderName == Identifier)
	{
		ActiveLeftBuilder = nullptr;
		ActiveLeftBuilderName.Reset();
	}
	ToolBuilders.Remove(Identifier);
}

// Only records the choice; a running tool goes on until ActivateTool. An unknown name leaves the
// earlier choice in place.
bool UInteractiveToolManager::SelectActiveToolType(EToolSide /*Side*/, const FString& Identifier)
{
	const TObjectPtr<UInteractiveToolBuilder>* Found = ToolBuilders.Find(Identifier);
	if (!Found || !*Found)
		return false;
	ActiveLeftBuilder = *Found;
	ActiveLeftBuilderName = Identifier;
	return true;
}

bool UInteractiveToolManager::CanActivateTool(EToolSide /*Side*/, const FString& Identifier)
{
	const TObjectPtr<UInteractiveToolBuilder>* Found = ToolBuilders.Find(Identifier);
	if (!Found || !*Found || !QueriesAPI)
		return false;
	FToolBuilderState State;
	QueriesAPI->GetCurrentSelectionState(State);
	State.ToolManager = this;
	return (*Found)->CanBuildTool(State);
}

bool UInteractiveToolManager::ActivateTool(EToolSide Side)
{
	if (!ActiveLeftBuilder || !QueriesAPI)
		return false;
	// A tool that offers no accept step, or whose CanAccept is false, is cancelled. This happens
	// before the new builder is asked, so a refusal below leaves no tool active.
	if (ActiveLeftTool)
		DeactivateTool(Side, CanAcceptActiveTool(Side) ? EToolShutdownType::Accept : EToolShutdownType::Cancel);

	// The selection is read after the old tool ended: its Shutdown may have changed it.
	FToolBuilderState State;
	QueriesAPI->GetCurrentSelectionState(State);
	State.ToolManager = this;
	if (!ActiveLeftBuilder->CanBuildTool(State))
		return false;
	UInteractiveTool* NewTool = ActiveLeftBuilder->BuildTool(State);
	if (!NewTool)
		return false;

	// The slot is filled before Setup, so code called from Setup can already find the tool through
	// GetActiveTool.
	ActiveLeftTool = NewTool;
	ActiveLeftToolName = ActiveLeftBuilderName;
	NewTool->Setup();
	// Comes after Setup because the router copies the tool's behaviours now; those added in Setup
	// would otherwise get no input.
	InputRouter->RegisterSource(NewTool);
	PostInvalidation();
	OnToolStarted.Broadcast(this, NewTool);
	return true;
}

void UInteractiveToolManager::DeactivateTool(EToolSide /*Side*/, EToolShutdownType ShutdownType)
{
	if (!ActiveLeftTool)
		return;
	UInteractiveTool* Ending = ActiveLeftTool;
	// An open drag of the tool ends before the tool does, so it never sees input after Shutdown.
	if (InputRouter)
		InputRouter->ForceTerminateSource(Ending);
	// The tool is still in the active slot during its Shutdown. The slot is emptied before
	// OnToolEnded, so listeners there get the ended tool as an argument while GetActiveTool
	// returns null.
	Ending->Shutdown(ShutdownType);
	if (InputRouter)
		InputRouter->DeregisterSource(Ending);
	ActiveLeftTool = nullptr;
	ActiveLeftToolName.Reset();
	PostInvalidation();
	OnToolEnded.Broadcast(this, Ending);
}

UInteractiveTool* UInteractiveToolManager::GetActiveTool(EToolSide Side) const
{
	return Side == EToolSide::Left ? ActiveLeftTool.Get() : nullptr;
}

UInteractiveToolBuilder* UInteractiveToolManager::GetActiveToolBuilder(EToolSide Side) const
{
	return Side == EToolSide::Left ? ActiveLeftBuilder.Get() : nullptr;
}

FString UInteractiveToolManager::GetActiveToolName(EToolSide Side) const
{
	return HasActiveTool(Side) ? ActiveLeftToolName : FString();
}

bool UInteractiveToolManager::ActiveToolHasAccept(EToolSide Side) const
{
	const UInteractiveTool* Tool = GetActiveTool(Side);
	return Tool && Tool->HasAccept();
}

// Stricter than ActiveToolHasAccept: the tool must offer an accept step and also be ready for it
// now.
bool UInteractiveToolManager::CanAcceptActiveTool(EToolSide Side) const
{
	const UInteractiveTool* Tool = GetActiveTool(Side);
	return Tool && Tool->HasAccept() && Tool->CanAccept();
}

bool UInteractiveToolManager::CanCancelActiveTool(EToolSide Side) const
{
	const UInteractiveTool* Tool = GetActiveTool(Side);
	return Tool && Tool->HasCancel();
}

void UInteractiveToolManager::Tick(float DeltaTime)
{
	if (ActiveLeftTool)
		ActiveLeftTool->Tick(DeltaTime);
}

void UInteractiveToolManager::Render(IToolsContextRenderAPI* RenderAPI)
{
	if (ActiveLeftTool)
		ActiveLeftTool->Render(RenderAPI);
}

void UInteractiveToolManager::DrawHUD(FCanvas* Canvas, IToolsContextRenderAPI* RenderAPI)
{
	if (ActiveLeftTool)
		ActiveLeftTool->DrawHUD(Canvas, RenderAPI);
}

void UInteractiveToolManager::DisplayMessage(const FText& Message, EToolMessageLevel Level)
{
	if (TransactionsAPI)
		TransactionsAPI->DisplayMessage(Message, Level);
}

void UInteractiveToolManager::PostInvalidation()
{
	if (TransactionsAPI)
		TransactionsAPI->PostInvalidation();
}

void UInteractiveToolManager::BeginUndoTransaction(const FText& Description)
{
	if (TransactionsAPI)
		TransactionsAPI->BeginUndoTransaction(Description);
}

void UInteractiveToolManager::EndUndoTransaction()
{
	if (TransactionsAPI)
		TransactionsAPI->EndUndoTransaction();
}

// Takes ownership of Change, which must not be null; without a transactions interface it is
// destroyed on return.
void UInteractiveToolManager::EmitObjectChange(UObject* TargetObject, TUniquePtr<FToolCommandChange> Change,
											   const FText& Description)
{
	check(Change);
	if (TransactionsAPI)
		TransactionsAPI->AppendChange(TargetObject, MoveTemp(Change), Description);
}
