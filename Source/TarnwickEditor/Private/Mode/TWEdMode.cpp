/*
 * Provides the editor mode with its six collision tools. Enter makes sure the commands exist, lets
 * the base class set up, then registers a tool builder per command and gives a level viewport the
 * focus. The commands, the tool identifiers and the operation enum are linked by position alone,
 * so their orders have to agree.
 */
#include "Mode/TWEdMode.h"

#include "Commands/TWCommands.h"
#include "Editor.h"
#include "EditorModeManager.h"
#include "EditorViewportClient.h"
#include "LevelEditorViewport.h"
#include "Mode/TWMeshAuthoringToolBuilder.h"
#include "Mode/TWModeToolkit.h"
#include "Styling/AppStyle.h"
#include "UObject/UObjectGlobals.h"

const FEditorModeID UTWEdMode::ModeId(TEXT("EM_Tarnwick"));

namespace
{
// Same order as GetTarnwickModeToolCommands and the values of ETWModeOperation; a change to one
// needs the same change in the others.
const TCHAR* const TarnwickModeToolIds[] = {TEXT("TWPaint"), TEXT("TWSelect"), TEXT("TWFit"),
											TEXT("TWAuto"),	 TEXT("TWBake"),   TEXT("TWQA")};

TArray<TSharedPtr<FUICommandInfo>> GetTarnwickModeToolCommands()
{
	const FTWCommands& Commands = FTWCommands::Get();
	return {Commands.Paint, Commands.Select, Commands.Fit, Commands.Auto, Commands.Bake, Commands.QA};
}
} // namespace

UTWEdMode::UTWEdMode()
{
	Info = FEditorModeInfo(ModeId, FText::FromString(TEXT("Tarnwick")),
						   FSlateIcon(FAppStyle::GetAppStyleSetName(), TEXT("ClassIcon.StaticMesh")), true, 1000000);
}

void UTWEdMode::Enter()
{
	// The commands come first, because GetModeCommands returns an empty palette and
	// FTWCommands::Get can't be used until they are registered.
	if (!FTWCommands::IsRegistered())
	{
		FTWCommands::Register();
	}
	UEdMode::Enter();
	if (Toolkit)
	{
		Toolkit->GetToolkitCommands()->Append(GetToolCommandList());
	}
	const TArray<TSharedPtr<FUICommandInfo>> Commands = GetTarnwickModeToolCommands();
	for (int32 Index = 0; Index < Commands.Num(); ++Index)
	{
		UTWMeshAuthoringToolBuilder* Builder = NewObject<UTWMeshAuthoringToolBuilder>(this);
		// The position selects the operation: index 0 pairs the Paint command with TWPaint and
		// operation value 0, index 4 pairs Bake with TWBake and value 4.
		Builder->Operation = static_cast<ETWModeOperation>(Index);
		RegisterTool(Commands[Index], TarnwickModeToolIds[Index], Builder, EToolsContextScope::Default);
	}
	FocusLevelViewport();
}

void UTWEdMode::Exit()
{
	UEdMode::Exit();
}

TMap<FName, TArray<TSharedPtr<FUICommandInfo>>> UTWEdMode::GetModeCommands() const
{
	TMap<FName, TArray<TSharedPtr<FUICommandInfo>>> Palettes;
	if (FTWCommands::IsRegistered())
	{
		Palettes.Add(TEXT("Collision"), GetTarnwickModeToolCommands());
	}
	return Palettes;
}

void UTWEdMode::CreateToolkit()
{
	Toolkit = MakeShared<FTWModeToolkit>();
}

void UTWEdMode::FocusLevelViewport()
{
	FEditorModeTools* Manager = GetModeManager();
	// A viewport that already has the focus keeps it; this only fills in when the mode manager has
	// none.
	if (!Manager || Manager->GetFocusedViewportClient() || !GEditor)
	{
		return;
	}
	// The current level viewport is preferred, then the first perspective one.
	FEditorViewportClient* Candidate = GCurrentLevelEditingViewportClient;
	if (!Candidate)
	{
		for (FLevelEditorViewportClient* Client : GEditor->GetLevelViewportClients())
		{
			if (Client && Client->IsPerspective())
			{
				Candidate = Client;
				break;
			}
		}
	}
	// The candidate must belong to this mode's own manager, otherwise the focus would be reported
	// for a viewport that another manager drives.
	if (Candidate && Candidate->Viewport && Candidate->GetModeTools() == Manager)
	{
		Manager->ReceivedFocus(Candidate, Candidate->Viewport);
	}
}
