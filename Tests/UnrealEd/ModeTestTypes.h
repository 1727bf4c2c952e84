// Editor modes for the mode manager tests: a mode that registers one tool whose builder needs a selected
// component, the tool (left-button drags, right-button clicks, a property set) and two more modes, one declared
// compatible with the first.
#pragma once

#include "BaseBehaviors/BehaviorTargetInterfaces.h"
#include "Components/ActorComponent.h"
#include "InteractiveTool.h"
#include "InteractiveToolBuilder.h"
#include "Tools/UEdMode.h"
#include "ModeTestTypes.generated.h"

UCLASS(Transient)
class UHostTestToolProperties : public UInteractiveToolPropertySet
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "Options")
	float Radius = 5.0f;
};

UCLASS(Transient)
class UHostTestTool : public UInteractiveTool, public IClickDragBehaviorTarget, public IClickBehaviorTarget
{
	GENERATED_BODY()

public:
	void Setup() override;
	void Shutdown(EToolShutdownType ShutdownType) override;
	bool HasAccept() const override { return true; }
	bool CanAccept() const override { return true; }

	void OnPropertyModified(UObject* PropertySet, FProperty* Property) override;
	void OnUpdateModifierState(int ModifierID, bool bIsOn) override;
	FInputRayHit CanBeginClickDragSequence(const FInputDeviceRay& PressPos) override;
	void OnClickPress(const FInputDeviceRay& PressPos) override;
	void OnClickDrag(const FInputDeviceRay& DragPos) override;
	void OnClickRelease(const FInputDeviceRay& ReleasePos) override;
	void OnTerminateDragSequence() override;
	FInputRayHit IsHitByClick(const FInputDeviceRay& ClickPos) override;
	void OnClicked(const FInputDeviceRay& ClickPos) override;

	UPROPERTY()
	TObjectPtr<UActorComponent> Target;

	UPROPERTY()
	TObjectPtr<UHostTestToolProperties> Properties;

	// Every call of every tool, in order ("Press 10,20", "Modifier 1 on", "Shutdown Accept", ...).
	static TArray<FString> Log;
	// The world ray of the last click.
	static FRay LastClickRay;
};

UCLASS(Transient)
class UHostTestToolBuilder : public UInteractiveToolBuilder
{
	GENERATED_BODY()

public:
	// Builds for the first selected component.
	bool CanBuildTool(const FToolBuilderState& SceneState) const override { return SceneState.SelectedComponents.Num() > 0; }
	UInteractiveTool* BuildTool(const FToolBuilderState& SceneState) const override;
};

UCLASS()
class UHostTestEdMode : public UEdMode
{
	GENERATED_BODY()

public:
	UHostTestEdMode();
	void Enter() override;
	TMap<FName, TArray<TSharedPtr<FUICommandInfo>>> GetModeCommands() const override;

	static const FEditorModeID ModeId;
	static const FString ToolId;
	// The command that starts the tool; made on first use.
	static TSharedPtr<FUICommandInfo> StartToolCommand();
};

UCLASS()
class UHostTestCompatibleMode : public UEdMode
{
	GENERATED_BODY()

public:
	UHostTestCompatibleMode();
	bool IsCompatibleWith(FEditorModeID OtherModeID) const override { return OtherModeID == UHostTestEdMode::ModeId; }
	bool UsesToolkits() const override { return false; }
};

UCLASS()
class UHostTestOtherMode : public UEdMode
{
	GENERATED_BODY()

public:
	UHostTestOtherMode();
};
