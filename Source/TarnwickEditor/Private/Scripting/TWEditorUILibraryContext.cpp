// The editor UI library's functions of the Skeletal Mesh and Geometry Collection editor: its state, the commands of
// its toolbar, region selection, waiting, overlays, framing and the camera.
#include "ContextEditor/TWContextCommands.h"
#include "ContextEditor/TWContextEditorToolkit.h"
#include "Editor/TWHullDetails.h"
#include "Framework/Commands/UICommandList.h"
#include "Scripting/TWEditorUILibrary.h"
#include "Scripting/TWScripting.h"
#include "TWLog.h"

namespace
{
// Script calls become operations on the toolkit of an open context editor, with failure returned
// as false and, in many cases, explained by a warning in the log. Functions that act find the
// editor through FindContextEditor, while the queries GetContextEditorState and
// IsContextEditorBusy use FindOpenEditor and only on the game thread. An action is mapped to a
// toolbar command by GetContextEditorActionCommand, tested against the command list, run, and then
// checked for its effect. Fit and GenerateAll can return while their job is pending, so a caller
// waits with WaitForContextEditor or polls IsContextEditorBusy before using the result.
TSharedPtr<FUICommandInfo> GetContextEditorActionCommand(ETWContextEditorAction Action, bool bSkeletal)
{
	const FTWContextCommands& Commands = FTWContextCommands::Get();
	// The switch has no default, so a value outside the listed cases reaches the nullptr below,
	// which RunContextEditorAction turns into false without a message.
	switch (Action)
	{
		case ETWContextEditorAction::Fit:
			return Commands.FitSelected;
		case ETWContextEditorAction::Bake:
			return Commands.BakeSelected;
		case ETWContextEditorAction::GenerateAll:
			return bSkeletal ? Commands.GenerateCharacter : Commands.GenerateAllPieces;
		case ETWContextEditorAction::SelectAll:
			return Commands.SelectAll;
		case ETWContextEditorAction::ClearPaint:
			return Commands.ClearPaint;
		case ETWContextEditorAction::ResetPaint:
			return Commands.ResetPaint;
		case ETWContextEditorAction::Invert:
			return Commands.Invert;
		case ETWContextEditorAction::Grow:
			return Commands.Grow;
		case ETWContextEditorAction::Shrink:
			return Commands.Shrink;
		case ETWContextEditorAction::Cancel:
			return Commands.Cancel;
	}
	return nullptr;
}
} // namespace

// Copies the toolkit's values into a plain struct for scripts. With no open editor, or on another
// thread, the struct keeps its defaults and nothing is logged, so a script can poll it.
FTWContextEditorState UTWEditorUILibrary::GetContextEditorState(UObject* Asset)
{
	FTWContextEditorState State;
	const TSharedPtr<FTWContextEditorToolkit> Editor =
		IsInGameThread() ? FTWContextEditorToolkit::FindOpenEditor(Asset) : nullptr;
	if (!Editor)
	{
		return State;
	}
	State.bOpen = true;
	// Busy means a pending job or an open stroke. IsContextEditorBusy makes the same test, so the
	// two have to change together.
	State.bBusy = Editor->IsJobPending() || Editor->IsStrokeOpen();
	State.bSkeletal = Editor->IsSkeletal();
	State.RegionCount = Editor->GetRegionCount();
	State.SelectedIndex = Editor->GetSelectedRegionIndex();
	State.SelectedName = Editor->GetSelectedRegionName();
	State.SelectedTriangles = Editor->GetSelectedTriangleCount();
	State.PreviewRegionCount = Editor->GetPreviewRegionCount();
	State.Status = Editor->GetStatusText().ToString();
	return State;
}

// True means that the action ran and, as far as can be told at once, took hold: a refused bake or
// paint call and a job that did not start give false. It does not mean that a started job has
// finished.
bool UTWEditorUILibrary::RunContextEditorAction(UObject* Asset, ETWContextEditorAction Action)
{
	const TSharedPtr<FTWContextEditorToolkit> Editor = TW::Scripting::FindContextEditor(Asset, TEXT("RunContextEditorAction"));
	if (!Editor)
	{
		return false;
	}
	const TSharedPtr<FUICommandInfo> Command = GetContextEditorActionCommand(Action, Editor->IsSkeletal());
	if (!Command.IsValid())
	{
		return false;
	}
	// The toolbar command is tested first for every action, because the bake and paint cases below
	// call the toolkit directly and would otherwise bypass the conditions of the command.
	if (!Editor->GetToolkitCommands()->CanExecuteAction(Command.ToSharedRef()))
	{
		UE_LOG(LogTarnwickScripting, Warning,
			   TEXT("%s: %s is not available now (a job or stroke is running, or the editor state does not allow it). "
					"Status: %s"),
			   TEXT("RunContextEditorAction"), *Command->GetLabel().ToString(), *Editor->GetStatusText().ToString());
		return false;
	}
	// Bake and the paint actions report a refusal (nothing baked, no region, a locked region) in the status only.
	bool bRefused = false;
	// Four cases call the toolkit because its bool tells a refusal apart from success. The other
	// actions go through ExecuteContextCommand, whose false ends the call.
	switch (Action)
	{
		case ETWContextEditorAction::Bake:
			bRefused = !Editor->BakeSelected();
			break;
		case ETWContextEditorAction::SelectAll:
			bRefused = !Editor->SetRegionPaint(Editor->GetSelectedRegionIndex(), ETWRegionPaintAction::SelectAll);
			break;
		case ETWContextEditorAction::ClearPaint:
			bRefused = !Editor->SetRegionPaint(Editor->GetSelectedRegionIndex(), ETWRegionPaintAction::Clear);
			break;
		case ETWContextEditorAction::ResetPaint:
			bRefused = !Editor->SetRegionPaint(Editor->GetSelectedRegionIndex(), ETWRegionPaintAction::Reset);
			break;
		default:
			if (!TW::Scripting::ExecuteContextCommand(*Editor, Command))
			{
				return false;
			}
			break;
	}
	if (bRefused)
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("RunContextEditorAction: %s did nothing. Status: %s"),
			   *Command->GetLabel().ToString(), *Editor->GetStatusText().ToString());
		return false;
	}
	const bool bStartsJob = Action == ETWContextEditorAction::Fit || Action == ETWContextEditorAction::GenerateAll;
	// A started job has to show as pending right after the command; an open stroke passes the test
	// too. With neither, the command ran but left nothing to wait for, and the status text is
	// logged as the explanation.
	if (bStartsJob && !Editor->IsJobPending() && !Editor->IsStrokeOpen())
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("RunContextEditorAction: no job started. Status: %s"),
			   *Editor->GetStatusText().ToString());
		return false;
	}
	return true;
}

bool UTWEditorUILibrary::SelectContextRegionByName(UObject* Asset, FName Name)
{
	const TSharedPtr<FTWContextEditorToolkit> Editor = TW::Scripting::FindContextEditor(Asset, TEXT("SelectContextRegionByName"));
	if (!Editor)
	{
		return false;
	}
	if (!Editor->SelectRegionByName(Name))
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("SelectContextRegionByName: no bone or piece named %s owns triangles."),
			   *Name.ToString());
		return false;
	}
	return true;
}

bool UTWEditorUILibrary::SelectContextRegionByIndex(UObject* Asset, int32 Index)
{
	const TSharedPtr<FTWContextEditorToolkit> Editor =
		TW::Scripting::FindContextEditor(Asset, TEXT("SelectContextRegionByIndex"));
	if (!Editor)
	{
		return false;
	}
	// No range is tested here: the index goes to SelectRegionById as given, and its false becomes
	// the warning.
	if (!Editor->SelectRegionById(Index))
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("SelectContextRegionByIndex: no bone or piece with index %d is in the tree."),
			   Index);
		return false;
	}
	return true;
}

// A missing editor or a call off the game thread reads as not busy, so false alone does not prove
// that an editor is open.
bool UTWEditorUILibrary::IsContextEditorBusy(UObject* Asset)
{
	const TSharedPtr<FTWContextEditorToolkit> Editor =
		IsInGameThread() ? FTWContextEditorToolkit::FindOpenEditor(Asset) : nullptr;
	return Editor && (Editor->IsJobPending() || Editor->IsStrokeOpen());
}

bool UTWEditorUILibrary::WaitForContextEditor(UObject* Asset, double TimeoutSeconds)
{
	const TSharedPtr<FTWContextEditorToolkit> Editor = TW::Scripting::FindContextEditor(Asset, TEXT("WaitForContextEditor"));
	if (!Editor)
	{
		return false;
	}
	if (Editor->WaitUntilIdle(TimeoutSeconds))
	{
		return true;
	}
	UE_LOG(LogTarnwickScripting, Warning, TEXT("WaitForContextEditor: still busy after %.1f s. Status: %s"), TimeoutSeconds,
		   *Editor->GetStatusText().ToString());
	return false;
}

bool UTWEditorUILibrary::SetContextEditorPreview(UObject* Asset, ETWEditorPreview Preview, bool bVisible)
{
	const TSharedPtr<FTWContextEditorToolkit> Editor = TW::Scripting::FindContextEditor(Asset, TEXT("SetContextEditorPreview"));
	if (!Editor)
	{
		return false;
	}
	const FTWContextCommands& Commands = FTWContextCommands::Get();
	TSharedPtr<FUICommandInfo> Command;
	switch (Preview)
	{
		case ETWEditorPreview::Collision:
			Command = Commands.ToggleCollision;
			break;
		case ETWEditorPreview::SolidCollision:
			Command = Commands.ToggleSolidCollision;
			break;
		case ETWEditorPreview::PaintOverlay:
			Command = Commands.TogglePaintOverlay;
			break;
		case ETWEditorPreview::HiddenCollision:
			// This preview runs no command. The flag is written straight to the details object,
			// and the read-back at the end of the function is not reached.
			if (UTWHullDetails* Details = Editor->GetHullDetails())
			{
				Details->bSeeThroughCollision = bVisible;
			}
			return true;
		default:
			UE_LOG(LogTarnwickScripting, Warning,
				   TEXT("SetContextEditorPreview: this editor has Collision, SolidCollision, PaintOverlay and HiddenCollision "
						"previews only."));
			return false;
	}
	const FUICommandList& List = *Editor->GetToolkitCommands();
	// The command is a toggle, so it runs only when the checked state differs from the wanted one.
	// With the overlay on and bVisible true, running it would switch the overlay off.
	if (TW::Scripting::IsCommandChecked(List, Command) != bVisible)
	{
		List.TryExecuteAction(Command.ToSharedRef());
	}
	// The state is read back because TryExecuteAction does nothing when the command cannot run at
	// the moment.
	return TW::Scripting::IsCommandChecked(List, Command) == bVisible;
}

bool UTWEditorUILibrary::FrameContextEditorView(UObject* Asset, bool bSelectionOnly)
{
	const TSharedPtr<FTWContextEditorToolkit> Editor = TW::Scripting::FindContextEditor(Asset, TEXT("FrameContextEditorView"));
	if (!Editor)
	{
		return false;
	}
	if (!Editor->FrameView(bSelectionOnly))
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("FrameContextEditorView: the viewport tab is not open."));
		return false;
	}
	return true;
}

bool UTWEditorUILibrary::SetContextEditorCamera(UObject* Asset, FVector Location, FRotator Rotation)
{
	const TSharedPtr<FTWContextEditorToolkit> Editor = TW::Scripting::FindContextEditor(Asset, TEXT("SetContextEditorCamera"));
	if (!Editor)
	{
		return false;
	}
	// Tested before the toolkit is called, so that a NaN or infinite value does not reach the
	// viewport camera.
	if (!TW::Scripting::IsFiniteCamera(Location, Rotation))
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("SetContextEditorCamera: the location or rotation is not finite."));
		return false;
	}
	if (!Editor->SetViewportCamera(Location, Rotation))
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("SetContextEditorCamera: the viewport tab is not open."));
		return false;
	}
	return true;
}
