/*
 * Plays a text script of input into a Slate window, optionally saves that window's picture, then
 * runs frames until the core ticker is empty or a limit is reached. Run does all its checks of the
 * file, the script and the window before the first step is played, so a failure there leaves the
 * host untouched. A failed picture only sets the result, and the closing frames still run. The
 * target window is looked up once for playing and again for the picture, because the script may
 * open or close windows.
 */
#include "HostInputScript.h"

#include "Containers/Ticker.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Application/SlateInputScript.h"
#include "HAL/FileManager.h"
#include "ImageUtils.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputFileWriter.h"
#include "Misc/Paths.h"
#include "Widgets/SWindow.h"

DEFINE_LOG_CATEGORY_STATIC(LogInputScript, Log, All);

namespace
{
// The most frames the end of a script runs for the work left on the core ticker, as the end of -ExecCmds does.
constexpr int32 MaxFramesAfterEnd = 600;

// Null when Slate was never created, as in a host that cannot render, or when no window is open.
// Callers must test the result.
TSharedPtr<SWindow> FindTargetWindow()
{
	if (!FSlateApplication::IsInitialized())
	{
		return nullptr;
	}
	const FSlateApplication& App = FSlateApplication::Get();
	if (const TSharedPtr<SWindow> Active = App.GetActiveTopLevelWindow())
	{
		return Active;
	}
	const TArray<TSharedRef<SWindow>>& Windows = App.GetTopLevelWindows();
	return Windows.IsEmpty() ? nullptr : TSharedPtr<SWindow>(Windows[0]);
}

bool SaveScreenshot(const TSharedRef<SWindow>& Window, const FString& Path)
{
	TArray<FColor> Pixels;
	FIntVector Size;
	if (!FSlateApplication::Get().TakeScreenshot(Window, Pixels, Size))
	{
		UE_LOG(LogInputScript, Error, TEXT("The window's picture could not be made for %s."), *Path);
		return false;
	}
	TArray64<uint8> Png;
	FImageUtils::PNGCompressImageArray(Size.X, Size.Y, Pixels, Png);
	// Preset because an empty Png ends the condition below before Write can supply a reason of its
	// own.
	FString Error = TEXT("the picture could not be compressed");
	// A bare file name has an empty folder part, and then no directory is made.
	const FString Folder = FPaths::GetPath(Path);
	if (Png.IsEmpty() || (!Folder.IsEmpty() && !IFileManager::Get().MakeDirectory(*Folder, true)) ||
		!FOutputFileWriter::Write(Path, Png.GetData(), Png.Num(), Error))
	{
		UE_LOG(LogInputScript, Error, TEXT("The window's picture could not be saved to %s: %s."), *Path, *Error);
		return false;
	}
	UE_LOG(LogInputScript, Display, TEXT("Saved a %dx%d picture of the window to %s."), Size.X, Size.Y, *Path);
	return true;
}
} // namespace

int32 HostInputScript::Run(const FString& ScriptPath, const FString& ScreenshotPath, const TFunction<void(float)>& TickTime)
{
	// The size is asked for first so that an oversized file is refused without being read into
	// memory. A file of exactly MaxScriptBytes is still accepted.
	const int64 Bytes = IFileManager::Get().FileSize(*ScriptPath);
	if (Bytes > MaxScriptBytes)
	{
		UE_LOG(LogInputScript, Error, TEXT("The input script %s is larger than %lld bytes."), *ScriptPath, MaxScriptBytes);
		return 1;
	}
	FString Text;
	// A negative size means the file was not found; it passes the limit test above and is reported
	// here as unreadable.
	if (Bytes < 0 || !FFileHelper::LoadFileToString(Text, *ScriptPath))
	{
		UE_LOG(LogInputScript, Error, TEXT("The input script %s cannot be read."), *ScriptPath);
		return 1;
	}
	FSlateInputScript Script;
	FString Error;
	// The whole text is parsed before anything is played, so an error in the last line still
	// prevents the first step.
	if (!Script.Parse(Text, Error))
	{
		UE_LOG(LogInputScript, Error, TEXT("%s: %s"), *ScriptPath, *Error);
		return 1;
	}
	const TSharedPtr<SWindow> Window = FindTargetWindow();
	if (!Window.IsValid())
	{
		UE_LOG(LogInputScript, Error, TEXT("No window is open to play %s into."), *ScriptPath);
		return 1;
	}
	Script.Play(Window.ToSharedRef(), TickTime);
	UE_LOG(LogInputScript, Display, TEXT("Played %d input steps from %s."), Script.NumSteps(), *ScriptPath);
	// The picture shows the window as the script left it, before the work below lets notifications fade.
	int32 Result = 0;
	if (!ScreenshotPath.IsEmpty())
	{
		const TSharedPtr<SWindow> Shown = FindTargetWindow();
		if (!Shown.IsValid())
		{
			UE_LOG(LogInputScript, Error, TEXT("No window is open to take the picture %s of."), *ScreenshotPath);
			Result = 1;
		}
		else if (!SaveScreenshot(Shown.ToSharedRef(), ScreenshotPath))
		{
			Result = 1;
		}
	}
	// Work that the script's commands left on the core ticker (a screenshot a few frames later) still runs.
	for (int32 Extra = 0; TickTime && Extra < MaxFramesAfterEnd && FTSTicker::GetCoreTicker().HasTickers(); ++Extra)
	{
		// These frames advance time by zero seconds. The frame limit keeps a ticker that never
		// finishes from holding the host here for good.
		TickTime(0.0f);
	}
	return Result;
}
