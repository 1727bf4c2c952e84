// The desktop platform of a host without a desktop: scripted answers (see IDesktopPlatform.h).
#pragma once

#include "IDesktopPlatform.h"

class FDesktopPlatformHeadless : public IDesktopPlatform
{
public:
	virtual bool OpenFileDialog(const void* ParentWindowHandle, const FString& DialogTitle, const FString& DefaultPath,
								const FString& DefaultFile, const FString& FileTypes, uint32 Flags,
								TArray<FString>& OutFilenames) override;
	virtual bool SaveFileDialog(const void* ParentWindowHandle, const FString& DialogTitle, const FString& DefaultPath,
								const FString& DefaultFile, const FString& FileTypes, uint32 Flags,
								TArray<FString>& OutFilenames) override;
	virtual bool OpenDirectoryDialog(const void* ParentWindowHandle, const FString& DialogTitle, const FString& DefaultPath,
									 FString& OutFolderName) override;

	virtual void PushScriptedAnswer(const FDesktopDialogAnswer& Answer) override { Answers.Add(Answer); }
	virtual void ClearScriptedAnswers() override { Answers.Reset(); }
	virtual int32 GetScriptedAnswerCount() const override { return Answers.Num(); }
	virtual const TArray<FDesktopDialogRequest>& GetDialogRequests() const override { return Requests; }

private:
	// Records the request and takes the next answer; false when the dialog is cancelled. Paths come back full.
	bool Answer(const FDesktopDialogRequest& Request, TArray<FString>& OutPaths);

	TArray<FDesktopDialogAnswer> Answers;
	TArray<FDesktopDialogRequest> Requests;
};
