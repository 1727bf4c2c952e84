/*
 * Turns the words of the tw.* console commands into calls on UTWEditorUILibrary, the verb
 * functions or the latest static mesh viewport, and logs a usage line when the words do not fit.
 * Commands that accept an object path pass a copy of their words to ResolveEditorTarget and read
 * what remains. A screenshot is not taken at once: a core ticker counts frames down first, and its
 * handle stays in a shared map until it fires or RemoveScreenshotCountdowns drops it.
 */
#include "Scripting/TWConsoleHandlers.h"

#include "Containers/Ticker.h"
#include "Engine/StaticMesh.h"
#include "Scripting/TWEditorUILibrary.h"
#include "Scripting/TWScripting.h"
#include "StaticMeshEditor/TWStaticMeshViewportClient.h"
#include "TWLog.h"
#include "Toolkits/IAssetEditorInstance.h"
#include "UObject/WeakObjectPtrTemplates.h"

namespace TW::Console
{
namespace
{
// The core-ticker registrations of the screenshots still counting down, by their own number.
TMap<int32, FTSTicker::FDelegateHandle>& GetScreenshotCountdowns()
{
	static TMap<int32, FTSTicker::FDelegateHandle> Countdowns;
	return Countdowns;
}
} // namespace

void HandlePaintReplayCommand(const TArray<FString>& Args)
{
	if (const TSharedPtr<FTWStaticMeshViewportClient> Client = FTWStaticMeshViewportClient::MostRecentClient.Pin())
	{
		// x0 y0 x1 y1 in 0..1, then the duration in 1..30 seconds; anything else passes no values.
		double Values[5] = {};
		bool bValid = Args.Num() == 5;
		// The loop stops at the first bad word. 0.1 0.5 0.9 0.5 3 passes, while a duration of 0.5
		// fails because the fifth value must be at least 1.
		for (int32 Index = 0; bValid && Index < 5; ++Index)
		{
			const double Low = Index < 4 ? 0.0 : 1.0;
			const double High = Index < 4 ? 1.0 : 30.0;
			bValid = TW::Scripting::ParseDouble(Args[Index], Values[Index]) && Values[Index] >= Low && Values[Index] <= High;
		}
		Client->RunPaintReplayCommand(bValid ? TConstArrayView<double>(Values) : TConstArrayView<double>());
		return;
	}
	UE_LOG(LogTarnwickReplay, Display, TEXT("PaintReplay requires an open Tarnwick Static Mesh editor."));
}

void HandleOpenEditorCommand(const TArray<FString>& InArgs)
{
	const TArray<FString> Args = TW::Scripting::JoinQuotedWords(InArgs);
	if (Args.Num() != 1)
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("Usage: tw.OpenEditor <ObjectPath>"));
		return;
	}
	UObject* Asset = TW::Scripting::LoadObjectFromPath(Args[0]);
	if (!Asset)
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("tw.OpenEditor: no asset at %s."), *Args[0]);
		return;
	}
	UTWEditorUILibrary::OpenTarnwickEditor(Asset);
}

void HandleCloseEditorCommand(const TArray<FString>& Args)
{
	TArray<FString> Words = Args;
	if (UObject* Target = TW::Scripting::ResolveEditorTarget(Words))
	{
		UTWEditorUILibrary::CloseTarnwickEditor(Target);
	}
}

void HandleEditorCommand(const TArray<FString>& Args)
{
	if (Args.IsEmpty() || Args[0].Equals(TEXT("help"), ESearchCase::IgnoreCase))
	{
		UE_LOG(LogTarnwickScripting, Display, TEXT("tw.Editor [ObjectPath] <verb> [args]. %s %s"), StaticMeshVerbHelp,
			   ContextVerbHelp);
		return;
	}
	// A copy, because the path has to be gone before the verb is read: /Game/Path/Asset followed
	// by a verb and its arguments must leave the verb at index 0.
	TArray<FString> Words = Args;
	UObject* Target = TW::Scripting::ResolveEditorTarget(Words);
	if (!Target)
	{
		return;
	}
	if (Words.IsEmpty())
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("tw.Editor: give a verb. Run tw.Editor help."));
		return;
	}
	const FString Verb = Words[0];
	Words.RemoveAt(0);
	// The asset's class picks the verb set, so the same verb word can be handled differently for a
	// Static Mesh and for another asset.
	const bool bDone =
		Target->IsA<UStaticMesh>() ? RunStaticMeshEditorVerb(Target, Verb, Words) : RunContextEditorVerb(Target, Verb, Words);
	UE_LOG(LogTarnwickScripting, Display, TEXT("tw.Editor %s: %s"), *Verb, bDone ? TEXT("OK") : TEXT("FAILED"));
}

void HandleModeCommand(const TArray<FString>& Args)
{
	bool bActive = false;
	if (Args.Num() != 1 || !TW::Scripting::ParseBool(Args[0], bActive))
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("Usage: tw.Mode <on|off>"));
		return;
	}
	UTWEditorUILibrary::SetTarnwickModeActive(bActive);
}

void HandleToolCommand(const TArray<FString>& Args)
{
	if (Args.Num() != 1)
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("Usage: tw.Tool <Paint|Select|Fit|Auto|Bake|QA>"));
		return;
	}
	UTWEditorUILibrary::StartModeTool(Args[0]);
}

void HandleScreenshotCommand(const TArray<FString>& Args)
{
	// The console splits at every blank; a file name in double quotes keeps its blanks.
	TArray<FString> Words = TW::Scripting::JoinQuotedWords(Args);
	if (Words.IsEmpty())
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("Usage: tw.Screenshot <File.png> [ObjectPath] [frames=N] [tab]"));
		return;
	}
	const FString Filename = Words[0];
	Words.RemoveAt(0);
	int32 Frames = 2;
	bool bWholeWindow = true;
	// From the last word to the first, so the leftmost frames= wins.
	for (int32 Index = Words.Num() - 1; Index >= 0; --Index)
	{
		FString Key, Value;
		if (Words[Index].Split(TEXT("="), &Key, &Value) && Key.Equals(TEXT("frames"), ESearchCase::IgnoreCase))
		{
			if (!TW::Scripting::ParseInt(Value, Frames))
			{
				UE_LOG(LogTarnwickScripting, Warning,
					   TEXT("tw.Screenshot: cannot read '%s'. Give frames=N, a whole number of frames."), *Words[Index]);
				return;
			}
			Words.RemoveAt(Index);
		}
		else if (Words[Index].Equals(TEXT("tab"), ESearchCase::IgnoreCase))
		{
			bWholeWindow = false;
			Words.RemoveAt(Index);
		}
	}
	UObject* Target = TW::Scripting::ResolveEditorTarget(Words);
	if (!Target)
	{
		return;
	}
	// The file name, options and path have been taken out by now, so a word still here is one that
	// nothing understood.
	if (!Words.IsEmpty())
	{
		UE_LOG(LogTarnwickScripting, Warning,
			   TEXT("tw.Screenshot: cannot read '%s'. After the file give an object path (beginning with /), frames=N or tab; "
					"a file name with blanks goes in double quotes."),
			   *Words[0]);
		return;
	}
	if (const TSharedPtr<IAssetEditorInstance> Editor = TW::Scripting::FindOpenEditor(Target))
	{
		Editor->FocusWindow(Target);
	}
	// Shared, because the ticker's lambda is const and has to count down across calls. With 2 the
	// ticks see 2, 1 and 0, and the third takes the picture; a negative number becomes 0 and fires
	// on the first tick.
	const TSharedRef<int32> Counter = MakeShared<int32>(FMath::Clamp(Frames, 0, 600));
	// Weak, so a countdown does not keep the asset alive; if it is gone when the count ends, no
	// picture is taken.
	const TWeakObjectPtr<UObject> WeakTarget = Target;
	// The lambda needs a key to remove its own map entry, and the ticker handle does not exist
	// until AddTicker has returned, so a running number serves instead.
	static int32 NextCountdown = 0;
	const int32 Countdown = NextCountdown++;
	GetScreenshotCountdowns().Add(Countdown, FTSTicker::GetCoreTicker().AddTicker(
												 TEXT("TWScreenshotCountdown"), 0.0f,
												 [Counter, WeakTarget, Filename, bWholeWindow, Countdown](float)
												 {
													 const int32 Count = (*Counter)--;
													 if (Count > 0)
													 {
														 return true;
													 }
													 GetScreenshotCountdowns().Remove(Countdown);
													 if (UObject* Alive = WeakTarget.Get())
													 {
														 UTWEditorUILibrary::TakeEditorScreenshot(Alive, Filename, bWholeWindow);
													 }
													 // False unregisters the ticker, which is why its map
													 // entry was removed just before.
													 return false;
												 }));
}

void RemoveScreenshotCountdowns()
{
	// The lambdas are code of this module, so a ticker left registered after unloading would call
	// into code that is no longer there.
	for (const TPair<int32, FTSTicker::FDelegateHandle>& Entry : GetScreenshotCountdowns())
	{
		FTSTicker::RemoveTicker(Entry.Value);
	}
	GetScreenshotCountdowns().Empty();
}
} // namespace TW::Console
