// IDesktopPlatform: the desktop's file and folder dialogs. The host has no desktop: a dialog is answered at once
// from a queue of scripted answers (tests push them; a headless run pushes them with the console command
// "DesktopPlatform.ScriptDialogAnswer <path>..." or "DesktopPlatform.ScriptDialogAnswer Cancel"). With the queue
// empty a dialog is cancelled. A dialog that opens files or a folder only accepts paths that exist, as a real
// dialog would; a path that does not exist cancels it with a warning. Every dialog is logged and recorded. Game
// thread only.
#pragma once

#include "CoreMinimal.h"

namespace EFileDialogFlags
{
enum Type
{
	None = 0x00,
	// The open-file dialog may return several files.
	Multiple = 0x01
};
} // namespace EFileDialogFlags

// Host: the answer of one scripted dialog. bAccepted false is the user pressing Cancel.
struct FDesktopDialogAnswer
{
	bool bAccepted = false;
	TArray<FString> Paths;
};

// Host: what one dialog was asked to show.
struct FDesktopDialogRequest
{
	enum class EKind : uint8
	{
		OpenFile,
		SaveFile,
		OpenDirectory
	};
	EKind Kind = EKind::OpenFile;
	FString Title;
	FString DefaultPath;
	FString DefaultFile;
	FString FileTypes;
	uint32 Flags = 0;
};

class IDesktopPlatform
{
public:
	virtual ~IDesktopPlatform() = default;

	// True when the user chose at least one file; OutFilenames then holds the full paths (one unless Flags has
	// Multiple). FileTypes is "Description|*.ext;*.ext2|Description|*.ext3".
	virtual bool OpenFileDialog(const void* ParentWindowHandle, const FString& DialogTitle, const FString& DefaultPath,
								const FString& DefaultFile, const FString& FileTypes, uint32 Flags,
								TArray<FString>& OutFilenames) = 0;
	// True when the user chose a file name (the file need not exist); OutFilenames then holds its full path.
	virtual bool SaveFileDialog(const void* ParentWindowHandle, const FString& DialogTitle, const FString& DefaultPath,
								const FString& DefaultFile, const FString& FileTypes, uint32 Flags,
								TArray<FString>& OutFilenames) = 0;
	// True when the user chose a folder; OutFolderName is its full path.
	virtual bool OpenDirectoryDialog(const void* ParentWindowHandle, const FString& DialogTitle, const FString& DefaultPath,
									 FString& OutFolderName) = 0;

	// ---- Host ----
	virtual void PushScriptedAnswer(const FDesktopDialogAnswer& Answer) = 0;
	virtual void ClearScriptedAnswers() = 0;
	virtual int32 GetScriptedAnswerCount() const = 0;
	// The dialogs shown so far, oldest first.
	virtual const TArray<FDesktopDialogRequest>& GetDialogRequests() const = 0;
};
