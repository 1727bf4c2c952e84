// FEdModeToolsContextAPIs: what a mode manager's tools context asks of the editor. The selection is GEditor's and
// its world; the mode tools know no camera, so there is no view state; messages go to the context's message events
// and the log; undo goes through GEditor's transaction buffer.
#pragma once

#include "CoreMinimal.h"
#include "ToolContextInterfaces.h"

class FEditorModeTools;
class UEditorInteractiveToolsContext;

class FEdModeToolsContextAPIs : public IToolsContextQueriesAPI, public IToolsContextTransactionsAPI
{
public:
	explicit FEdModeToolsContextAPIs(FEditorModeTools& InOwner) : Owner(InOwner) {}

	// The context whose message events DisplayMessage raises; may be null. Binds the context's viewport rays to the
	// viewport client's scene view (FSceneView::DeprojectFVector2D).
	void SetContext(UEditorInteractiveToolsContext* InContext);

	UWorld* GetCurrentEditingWorld() const override;
	void GetCurrentSelectionState(FToolBuilderState& StateOut) const override;
	bool GetCurrentViewState(FViewCameraState& StateOut) const override;

	void DisplayMessage(const FText& Message, EToolMessageLevel Level) override;
	void PostInvalidation() override;
	void BeginUndoTransaction(const FText& Description) override;
	void EndUndoTransaction() override;
	void AppendChange(UObject* TargetObject, TUniquePtr<FToolCommandChange> Change, const FText& Description) override;

private:
	FEditorModeTools& Owner;
	UEditorInteractiveToolsContext* Context = nullptr;
};
