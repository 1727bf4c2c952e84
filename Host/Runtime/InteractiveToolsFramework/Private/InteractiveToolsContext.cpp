/*
 * Creates the input router and the tool manager as a pair and gives a host one place to start, end
 * and query tools. Calls are forwarded to the manager; before Initialize and after Shutdown the
 * queries answer false or an empty name, and the calls that end a tool do nothing.
 */
#include "InteractiveToolsContext.h"

#include "UObject/UObjectGlobals.h"

void UInteractiveToolsContext::Initialize(IToolsContextQueriesAPI* QueriesAPI, IToolsContextTransactionsAPI* TransactionsAPI)
{
	// The router is made first because the manager's Initialize requires it.
	InputRouter = NewObject<UInputRouter>(this);
	InputRouter->Initialize(TransactionsAPI);
	ToolManager = NewObject<UInteractiveToolManager>(this);
	ToolManager->Initialize(QueriesAPI, TransactionsAPI, InputRouter);
}

void UInteractiveToolsContext::Shutdown()
{
	// The manager goes first, since cancelling its tool still uses the router. The null tests let
	// Shutdown be called twice or without Initialize.
	if (ToolManager)
		ToolManager->Shutdown();
	if (InputRouter)
		InputRouter->Shutdown();
	ToolManager = nullptr;
	InputRouter = nullptr;
}

bool UInteractiveToolsContext::CanStartTool(EToolSide Side, const FString& ToolTypeIdentifier) const
{
	return ToolManager && ToolManager->CanActivateTool(Side, ToolTypeIdentifier);
}

bool UInteractiveToolsContext::StartTool(EToolSide Side, const FString& ToolTypeIdentifier)
{
	// Stops at the first failure. An unknown identifier leaves the running tool alone, but a known
	// type whose builder then refuses has already ended it.
	return ToolManager && ToolManager->SelectActiveToolType(Side, ToolTypeIdentifier) && ToolManager->ActivateTool(Side);
}

void UInteractiveToolsContext::EndTool(EToolSide Side, EToolShutdownType ShutdownType)
{
	DeactivateActiveTool(Side, ShutdownType);
}

void UInteractiveToolsContext::DeactivateActiveTool(EToolSide Side, EToolShutdownType ShutdownType)
{
	if (ToolManager)
		ToolManager->DeactivateTool(Side, ShutdownType);
}

void UInteractiveToolsContext::DeactivateAllActiveTools(EToolShutdownType ShutdownType)
{
	DeactivateActiveTool(EToolSide::Left, ShutdownType);
	DeactivateActiveTool(EToolSide::Right, ShutdownType);
}

bool UInteractiveToolsContext::HasActiveTool(EToolSide Side) const
{
	return ToolManager && ToolManager->HasActiveTool(Side);
}

FString UInteractiveToolsContext::GetActiveToolName(EToolSide Side) const
{
	return ToolManager ? ToolManager->GetActiveToolName(Side) : FString();
}

bool UInteractiveToolsContext::IsToolActive(EToolSide Side, const FString& ToolTypeIdentifier) const
{
	// Without the first test, the empty name returned when no tool runs could match an empty
	// identifier.
	return HasActiveTool(Side) && GetActiveToolName(Side) == ToolTypeIdentifier;
}

bool UInteractiveToolsContext::ActiveToolHasAccept(EToolSide Side) const
{
	return ToolManager && ToolManager->ActiveToolHasAccept(Side);
}

bool UInteractiveToolsContext::CanAcceptActiveTool(EToolSide Side) const
{
	return ToolManager && ToolManager->CanAcceptActiveTool(Side);
}

bool UInteractiveToolsContext::CanCancelActiveTool(EToolSide Side) const
{
	return ToolManager && ToolManager->CanCancelActiveTool(Side);
}

// Completing is for tools without an accept step; a tool that has one does not qualify, even while
// its CanAccept is false.
bool UInteractiveToolsContext::CanCompleteActiveTool(EToolSide Side) const
{
	return HasActiveTool(Side) && !ActiveToolHasAccept(Side);
}
