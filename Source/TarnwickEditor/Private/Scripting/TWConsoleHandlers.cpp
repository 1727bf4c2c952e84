#include "Scripting/TWConsoleHandlers.h"

#include "Containers/Ticker.h"
#include "Scripting/TWEditorUILibrary.h"
#include "Scripting/TWScripting.h"
#include "StaticMeshEditor/TWStaticMeshViewportClient.h"
#include "TWLog.h"
#include "Toolkits/IAssetEditorInstance.h"
#include "UObject/WeakObjectPtrTemplates.h"

namespace TWConsole
{
namespace
{
void ReplyNoEditorOpen()
{
	UE_LOG(LogTarnwickScripting, Warning, TEXT("No Tarnwick editor is open. Use tw.OpenEditor <ObjectPath> first."));
}
} // namespace

void HandlePaintReplayCommand(const TArray<FString>& Args)
{
	if (const TSharedPtr<FTWStaticMeshViewportClient> Client = FTWStaticMeshViewportClient::MostRecentClient.Pin())
	{
		Client->RunPaintReplayCommand(Args);
		return;
	}
	UE_LOG(LogTarnwickReplay, Display, TEXT("PaintReplay requires an open Tarnwick Static Mesh editor."));
}

void HandleOpenEditorCommand(const TArray<FString>& Args)
{
	if (Args.Num() != 1)
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("Usage: tw.OpenEditor <ObjectPath>"));
		return;
	}
	UObject* Asset = TWScripting::LoadObjectFromPath(Args[0]);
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
	if (UObject* Target = TWScripting::ResolveEditorTarget(Words))
	{
		UTWEditorUILibrary::CloseTarnwickEditor(Target);
	}
}

void HandleEditorCommand(const TArray<FString>&)
{
	ReplyNoEditorOpen();
}

void HandleModeCommand(const TArray<FString>& Args)
{
	bool bActive = false;
	if (Args.Num() != 1 || !TWScripting::ParseBool(Args[0], bActive))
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
	if (Args.IsEmpty())
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("Usage: tw.Screenshot <File.png> [ObjectPath] [frames=N] [tab]"));
		return;
	}
	const FString Filename = Args[0];
	TArray<FString> Words(Args.GetData() + 1, Args.Num() - 1);
	int32 Frames = 2;
	bool bWholeWindow = true;
	// From the last word to the first, so the leftmost readable frames= wins.
	for (int32 Index = Words.Num() - 1; Index >= 0; --Index)
	{
		FString Key, Value;
		int32 Parsed = 0;
		if (Words[Index].Split(TEXT("="), &Key, &Value) && Key.Equals(TEXT("frames"), ESearchCase::IgnoreCase) &&
			TWScripting::ParseInt(Value, Parsed))
		{
			Frames = Parsed;
			Words.RemoveAt(Index);
		}
		else if (Words[Index].Equals(TEXT("tab"), ESearchCase::IgnoreCase))
		{
			bWholeWindow = false;
			Words.RemoveAt(Index);
		}
	}
	UObject* Target = TWScripting::ResolveEditorTarget(Words);
	if (!Target)
	{
		return;
	}
	if (const TSharedPtr<IAssetEditorInstance> Editor = TWScripting::FindOpenEditor(Target))
	{
		Editor->FocusWindow(Target);
	}
	const TSharedRef<int32> Counter = MakeShared<int32>(FMath::Clamp(Frames, 0, 600));
	const TWeakObjectPtr<UObject> WeakTarget = Target;
	FTSTicker::GetCoreTicker().AddTicker(TEXT("TWScreenshotCountdown"), 0.0f,
										 [Counter, WeakTarget, Filename, bWholeWindow](float)
										 {
											 const int32 Count = (*Counter)--;
											 if (Count > 0)
												 return true;
											 if (UObject* Alive = WeakTarget.Get())
												 UTWEditorUILibrary::TakeEditorScreenshot(Alive, Filename, bWholeWindow);
											 return false;
										 });
}
} // namespace TWConsole
