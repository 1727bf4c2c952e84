// UInteractiveToolsContext: a tool manager with its input router, set up with the application's queries and
// transactions APIs. Applications derive from it to feed it their input (UEditorInteractiveToolsContext).
#pragma once

#include "CoreMinimal.h"
#include "InputRouter.h"
#include "InteractiveToolManager.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "InteractiveToolsContext.generated.h"

UCLASS(Transient)
class INTERACTIVETOOLSFRAMEWORK_API UInteractiveToolsContext : public UObject
{
	GENERATED_BODY()

public:
	// The APIs must outlive the context (until Shutdown).
	virtual void Initialize(IToolsContextQueriesAPI* QueriesAPI, IToolsContextTransactionsAPI* TransactionsAPI);
	// Cancels the active tool and releases the manager and the router.
	virtual void Shutdown();

	UPROPERTY()
	TObjectPtr<UInputRouter> InputRouter;

	UPROPERTY()
	TObjectPtr<UInteractiveToolManager> ToolManager;

	bool CanStartTool(EToolSide Side, const FString& ToolTypeIdentifier) const;
	// Selects the type and activates a tool of it; false when the tool could not start.
	bool StartTool(EToolSide Side, const FString& ToolTypeIdentifier);
	// Ends the active tool of Side with ShutdownType.
	void EndTool(EToolSide Side, EToolShutdownType ShutdownType);
	void DeactivateActiveTool(EToolSide Side, EToolShutdownType ShutdownType);
	void DeactivateAllActiveTools(EToolShutdownType ShutdownType);

	bool HasActiveTool(EToolSide Side) const;
	FString GetActiveToolName(EToolSide Side) const;
	bool IsToolActive(EToolSide Side, const FString& ToolTypeIdentifier) const;
	bool ActiveToolHasAccept(EToolSide Side) const;
	bool CanAcceptActiveTool(EToolSide Side) const;
	bool CanCancelActiveTool(EToolSide Side) const;
	// A tool without an accept step can always be completed.
	bool CanCompleteActiveTool(EToolSide Side) const;
};
