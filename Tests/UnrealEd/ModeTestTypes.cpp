/*
 * Implements the test modes and a tool that writes each callback it gets to a static log, which
 * the tests compare line by line. Entering the main mode links its command list to the toolkit and
 * registers the tool; starting the tool goes through the builder, which passes on the selected
 * component, and then through Setup, which attaches the two mouse behaviours. The log is shared by
 * all tool instances and is cleared by the tests, not here.
 */
#include "ModeTestTypes.h"

#include "BaseBehaviors/ClickDragBehavior.h"
#include "BaseBehaviors/SingleClickBehavior.h"
#include "InteractiveToolManager.h"
#include "Toolkits/BaseToolkit.h"
#include "UObject/UObjectGlobals.h"

TArray<FString> UHostTestTool::Log;
FRay UHostTestTool::LastClickRay;

namespace
{
// The casts cut off fractions, so 12.7 is logged as 12.
FString Where(const FInputDeviceRay& Ray)
{
	return FString::Printf(TEXT("%d,%d"), int32(Ray.ScreenPosition.X), int32(Ray.ScreenPosition.Y));
}
} // namespace

void UHostTestTool::Setup()
{
	Log.Add(TEXT("Setup"));
	Properties = NewObject<UHostTestToolProperties>(this);
	// Registering the set is what makes it show up among the tool's properties and in the mode's
	// details panel.
	AddToolPropertySource(Properties);
	UClickDragInputBehavior* Drag = NewObject<UClickDragInputBehavior>(this);
	Drag->Initialize(this);
	// The id 1 is what comes back in OnUpdateModifierState and in the log.
	Drag->Modifiers.RegisterModifier(1, FInputDeviceState::IsShiftKeyDown);
	// Without this, pressing Shift in the middle of a drag would not reach the tool until the drag
	// was over.
	Drag->bUpdateModifiersDuringDrag = true;
	AddInputBehavior(Drag);
	USingleClickInputBehavior* Click = NewObject<USingleClickInputBehavior>(this);
	Click->Initialize(this);
	// Moves clicks to the right button, so they do not compete with the drag behaviour for the
	// left one.
	Click->SetUseRightMouseButton();
	AddInputBehavior(Click);
}

void UHostTestTool::Shutdown(EToolShutdownType ShutdownType)
{
	// Indexed by the enum's value, so the names must keep the order of EToolShutdownType.
	static const TCHAR* Names[] = {TEXT("Completed"), TEXT("Accept"), TEXT("Cancel")};
	Log.Add(FString::Printf(TEXT("Shutdown %s"), Names[int32(ShutdownType)]));
}

void UHostTestTool::OnPropertyModified(UObject* PropertySet, FProperty* Property)
{
	Log.Add(FString::Printf(TEXT("Modified %s.%s"), *PropertySet->GetClass()->GetName(),
							Property ? *Property->GetName() : TEXT("?")));
}

void UHostTestTool::OnUpdateModifierState(int ModifierID, bool bIsOn)
{
	Log.Add(FString::Printf(TEXT("Modifier %d %s"), ModifierID, bIsOn ? TEXT("on") : TEXT("off")));
}
// Reports a hit wherever the press lands, so a left press can always begin a drag. IsHitByClick
// does the same for clicks.
FInputRayHit UHostTestTool::CanBeginClickDragSequence(const FInputDeviceRay& /*PressPos*/)
{
	return FInputRayHit(1.0);
}
void UHostTestTool::OnClickPress(const FInputDeviceRay& PressPos)
{
	Log.Add(TEXT("Press ") + Where(PressPos));
}
void UHostTestTool::OnClickDrag(const FInputDeviceRay& DragPos)
{
	Log.Add(TEXT("Drag ") + Where(DragPos));
}
void UHostTestTool::OnClickRelease(const FInputDeviceRay& ReleasePos)
{
	Log.Add(TEXT("Release ") + Where(ReleasePos));
}
void UHostTestTool::OnTerminateDragSequence()
{
	Log.Add(TEXT("Terminate"));
}
FInputRayHit UHostTestTool::IsHitByClick(const FInputDeviceRay& /*ClickPos*/)
{
	return FInputRayHit(1.0);
}
void UHostTestTool::OnClicked(const FInputDeviceRay& ClickPos)
{
	Log.Add(TEXT("Click ") + Where(ClickPos));
	LastClickRay = ClickPos.WorldRay;
}

UInteractiveTool* UHostTestToolBuilder::BuildTool(const FToolBuilderState& SceneState) const
{
	UHostTestTool* Tool = NewObject<UHostTestTool>(SceneState.ToolManager);
	// Relies on CanBuildTool having found at least one selected component; with an empty array
	// this index would be out of range.
	Tool->Target = SceneState.SelectedComponents[0];
	return Tool;
}

const FEditorModeID UHostTestEdMode::ModeId = TEXT("EM_HostTest");
const FString UHostTestEdMode::ToolId = TEXT("HostTestTool");

UHostTestEdMode::UHostTestEdMode()
{
	Info = FEditorModeInfo(ModeId, FText::FromString(TEXT("Host Test")), FSlateIcon(), true, 500);
}

TSharedPtr<FUICommandInfo> UHostTestEdMode::StartToolCommand()
{
	// A single shared instance, because command lists look actions up by the command object: the
	// one registered in Enter must be the one the tests execute.
	static TSharedPtr<FUICommandInfo> Command = MakeShared<FUICommandInfo>(FName(TEXT("HostTest")));
	return Command;
}

void UHostTestEdMode::Enter()
{
	Super::Enter();
	// Super::Enter has to run first, since it makes the toolkit; a mode without one skips this.
	// The list is linked, not copied, so the tool command registered afterwards is still found
	// through the toolkit.
	if (Toolkit)
		Toolkit->GetToolkitCommands()->Append(GetToolCommandList());
	RegisterTool(StartToolCommand(), ToolId, NewObject<UHostTestToolBuilder>(this));
}

TMap<FName, TArray<TSharedPtr<FUICommandInfo>>> UHostTestEdMode::GetModeCommands() const
{
	TMap<FName, TArray<TSharedPtr<FUICommandInfo>>> Commands;
	// The key becomes the name of the toolkit's palette.
	Commands.Add(TEXT("Tools"), {StartToolCommand()});
	return Commands;
}

UHostTestCompatibleMode::UHostTestCompatibleMode()
{
	// Priority 10 sorts this mode ahead of the two with 500, and false keeps it from being
	// visible.
	Info = FEditorModeInfo(TEXT("EM_HostTestCompatible"), FText::FromString(TEXT("Compatible")), FSlateIcon(), false, 10);
}

UHostTestOtherMode::UHostTestOtherMode()
{
	// Has the same priority as the main mode on purpose of the sort check: with 500 on both sides,
	// the id decides.
	Info = FEditorModeInfo(TEXT("EM_HostTestOther"), FText::FromString(TEXT("Other")), FSlateIcon(), true, 500);
}
