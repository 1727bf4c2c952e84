/*
 * Turns console words and script arguments into assets and their open editors. Words split inside
 * quotes can be joined again, then a leading path is loaded or, without one, the asset of the most
 * recently opened editor is taken. The two finders that take a function name check the thread and
 * the editor UI before they ask a toolkit for an editor, and log under that name whenever they
 * return null. Nothing is cached here, so each lookup asks the toolkits anew.
 */
#include "Scripting/TWScripting.h"

#include "ContextEditor/TWContextEditorToolkit.h"
#include "CoreGlobals.h"
#include "Editor.h"
#include "Engine/StaticMesh.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Commands/UICommandList.h"
#include "Misc/PackageName.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"
#include "TWLog.h"
#include "UObject/SoftObjectPath.h"

namespace TW::Scripting
{
// The whole word has to match because nothing is trimmed: "ON" is read as true, but "on " with a
// trailing blank is refused.
bool ParseBool(const FString& Text, bool& OutValue)
{
	for (const TCHAR* Word : {TEXT("on"), TEXT("true"), TEXT("1")})
	{
		if (Text.Equals(Word, ESearchCase::IgnoreCase))
		{
			OutValue = true;
			return true;
		}
	}
	for (const TCHAR* Word : {TEXT("off"), TEXT("false"), TEXT("0")})
	{
		if (Text.Equals(Word, ESearchCase::IgnoreCase))
		{
			OutValue = false;
			return true;
		}
	}
	return false;
}

// The words "Left, Hull" and 5, with quotes before Left and after Hull, come out as two: the
// quoted Left Hull, and 5.
TArray<FString> JoinQuotedWords(const TArray<FString>& Words)
{
	TArray<FString> Joined;
	bool bInQuotes = false;
	for (const FString& Word : Words)
	{
		if (bInQuotes)
		{
			// Last() has an element here, since bInQuotes turns true only after a word has been
			// added.
			Joined.Last() += TEXT(" ") + Word;
		}
		else
		{
			Joined.Add(Word);
		}
		int32 Quotes = 0;
		for (const TCHAR Char : Word)
		{
			Quotes += Char == TEXT('"') ? 1 : 0;
		}
		// Only an odd count changes the state, so a word that both opens and closes its quotes
		// stays on its own. Toggling after the append keeps the closing word in the run.
		if (Quotes % 2 != 0)
		{
			bInQuotes = !bInQuotes;
		}
	}
	return Joined;
}

FString TrimBlanksAndQuotes(const FString& Text)
{
	// Outer blanks go first so that the quotes are at the ends when TrimQuotes looks for them;
	// blanks inside the quotes stay.
	return Text.TrimStartAndEnd().TrimQuotes();
}

UObject* LoadObjectFromPath(const FString& Text)
{
	FString Path = TrimBlanksAndQuotes(Text);
	if (Path.IsEmpty())
	{
		return nullptr;
	}
	// A path that already holds a dot names its object and is left alone, as is text that is not a
	// valid package name.
	if (!Path.Contains(TEXT(".")) && FPackageName::IsValidLongPackageName(Path))
	{
		Path += TEXT(".") + FPackageName::GetLongPackageAssetName(Path);
	}
	return FSoftObjectPath(Path).TryLoad();
}

UObject* GetMostRecentEditorAsset()
{
	UObject* Best = nullptr;
	// Starts below zero so that an open time of 0 still counts. The comparison is strict, so on
	// equal times the editor considered first wins, and static mesh editors come first.
	double BestTime = -1.0;
	const auto Consider = [&Best, &BestTime](double OpenTime, UObject* Asset)
	{
		if (OpenTime > BestTime)
		{
			BestTime = OpenTime;
			Best = Asset;
		}
	};
	for (const TSharedRef<FTWStaticMeshEditorToolkit>& Editor : FTWStaticMeshEditorToolkit::GetOpenEditors())
	{
		Consider(Editor->GetOpenTime(), Editor->GetMesh());
	}
	for (const TSharedRef<FTWContextEditorToolkit>& Editor : FTWContextEditorToolkit::GetOpenEditors())
	{
		Consider(Editor->GetOpenTime(), Editor->GetEditedAsset());
	}
	return Best;
}

UObject* ResolveEditorTarget(TArray<FString>& InOutArgs)
{
	if (InOutArgs.Num() > 0 && InOutArgs[0].StartsWith(TEXT("/")))
	{
		UObject* Target = LoadObjectFromPath(InOutArgs[0]);
		// The path word is removed even when loading failed, so the caller's remaining arguments
		// keep their positions. A failed path returns null and does not fall back to an open
		// editor, which could be showing a different asset.
		InOutArgs.RemoveAt(0);
		if (!Target)
		{
			UE_LOG(LogTarnwickScripting, Warning, TEXT("No asset was found at that path."));
		}
		return Target;
	}
	UObject* Target = GetMostRecentEditorAsset();
	if (!Target)
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("No Tarnwick editor is open. Use tw.OpenEditor <ObjectPath> first."));
	}
	return Target;
}

TSharedPtr<IAssetEditorInstance> FindOpenEditor(UObject* Asset)
{
	// Anything that is not a static mesh, null included, goes to the context editor's lookup.
	if (Asset && Asset->IsA<UStaticMesh>())
	{
		return FTWStaticMeshEditorToolkit::FindOpenEditor(Asset);
	}
	return FTWContextEditorToolkit::FindOpenEditor(Asset);
}

bool PassesRefusalRule(const TCHAR* FunctionName)
{
	// The thread is tested first because the checks below read editor and Slate globals.
	if (!IsInGameThread())
	{
		UE_LOG(LogTarnwickScripting, Error, TEXT("%s must be called on the game thread."), FunctionName);
		return false;
	}
	if (IsRunningCommandlet() || !GEditor || !FSlateApplication::IsInitialized())
	{
		UE_LOG(LogTarnwickScripting, Warning,
			   TEXT("%s needs the editor UI, which is not available in a commandlet or without Slate."), FunctionName);
		return false;
	}
	return true;
}
TSharedPtr<FTWStaticMeshEditorToolkit> FindStaticMeshEditor(UObject* Mesh, const TCHAR* FunctionName)
{
	if (!PassesRefusalRule(FunctionName))
	{
		return nullptr;
	}
	// IsValid also refuses an object already marked for destruction, and it guards the GetPathName
	// call in the warning below.
	if (!IsValid(Mesh))
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("%s: no Static Mesh was given."), FunctionName);
		return nullptr;
	}
	TSharedPtr<FTWStaticMeshEditorToolkit> Editor = FTWStaticMeshEditorToolkit::FindOpenEditor(Mesh);
	if (!Editor)
	{
		UE_LOG(LogTarnwickScripting, Warning,
			   TEXT("%s: no Tarnwick editor is open for %s. Open it with OpenTarnwickEditor first."), FunctionName,
			   *Mesh->GetPathName());
	}
	return Editor;
}

TSharedPtr<FTWContextEditorToolkit> FindContextEditor(UObject* Asset, const TCHAR* FunctionName)
{
	if (!PassesRefusalRule(FunctionName))
	{
		return nullptr;
	}
	if (!IsValid(Asset))
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("%s: no asset was given."), FunctionName);
		return nullptr;
	}
	TSharedPtr<FTWContextEditorToolkit> Editor = FTWContextEditorToolkit::FindOpenEditor(Asset);
	if (!Editor)
	{
		UE_LOG(LogTarnwickScripting, Warning,
			   TEXT("%s: no Tarnwick editor is open for %s. Open it with OpenTarnwickEditor first."), FunctionName,
			   *Asset->GetPathName());
	}
	return Editor;
}

bool IsFiniteCamera(const FVector& Location, const FRotator& Rotation)
{
	return FMath::IsFinite(Location.X) && FMath::IsFinite(Location.Y) && FMath::IsFinite(Location.Z) &&
		   FMath::IsFinite(Rotation.Pitch) && FMath::IsFinite(Rotation.Yaw) && FMath::IsFinite(Rotation.Roll);
}

bool IsCommandChecked(const FUICommandList& Commands, const TSharedPtr<FUICommandInfo>& Command)
{
	// ToSharedRef asserts on a null pointer, so validity is tested first. An undetermined state
	// counts as not checked.
	return Command.IsValid() && Commands.GetCheckState(Command.ToSharedRef()) == ECheckBoxState::Checked;
}

bool ExecuteContextCommand(FTWContextEditorToolkit& Editor, const TSharedPtr<FUICommandInfo>& Command)
{
	// TryExecuteAction asks whether the action can run first, so a disabled or unbound command
	// gives false.
	return Command.IsValid() && Editor.GetToolkitCommands()->TryExecuteAction(Command.ToSharedRef());
}
} // namespace TW::Scripting
