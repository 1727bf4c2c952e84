// The editor UI library's functions of the level-editor mode: turning it on and off and starting its tools.
#include "Commands/TWCommands.h"
#include "CoreGlobals.h"
#include "Editor.h"
#include "EditorModeManager.h"
#include "InteractiveToolManager.h"
#include "LevelEditor.h"
#include "Mode/TWEdMode.h"
#include "Modules/ModuleManager.h"
#include "Scripting/TWEditorUILibrary.h"
#include "Scripting/TWScripting.h"
#include "TWLog.h"
#include "Toolkits/BaseToolkit.h"

namespace
{
// Scripts switch the level-editor mode on or off here, start one of its tools and ask which tool
// is active. The helpers go from the level editor module to its mode tools and from there to the
// active mode, giving null where a link is absent. The mode has to be active before StartModeTool
// can run a tool command from the mode's toolkit. The name table serves both directions: a typed
// name to a command, and an active tool's identifier back to its display name.
struct FTWModeToolName
{
	const TCHAR* DisplayName;
	const TCHAR* Identifier;
};

// The order has to match the command array in StartModeTool, which is indexed by the position
// found here. A new entry needs its command at the same place there, and its name in the
// unknown-tool message.
const FTWModeToolName TarnwickModeToolNames[] = {{TEXT("Paint"), TEXT("TWPaint")}, {TEXT("Select"), TEXT("TWSelect")},
												 {TEXT("Fit"), TEXT("TWFit")},	   {TEXT("Auto"), TEXT("TWAuto")},
												 {TEXT("Bake"), TEXT("TWBake")},   {TEXT("QA"), TEXT("TWQA")}};

FEditorModeTools* FindLevelEditorModeTools()
{
	// GetModuleChecked asserts on a module that is not loaded, so this test has to come first.
	if (!FModuleManager::Get().IsModuleLoaded(TEXT("LevelEditor")))
	{
		return nullptr;
	}
	const TSharedPtr<ILevelEditor> LevelEditor =
		FModuleManager::GetModuleChecked<FLevelEditorModule>(TEXT("LevelEditor")).GetFirstLevelEditor();
	return LevelEditor ? &LevelEditor->GetEditorModeManager() : nullptr;
}

// Logs nothing, so the two queries can call it freely; StartModeTool adds its own message when it
// gets null.
UEdMode* FindActiveTarnwickMode()
{
	FEditorModeTools* Modes = IsInGameThread() && GEditor ? FindLevelEditorModeTools() : nullptr;
	return Modes && Modes->IsModeActive(UTWEdMode::ModeId) ? Modes->GetActiveScriptableMode(UTWEdMode::ModeId) : nullptr;
}
} // namespace

bool UTWEditorUILibrary::SetTarnwickModeActive(bool bActive)
{
	if (!TW::Scripting::PassesRefusalRule(TEXT("SetTarnwickModeActive")))
	{
		return false;
	}
	FEditorModeTools* Modes = FindLevelEditorModeTools();
	if (!Modes)
	{
		UE_LOG(LogTarnwickScripting, Warning,
			   TEXT("SetTarnwickModeActive: there is no level editor, so no mode can be activated."));
		return false;
	}
	// Asking for the state the mode already has skips the switch and succeeds.
	if (Modes->IsModeActive(UTWEdMode::ModeId) != bActive)
	{
		if (bActive)
		{
			Modes->ActivateMode(UTWEdMode::ModeId);
		}
		else
		{
			Modes->DeactivateMode(UTWEdMode::ModeId);
		}
	}
	// Activating and deactivating return no result, so the mode is asked again whether the change
	// took place.
	if (Modes->IsModeActive(UTWEdMode::ModeId) != bActive)
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("SetTarnwickModeActive: the mode could not be %s."),
			   bActive ? TEXT("activated") : TEXT("deactivated"));
		return false;
	}
	return true;
}

bool UTWEditorUILibrary::IsTarnwickModeActive()
{
	return FindActiveTarnwickMode() != nullptr;
}

bool UTWEditorUILibrary::StartModeTool(const FString& ToolName)
{
	// Spaces around the name and its case do not matter: ' twfit ' matches the identifier TWFit
	// and gives index 2, as 'Fit' does.
	const FString Name = ToolName.TrimStartAndEnd();
	int32 Index = INDEX_NONE;
	for (int32 Each = 0; Each < int32(UE_ARRAY_COUNT(TarnwickModeToolNames)); ++Each)
	{
		if (Name.Equals(TarnwickModeToolNames[Each].DisplayName, ESearchCase::IgnoreCase) ||
			Name.Equals(TarnwickModeToolNames[Each].Identifier, ESearchCase::IgnoreCase))
		{
			Index = Each;
			break;
		}
	}
	if (Index == INDEX_NONE)
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("StartModeTool: unknown tool '%s'. Use Paint, Select, Fit, Auto, Bake or QA."),
			   *ToolName);
		return false;
	}
	if (!TW::Scripting::PassesRefusalRule(TEXT("StartModeTool")))
	{
		return false;
	}
	UEdMode* Mode = FindActiveTarnwickMode();
	if (!Mode)
	{
		UE_LOG(LogTarnwickScripting, Warning,
			   TEXT("StartModeTool: activate the Tarnwick mode first (SetTarnwickModeActive or tw.Mode on)."));
		return false;
	}
	// The mode hands out a weak pointer; pinning it keeps the toolkit alive until this function
	// returns.
	const TSharedPtr<FModeToolkit> Toolkit = Mode->GetToolkit().Pin();
	if (!Toolkit)
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("StartModeTool: the mode has no toolkit."));
		return false;
	}
	const FTWCommands& Commands = FTWCommands::Get();
	const TSharedPtr<FUICommandInfo> Command = TArray<TSharedPtr<FUICommandInfo>>(
		{Commands.Paint, Commands.Select, Commands.Fit, Commands.Auto, Commands.Bake, Commands.QA})[Index];
	if (!Toolkit->GetToolkitCommands()->CanExecuteAction(Command.ToSharedRef()))
	{
		UE_LOG(LogTarnwickScripting, Warning,
			   TEXT("StartModeTool: %s cannot start now. Select one actor with a Static Mesh component in the level first."),
			   TarnwickModeToolNames[Index].DisplayName);
		return false;
	}
	return Toolkit->GetToolkitCommands()->TryExecuteAction(Command.ToSharedRef());
}

FString UTWEditorUILibrary::GetActiveModeTool()
{
	const UEdMode* Mode = FindActiveTarnwickMode();
	const UInteractiveToolManager* Manager = Mode ? Mode->GetToolManager() : nullptr;
	// An empty name stands for no mode, no manager or no active tool, and a tool outside the table
	// also ends in the empty string.
	const FString Active = Manager ? Manager->GetActiveToolName(EToolSide::Mouse) : FString();
	for (const FTWModeToolName& Each : TarnwickModeToolNames)
	{
		if (!Active.IsEmpty() && Active.Equals(Each.Identifier, ESearchCase::IgnoreCase))
		{
			return Each.DisplayName;
		}
	}
	return FString();
}
