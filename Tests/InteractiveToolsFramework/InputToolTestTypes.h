// A tool that answers every behaviour target interface and writes each call into a log, its builder, a second
// property set, and the queries and transactions APIs the tests hand to a tools context.
#pragma once

#include "BaseBehaviors/BehaviorTargetInterfaces.h"
#include "InteractiveTool.h"
#include "InteractiveToolBuilder.h"
#include "InteractiveToolChange.h"
#include "ToolContextInterfaces.h"
#include <ostream>
#include "InputToolTestTypes.generated.h"

UCLASS(Transient)
class UTestToolProperties : public UInteractiveToolPropertySet
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "Options")
	int32 Strength = 1;
};

UCLASS(Transient)
class UTestInputTool : public UInteractiveTool,
					   public IClickBehaviorTarget,
					   public IClickDragBehaviorTarget,
					   public IHoverBehaviorTarget,
					   public IMouseWheelBehaviorTarget
{
	GENERATED_BODY()

public:
	void Setup() override;
	void Shutdown(EToolShutdownType ShutdownType) override;
	bool HasAccept() const override { return bHasAccept; }
	bool CanAccept() const override { return bCanAccept; }
	void OnPropertyModified(UObject* PropertySet, FProperty* Property) override;

	void OnUpdateModifierState(int ModifierID, bool bIsOn) override;
	FInputRayHit IsHitByClick(const FInputDeviceRay& ClickPos) override;
	void OnClicked(const FInputDeviceRay& ClickPos) override;
	FInputRayHit CanBeginClickDragSequence(const FInputDeviceRay& PressPos) override;
	void OnClickPress(const FInputDeviceRay& PressPos) override;
	void OnClickDrag(const FInputDeviceRay& DragPos) override;
	void OnClickRelease(const FInputDeviceRay& ReleasePos) override;
	void OnTerminateDragSequence() override;
	FInputRayHit BeginHoverSequenceHitTest(const FInputDeviceRay& PressPos) override;
	void OnBeginHover(const FInputDeviceRay& DevicePos) override;
	bool OnUpdateHover(const FInputDeviceRay& DevicePos) override;
	void OnEndHover() override;
	FInputRayHit ShouldRespondToMouseWheel(const FInputDeviceRay& CurrentPos) override;
	void OnMouseWheelScrollUp(const FInputDeviceRay& CurrentPos) override;
	void OnMouseWheelScrollDown(const FInputDeviceRay& CurrentPos) override;

	UPROPERTY()
	TObjectPtr<UTestToolProperties> Properties;

	// "Press 10,20", "Drag 12,20", "Modifier 1 on", "Shutdown Accept", ...; shared by every test tool.
	static TArray<FString> Log;
	// Put before the click-drag entries, to tell tools apart.
	FString Label;
	// Only screen positions with X below HitLimitX hit the tool.
	double HitLimitX = 1000.0;
	bool bHasAccept = true;
	bool bCanAccept = true;
	// Which behaviours Setup adds: click, click-drag, hover, wheel.
	bool bClick = false;
	bool bDrag = true;
	bool bHover = false;
	bool bWheel = false;

protected:
	void OnTick(float DeltaTime) override;

private:
	FInputRayHit HitAt(const FInputDeviceRay& Ray) const;
};

UCLASS(Transient)
class UTestInputToolBuilder : public UInteractiveToolBuilder
{
	GENERATED_BODY()

public:
	bool CanBuildTool(const FToolBuilderState& SceneState) const override;
	UInteractiveTool* BuildTool(const FToolBuilderState& SceneState) const override;

	// The builder refuses while false.
	bool bAllowBuild = true;
	// Copied into each tool it builds.
	bool bHasAccept = true;
	bool bCanAccept = true;
	bool bClick = false;
	bool bHover = false;
	bool bWheel = false;
};

class FTestToolChange : public FToolCommandChange
{
public:
	void Apply(UObject* /*Object*/) override {}
	void Revert(UObject* /*Object*/) override {}
};

// Queries with an empty selection; transactions that count and record what the tools ask for.
class FTestToolsContextAPIs : public IToolsContextQueriesAPI, public IToolsContextTransactionsAPI
{
public:
	UWorld* GetCurrentEditingWorld() const override { return nullptr; }
	void GetCurrentSelectionState(FToolBuilderState& StateOut) const override { StateOut.World = nullptr; }
	bool GetCurrentViewState(FViewCameraState& /*StateOut*/) const override { return false; }

	void DisplayMessage(const FText& Message, EToolMessageLevel /*Level*/) override { Messages.Add(Message.ToString()); }
	void PostInvalidation() override { ++Invalidations; }
	void BeginUndoTransaction(const FText& /*Description*/) override { ++OpenTransactions; }
	void EndUndoTransaction() override { --OpenTransactions; }
	void AppendChange(UObject* /*TargetObject*/, TUniquePtr<FToolCommandChange> /*Change*/, const FText& Description) override
	{
		Changes.Add(Description.ToString());
	}

	TArray<FString> Messages;
	TArray<FString> Changes;
	int32 Invalidations = 0;
	int32 OpenTransactions = 0;
};

// Shows a log in a failed comparison.
inline void PrintTo(const TArray<FString>& Lines, std::ostream* Os)
{
	for (const FString& Line : Lines)
		*Os << "[" << *Line << "] ";
}
