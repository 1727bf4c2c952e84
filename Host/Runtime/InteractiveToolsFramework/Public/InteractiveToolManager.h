// UInteractiveToolManager: the registry of a tools context's tool types and the owner of the active tool.
//
// A tool type is an identifier with a builder. Starting a tool is two steps: SelectActiveToolType picks the type,
// ActivateTool builds the tool for the current selection, calls its Setup and routes its input behaviours. At most
// one tool is active; starting another first ends the active one (Accept when it can accept, else Cancel).
// Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Delegates/DelegateCombinations.h"
#include "InteractiveTool.h"
#include "InteractiveToolBuilder.h"
#include "InteractiveToolChange.h"
#include "ToolContextInterfaces.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "InteractiveToolManager.generated.h"

class UInputRouter;

// The side a tool runs on. Mouse input drives the left side.
enum class EToolSide : uint8
{
	Left = 1,
	Mouse = 1,
	Right = 2,
};

DECLARE_MULTICAST_DELEGATE_TwoParams(FToolManagerToolStartedSignature, UInteractiveToolManager*, UInteractiveTool*);
DECLARE_MULTICAST_DELEGATE_TwoParams(FToolManagerToolEndedSignature, UInteractiveToolManager*, UInteractiveTool*);

UCLASS(Transient)
class INTERACTIVETOOLSFRAMEWORK_API UInteractiveToolManager : public UObject
{
	GENERATED_BODY()

public:
	// The APIs must outlive the manager (until Shutdown); InputRouter routes the active tool's behaviours.
	void Initialize(IToolsContextQueriesAPI* QueriesAPI, IToolsContextTransactionsAPI* TransactionsAPI,
					UInputRouter* InputRouter);
	// Cancels the active tool and forgets the tool types.
	void Shutdown();
	bool IsInitialized() const { return QueriesAPI != nullptr; }

	// Registers Builder (not null) under Identifier; an identifier already in use keeps its builder (and false).
	bool RegisterToolType(const FString& Identifier, UInteractiveToolBuilder* Builder);
	// Ends the active tool first when it is of this type.
	void UnregisterToolType(const FString& Identifier);
	bool IsToolTypeRegistered(const FString& Identifier) const { return ToolBuilders.Contains(Identifier); }

	// Picks the type the next ActivateTool builds; false (and nothing picked) for an unknown identifier.
	bool SelectActiveToolType(EToolSide Side, const FString& Identifier);
	// Whether a tool of the type could be built for the current selection now.
	bool CanActivateTool(EToolSide Side, const FString& Identifier);
	// Builds and starts a tool of the selected type; false when no type is selected or the builder refuses.
	bool ActivateTool(EToolSide Side);
	// Ends the active tool of Side with ShutdownType; nothing when there is none.
	void DeactivateTool(EToolSide Side, EToolShutdownType ShutdownType);

	bool HasActiveTool(EToolSide Side) const { return GetActiveTool(Side) != nullptr; }
	bool HasAnyActiveTool() const { return ActiveLeftTool != nullptr; }
	UInteractiveTool* GetActiveTool(EToolSide Side) const;
	UInteractiveToolBuilder* GetActiveToolBuilder(EToolSide Side) const;
	// The identifier of the active tool's type; empty when no tool is active.
	FString GetActiveToolName(EToolSide Side) const;

	bool ActiveToolHasAccept(EToolSide Side) const;
	// The active tool has an accept step and can accept now.
	bool CanAcceptActiveTool(EToolSide Side) const;
	bool CanCancelActiveTool(EToolSide Side) const;

	void Tick(float DeltaTime);
	void Render(IToolsContextRenderAPI* RenderAPI);
	void DrawHUD(FCanvas* Canvas, IToolsContextRenderAPI* RenderAPI);

	IToolsContextQueriesAPI* GetContextQueriesAPI() const { return QueriesAPI; }
	IToolsContextTransactionsAPI* GetContextTransactionsAPI() const { return TransactionsAPI; }

	// Services for tools; each does nothing before Initialize.
	void DisplayMessage(const FText& Message, EToolMessageLevel Level);
	void PostInvalidation();
	void BeginUndoTransaction(const FText& Description);
	void EndUndoTransaction();
	// Records Change (not null) for TargetObject in the undo history.
	void EmitObjectChange(UObject* TargetObject, TUniquePtr<FToolCommandChange> Change, const FText& Description);

	// (manager, tool) after the tool's Setup, and after its Shutdown.
	FToolManagerToolStartedSignature OnToolStarted;
	FToolManagerToolEndedSignature OnToolEnded;

private:
	IToolsContextQueriesAPI* QueriesAPI = nullptr;
	IToolsContextTransactionsAPI* TransactionsAPI = nullptr;

	UPROPERTY()
	TObjectPtr<UInputRouter> InputRouter;

	UPROPERTY()
	TMap<FString, TObjectPtr<UInteractiveToolBuilder>> ToolBuilders;

	UPROPERTY()
	TObjectPtr<UInteractiveTool> ActiveLeftTool;

	UPROPERTY()
	TObjectPtr<UInteractiveToolBuilder> ActiveLeftBuilder;

	FString ActiveLeftBuilderName;
	FString ActiveLeftToolName;
};
