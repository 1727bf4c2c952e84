/*
 * Implements a tool that writes the calls it receives as short text lines into one shared log,
 * which tests compare with an expected sequence. Setup creates the input behaviours chosen by
 * flags and makes the tool their target. All hit tests go through HitAt and are not logged, so the
 * log shows only what was really delivered. The builder copies its own flags into each new tool
 * before the tool is set up.
 */
#include "InputToolTestTypes.h"

#include "BaseBehaviors/ClickDragBehavior.h"
#include "BaseBehaviors/MouseHoverBehavior.h"
#include "BaseBehaviors/MouseWheelBehavior.h"
#include "BaseBehaviors/SingleClickBehavior.h"
#include "InteractiveToolManager.h"
#include "UObject/UObjectGlobals.h"

// One log for all tools, so entries of several tools appear in the order of the calls. It has to
// be reset between tests.
TArray<FString> UTestInputTool::Log;

namespace
{
// The casts cut off fractions, so 12.9 is logged as 12.
FString Where(const FInputDeviceRay& Ray)
{
	return FString::Printf(TEXT("%d,%d"), int32(Ray.ScreenPosition.X), int32(Ray.ScreenPosition.Y));
}
} // namespace

void UTestInputTool::Setup()
{
	Log.Add(TEXT("Setup"));
	Properties = NewObject<UTestToolProperties>(this);
	AddToolPropertySource(Properties);
	// Behaviours are added in the fixed order click, drag, hover, wheel. A test that picks one by
	// its place in the list depends on this.
	if (bClick)
	{
		USingleClickInputBehavior* Click = NewObject<USingleClickInputBehavior>(this);
		Click->Initialize(this);
		AddInputBehavior(Click);
	}
	if (bDrag)
	{
		UClickDragInputBehavior* Drag = NewObject<UClickDragInputBehavior>(this);
		Drag->Initialize(this);
		// With Alt held the drag behaviour refuses the press, so it is not captured.
		Drag->ModifierCheckFunc = [](const FInputDeviceState& Input) { return !Input.bAltKeyDown; };
		// The number 1 is the ID that OnUpdateModifierState receives, seen in the log as "Modifier
		// 1 on".
		Drag->Modifiers.RegisterModifier(1, FInputDeviceState::IsShiftKeyDown);
		// Has the modifier state reported again with each drag and release, not just at the press.
		Drag->bUpdateModifiersDuringDrag = true;
		AddInputBehavior(Drag);
	}
	if (bHover)
	{
		UMouseHoverBehavior* Hover = NewObject<UMouseHoverBehavior>(this);
		Hover->Initialize(this);
		AddInputBehavior(Hover);
	}
	if (bWheel)
	{
		UMouseWheelInputBehavior* Wheel = NewObject<UMouseWheelInputBehavior>(this);
		Wheel->Initialize(this);
		Wheel->ModifierCheckFunc = FInputDeviceState::IsCtrlKeyDown;
		AddInputBehavior(Wheel);
	}
}

void UTestInputTool::Shutdown(EToolShutdownType ShutdownType)
{
	// Indexed by the enum value, so the names must stay in the order of EToolShutdownType.
	static const TCHAR* Names[] = {TEXT("Completed"), TEXT("Accept"), TEXT("Cancel")};
	Log.Add(FString::Printf(TEXT("Shutdown %s"), Names[int32(ShutdownType)]));
}

void UTestInputTool::OnPropertyModified(UObject* PropertySet, FProperty* Property)
{
	// Property may be null, which is logged as "(none)".
	Log.Add(FString::Printf(TEXT("Modified %s %s"), *PropertySet->GetName(),
							Property ? *Property->GetName() : TEXT("(none)")));
}

void UTestInputTool::OnTick(float DeltaTime)
{
	Log.Add(FString::Printf(TEXT("Tick %.2f"), DeltaTime));
}

void UTestInputTool::OnUpdateModifierState(int ModifierID, bool bIsOn)
{
	Log.Add(FString::Printf(TEXT("Modifier %d %s"), ModifierID, bIsOn ? TEXT("on") : TEXT("off")));
}

FInputRayHit UTestInputTool::HitAt(const FInputDeviceRay& Ray) const
{
	// The hit depth is the X position itself: with the limit 1000, X = 10 hits at depth 10, while
	// 1000 and above miss. Tests can thus choose hits and misses by X alone.
	return Ray.ScreenPosition.X < HitLimitX ? FInputRayHit(Ray.ScreenPosition.X) : FInputRayHit();
}

FInputRayHit UTestInputTool::IsHitByClick(const FInputDeviceRay& ClickPos)
{
	return HitAt(ClickPos);
}
void UTestInputTool::OnClicked(const FInputDeviceRay& ClickPos)
{
	Log.Add(TEXT("Click ") + Where(ClickPos));
}
FInputRayHit UTestInputTool::CanBeginClickDragSequence(const FInputDeviceRay& PressPos)
{
	return HitAt(PressPos);
}
void UTestInputTool::OnClickPress(const FInputDeviceRay& PressPos)
{
	Log.Add(Label + TEXT("Press ") + Where(PressPos));
}
void UTestInputTool::OnClickDrag(const FInputDeviceRay& DragPos)
{
	Log.Add(Label + TEXT("Drag ") + Where(DragPos));
}
void UTestInputTool::OnClickRelease(const FInputDeviceRay& ReleasePos)
{
	Log.Add(Label + TEXT("Release ") + Where(ReleasePos));
}
void UTestInputTool::OnTerminateDragSequence()
{
	Log.Add(TEXT("Terminate"));
}
FInputRayHit UTestInputTool::BeginHoverSequenceHitTest(const FInputDeviceRay& PressPos)
{
	return HitAt(PressPos);
}
void UTestInputTool::OnBeginHover(const FInputDeviceRay& DevicePos)
{
	Log.Add(TEXT("HoverBegin ") + Where(DevicePos));
}
bool UTestInputTool::OnUpdateHover(const FInputDeviceRay& DevicePos)
{
	// Logged before the limit is tested, so the position that ends the hover appears in the log as
	// well.
	Log.Add(TEXT("Hover ") + Where(DevicePos));
	return DevicePos.ScreenPosition.X < HitLimitX;
}
void UTestInputTool::OnEndHover()
{
	Log.Add(TEXT("HoverEnd"));
}
FInputRayHit UTestInputTool::ShouldRespondToMouseWheel(const FInputDeviceRay& CurrentPos)
{
	return HitAt(CurrentPos);
}
void UTestInputTool::OnMouseWheelScrollUp(const FInputDeviceRay& CurrentPos)
{
	Log.Add(TEXT("WheelUp ") + Where(CurrentPos));
}
void UTestInputTool::OnMouseWheelScrollDown(const FInputDeviceRay& CurrentPos)
{
	Log.Add(TEXT("WheelDown ") + Where(CurrentPos));
}

bool UTestInputToolBuilder::CanBuildTool(const FToolBuilderState& SceneState) const
{
	// BuildTool makes the manager the owner of the new tool, so it cannot do without one.
	return bAllowBuild && SceneState.ToolManager != nullptr;
}

UInteractiveTool* UTestInputToolBuilder::BuildTool(const FToolBuilderState& SceneState) const
{
	UTestInputTool* Tool = NewObject<UTestInputTool>(SceneState.ToolManager);
	// bDrag is not among the copied flags, so built tools keep their default and have the drag
	// behaviour.
	Tool->bHasAccept = bHasAccept;
	Tool->bCanAccept = bCanAccept;
	Tool->bClick = bClick;
	Tool->bHover = bHover;
	Tool->bWheel = bWheel;
	return Tool;
}
