/*
 * Turns each dialog call into a request record and lets Answer settle it from a queue of scripted
 * answers. Answer records the request, takes the front answer, checks its paths and returns them
 * in full form. Each request uses up one answer if there is one, so answers must be pushed in the
 * order the dialogs will appear.
 */
#include "DesktopPlatformHeadless.h"

#include "Logging/LogMacros.h"
#include "Misc/Paths.h"

DEFINE_LOG_CATEGORY_STATIC(LogDesktopPlatform, Log, All);

bool FDesktopPlatformHeadless::Answer(const FDesktopDialogRequest& Request, TArray<FString>& OutPaths)
{
	// Recorded before the outcome is known, so cancelled dialogs are listed too.
	Requests.Add(Request);
	OutPaths.Reset();
	if (Answers.Num() == 0)
	{
		UE_LOG(LogDesktopPlatform, Display, TEXT("Dialog \"%s\": no scripted answer; cancelled"), *Request.Title);
		return false;
	}
	// A copy, because RemoveAt destroys the element. The answer is used up even if its paths are
	// rejected below.
	const FDesktopDialogAnswer Scripted = Answers[0];
	Answers.RemoveAt(0);
	if (!Scripted.bAccepted || Scripted.Paths.Num() == 0)
	{
		UE_LOG(LogDesktopPlatform, Display, TEXT("Dialog \"%s\": cancelled"), *Request.Title);
		return false;
	}
	// Multiple counts for open-file dialogs only; a save dialog given that flag still returns one
	// path.
	const bool bMultiple =
		Request.Kind == FDesktopDialogRequest::EKind::OpenFile && (Request.Flags & EFileDialogFlags::Multiple) != 0;
	for (const FString& Path : Scripted.Paths)
	{
		if (Path.IsEmpty())
		{
			continue;
		}
		const FString Full = FPaths::ConvertRelativePathToFull(Path);
		const bool bMustExist = Request.Kind != FDesktopDialogRequest::EKind::SaveFile;
		const bool bExists = Request.Kind == FDesktopDialogRequest::EKind::OpenDirectory ? FPaths::DirectoryExists(Full)
																						 : FPaths::FileExists(Full);
		if (bMustExist && !bExists)
		{
			UE_LOG(LogDesktopPlatform, Warning, TEXT("Dialog \"%s\": the scripted path %s does not exist; cancelled"),
				   *Request.Title, *Full);
			// One missing path discards the whole selection, including paths already accepted. In
			// a single-choice dialog, paths after the first non-empty one are not looked at.
			OutPaths.Reset();
			return false;
		}
		OutPaths.Add(Full);
		if (!bMultiple)
		{
			break;
		}
	}
	if (OutPaths.Num() == 0)
	{
		UE_LOG(LogDesktopPlatform, Display, TEXT("Dialog \"%s\": cancelled"), *Request.Title);
		return false;
	}
	UE_LOG(LogDesktopPlatform, Display, TEXT("Dialog \"%s\": %s"), *Request.Title, *FString::Join(OutPaths, TEXT(", ")));
	return true;
}

bool FDesktopPlatformHeadless::OpenFileDialog(const void*, const FString& DialogTitle, const FString& DefaultPath,
											  const FString& DefaultFile, const FString& FileTypes, uint32 Flags,
											  TArray<FString>& OutFilenames)
{
	return Answer({FDesktopDialogRequest::EKind::OpenFile, DialogTitle, DefaultPath, DefaultFile, FileTypes, Flags},
				  OutFilenames);
}

bool FDesktopPlatformHeadless::SaveFileDialog(const void*, const FString& DialogTitle, const FString& DefaultPath,
											  const FString& DefaultFile, const FString& FileTypes, uint32 Flags,
											  TArray<FString>& OutFilenames)
{
	return Answer({FDesktopDialogRequest::EKind::SaveFile, DialogTitle, DefaultPath, DefaultFile, FileTypes, Flags},
				  OutFilenames);
}

bool FDesktopPlatformHeadless::OpenDirectoryDialog(const void*, const FString& DialogTitle, const FString& DefaultPath,
												   FString& OutFolderName)
{
	TArray<FString> Paths;
	if (!Answer({FDesktopDialogRequest::EKind::OpenDirectory, DialogTitle, DefaultPath, FString(), FString(), 0}, Paths))
	{
		return false;
	}
	// Answer returns true only with at least one path, so index 0 exists. On cancel OutFolderName
	// keeps its old value, whereas the file dialogs empty their array.
	OutFolderName = Paths[0];
	return true;
}
