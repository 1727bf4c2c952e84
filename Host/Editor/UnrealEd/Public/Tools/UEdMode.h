// UEdMode: an editor mode. The mode manager creates the mode object when the user activates the mode, calls Enter,
// hands it the viewport input while it is active, and calls Exit when it is deactivated; the object is then dropped.
//
// Enter gives the mode its own tools context and, when it uses toolkits, its toolkit (CreateToolkit, then the
// toolkit's Init). RegisterTool makes a tool command of the mode's command list start a tool type of that context.
// Subclasses fill Info in their constructor: the registry reads it from the class default object.
#pragma once

#include "CoreMinimal.h"
#include "EdModeInteractiveToolsContext.h"
#include "EditorModeRegistry.h"
#include "Engine/EngineBaseTypes.h"
#include "Framework/Commands/UICommandInfo.h"
#include "Framework/Commands/UICommandList.h"
#include "InputCoreTypes.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "UEdMode.generated.h"

class FCanvas;
class FEdModeToolsContextAPIs;
class FEditorModeTools;
class FEditorViewportClient;
class FModeToolkit;
class FPrimitiveDrawInterface;
class FSceneView;
class FViewport;
class UInteractiveTool;
class UInteractiveToolBuilder;
class UInteractiveToolManager;

UCLASS(Abstract)
class UNREALED_API UEdMode : public UObject
{
	GENERATED_BODY()

public:
	UEdMode();
	~UEdMode() override;

	// Called once after the mode manager created the mode, before Enter.
	virtual void Initialize() {}

	virtual void Enter();
	virtual void Exit();

	// The tool commands of the mode by palette name, for the toolkit's palettes.
	virtual TMap<FName, TArray<TSharedPtr<FUICommandInfo>>> GetModeCommands() const
	{
		return TMap<FName, TArray<TSharedPtr<FUICommandInfo>>>();
	}
	// Sets Toolkit; the base makes a plain FModeToolkit. Called by Enter when UsesToolkits.
	virtual void CreateToolkit();
	virtual bool UsesToolkits() const { return true; }
	// Null outside Enter..Exit or when the mode uses no toolkit.
	TWeakPtr<FModeToolkit> GetToolkit() { return Toolkit; }

	// Whether this mode may stay active while the mode OtherModeID is activated.
	virtual bool IsCompatibleWith(FEditorModeID OtherModeID) const
	{
		(void)OtherModeID;
		return false;
	}

	const FEditorModeInfo& GetModeInfo() const { return Info; }
	FEditorModeID GetID() const { return Info.ID; }

	// The mode manager that activated the mode; null before.
	FEditorModeTools* GetModeManager() const { return Owner; }
	void SetModeManager(FEditorModeTools* InModeManager) { Owner = InModeManager; }

	// The mode's tools context (Default, EdMode) or the mode manager's (Editor); null outside Enter..Exit.
	UEditorInteractiveToolsContext* GetInteractiveToolsContext(EToolsContextScope ToolScope = EToolsContextScope::EdMode) const;
	UInteractiveToolManager* GetToolManager(EToolsContextScope ToolScope = EToolsContextScope::EdMode) const;

	// Registers Builder (not null) as the tool type ToolIdentifier in the scope's context and maps UICommand (not
	// null) in the mode's tool command list: executing it starts the tool, it can execute when the tool can start,
	// and it is checked while the tool runs. Exit unregisters every tool registered here.
	void RegisterTool(TSharedPtr<FUICommandInfo> UICommand, FString ToolIdentifier, UInteractiveToolBuilder* Builder,
					  EToolsContextScope ToolScope = EToolsContextScope::Default);

	// The commands of RegisterTool; the mode appends them to its toolkit's list.
	TSharedRef<FUICommandList> GetToolCommandList() const { return ToolCommandList; }

	// After a tool of the mode's context started, and after it ended.
	virtual void OnToolStarted(UInteractiveToolManager* Manager, UInteractiveTool* Tool) { (void)Manager, (void)Tool; }
	virtual void OnToolEnded(UInteractiveToolManager* Manager, UInteractiveTool* Tool) { (void)Manager, (void)Tool; }

	// Viewport input, from the mode manager; the base passes it to the mode's tools context. True when handled.
	virtual bool InputKey(FEditorViewportClient* ViewportClient, FViewport* Viewport, FKey Key, EInputEvent Event);
	virtual bool InputAxis(FEditorViewportClient* ViewportClient, FViewport* Viewport, int32 ControllerId, FKey Key,
						   float Delta, float DeltaTime);
	virtual bool MouseEnter(FEditorViewportClient* ViewportClient, FViewport* Viewport, int32 X, int32 Y);
	virtual bool MouseLeave(FEditorViewportClient* ViewportClient, FViewport* Viewport);
	virtual bool MouseMove(FEditorViewportClient* ViewportClient, FViewport* Viewport, int32 X, int32 Y);
	virtual bool CapturedMouseMove(FEditorViewportClient* ViewportClient, FViewport* Viewport, int32 X, int32 Y);
	virtual bool StartTracking(FEditorViewportClient* ViewportClient, FViewport* Viewport);
	virtual bool EndTracking(FEditorViewportClient* ViewportClient, FViewport* Viewport);
	virtual bool ReceivedFocus(FEditorViewportClient* ViewportClient, FViewport* Viewport);
	virtual bool LostFocus(FEditorViewportClient* ViewportClient, FViewport* Viewport);

	virtual void Tick(FEditorViewportClient* ViewportClient, float DeltaTime);
	virtual void Render(const FSceneView* View, FViewport* Viewport, FPrimitiveDrawInterface* PDI);
	virtual void DrawHUD(FEditorViewportClient* ViewportClient, FViewport* Viewport, const FSceneView* View, FCanvas* Canvas);

protected:
	FEditorModeInfo Info;
	TSharedPtr<FModeToolkit> Toolkit;
	TSharedRef<FUICommandList> ToolCommandList;
	FEditorModeTools* Owner = nullptr;

	UPROPERTY()
	TObjectPtr<UEdModeInteractiveToolsContext> ToolsContext;

private:
	struct FRegisteredTool
	{
		TSharedPtr<FUICommandInfo> Command;
		FString Identifier;
		EToolsContextScope Scope = EToolsContextScope::Default;
	};
	TArray<FRegisteredTool> RegisteredTools;
	// The queries and transactions of ToolsContext.
	TUniquePtr<FEdModeToolsContextAPIs> ContextAPIs;
};
