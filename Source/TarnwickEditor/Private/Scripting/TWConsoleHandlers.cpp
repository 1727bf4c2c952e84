#include "Scripting/TWConsoleHandlers.h"

#include "TWLog.h"

namespace TWConsole
{
namespace
{
void ReplyNoEditorOpen()
{
	UE_LOG(LogTarnwickScripting, Warning, TEXT("No Tarnwick editor is open. Use tw.OpenEditor <ObjectPath> first."));
}
} // namespace

void HandlePaintReplayCommand(const TArray<FString>&)
{
	UE_LOG(LogTarnwickReplay, Display, TEXT("PaintReplay requires an open Tarnwick Static Mesh editor."));
}

void HandleOpenEditorCommand(const TArray<FString>& Args)
{
	if (Args.Num() != 1)
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("Usage: tw.OpenEditor <ObjectPath>"));
		return;
	}
	ReplyNoEditorOpen();
}

void HandleCloseEditorCommand(const TArray<FString>&)
{
	ReplyNoEditorOpen();
}

void HandleEditorCommand(const TArray<FString>&)
{
	ReplyNoEditorOpen();
}

void HandleModeCommand(const TArray<FString>&)
{
	ReplyNoEditorOpen();
}

void HandleToolCommand(const TArray<FString>&)
{
	ReplyNoEditorOpen();
}

void HandleScreenshotCommand(const TArray<FString>&)
{
	ReplyNoEditorOpen();
}
} // namespace TWConsole
