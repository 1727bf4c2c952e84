/*
 * Runs the platform's file and folder dialogs from scripted answers, so that no window opens. A
 * test queues answers on the shared IDesktopPlatform, either directly or through a console
 * command, then calls a dialog, which takes the answer at the front of the queue and checks its
 * paths against the disk. The fixture therefore writes two real files first, and it empties the
 * queue before and after a test because the queue belongs to the platform object and not to the
 * fixture.
 */
#include "DesktopPlatformModule.h"
#include "HAL/FileManager.h"
#include "CoreGlobals.h"
#include "HAL/IConsoleManager.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDeviceCapture.h"
#include "Misc/OutputDeviceRedirector.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

namespace
{
class FDesktopDialogs : public ::testing::Test
{
protected:
	virtual void SetUp() override
	{
		Platform = FDesktopPlatformModule::Get();
		ASSERT_NE(Platform, nullptr);
		// An answer left over from an earlier test would be handed to the first dialog here.
		Platform->ClearScriptedAnswers();
		Folder = FPaths::ConvertRelativePathToFull(FPaths::ProjectIntermediateDir() + TEXT("Tests/DesktopPlatform"));
		Existing = Folder + TEXT("/Crate.fbx");
		ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("fbx"), *Existing));
		ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("obj"), *(Folder + TEXT("/Rock.obj"))));
	}
	virtual void TearDown() override { Platform->ClearScriptedAnswers(); }

	IDesktopPlatform* Platform = nullptr;
	FString Folder;
	FString Existing;
};
} // namespace

TEST_F(FDesktopDialogs, EachDialogTakesTheNextScriptedAnswerOrIsCancelled)
{
	// The fixture does not write this file, so it is refused as a file to open but accepted as a
	// name to save under.
	const FString Missing = Folder + TEXT("/Missing.fbx");
	struct FCase
	{
		const TCHAR* Name;
		FDesktopDialogRequest::EKind Kind;
		uint32 Flags;
		FDesktopDialogAnswer Answer;
		bool bExpected;
		TArray<FString> ExpectedPaths;
	};
	// The first value of an answer is whether the dialog was accepted. The first row pairs a valid
	// path with false, which shows that a cancelled dialog returns no paths even when some were
	// scripted.
	const FCase Cases[] = {
		{TEXT("open, cancelled"), FDesktopDialogRequest::EKind::OpenFile, 0, {false, {Existing}}, false, {}},
		{TEXT("open, one file"), FDesktopDialogRequest::EKind::OpenFile, 0, {true, {Existing}}, true, {Existing}},
		{TEXT("open, only the first of several"),
		 FDesktopDialogRequest::EKind::OpenFile,
		 0,
		 {true, {Existing, Folder + TEXT("/Rock.obj")}},
		 true,
		 {Existing}},
		{TEXT("open, several"),
		 FDesktopDialogRequest::EKind::OpenFile,
		 EFileDialogFlags::Multiple,
		 {true, {Existing, Folder + TEXT("/Rock.obj")}},
		 true,
		 {Existing, Folder + TEXT("/Rock.obj")}},
		{TEXT("open, a missing file"), FDesktopDialogRequest::EKind::OpenFile, 0, {true, {Missing}}, false, {}},
		{TEXT("open, a folder as file"), FDesktopDialogRequest::EKind::OpenFile, 0, {true, {Folder}}, false, {}},
		{TEXT("open, accepted without a path"), FDesktopDialogRequest::EKind::OpenFile, 0, {true, {}}, false, {}},
		{TEXT("save, a new file"), FDesktopDialogRequest::EKind::SaveFile, 0, {true, {Missing}}, true, {Missing}},
		{TEXT("folder"), FDesktopDialogRequest::EKind::OpenDirectory, 0, {true, {Folder}}, true, {Folder}},
		{TEXT("folder, missing"), FDesktopDialogRequest::EKind::OpenDirectory, 0, {true, {Folder + TEXT("/Nope")}}, false, {}},
	};
	for (const FCase& Case : Cases)
	{
		Platform->PushScriptedAnswer(Case.Answer);
		TArray<FString> Paths;
		bool bResult = false;
		switch (Case.Kind)
		{
			case FDesktopDialogRequest::EKind::OpenFile:
				bResult = Platform->OpenFileDialog(nullptr, TEXT("Import Simple Collision"), FString(), FString(),
												   TEXT("Collision Meshes (*.fbx;*.obj)|*.fbx;*.obj"), Case.Flags, Paths);
				break;
			case FDesktopDialogRequest::EKind::SaveFile:
				bResult = Platform->SaveFileDialog(nullptr, TEXT("Export Simple Collision"), FString(), TEXT("Crate.fbx"),
												   TEXT("FBX Files (*.fbx)|*.fbx"), Case.Flags, Paths);
				break;
			case FDesktopDialogRequest::EKind::OpenDirectory:
			{
				FString FolderName;
				bResult =
					Platform->OpenDirectoryDialog(nullptr, TEXT("Export Simple Collision To Folder"), FString(), FolderName);
				// This dialog returns one string, so it is wrapped to compare like the others; on
				// refusal Paths stays empty whatever FolderName holds.
				if (bResult)
					Paths.Add(FolderName);
				break;
			}
		}
		EXPECT_EQ(bResult, Case.bExpected) << Case.Name;
		EXPECT_EQ(Paths, Case.ExpectedPaths) << Case.Name;
		// One answer was pushed for this case, so zero means that the dialog took it even when it
		// refused the path.
		EXPECT_EQ(Platform->GetScriptedAnswerCount(), 0) << Case.Name;
	}
	// Without an answer a dialog is cancelled; every dialog is recorded with what it showed.
	TArray<FString> Paths;
	EXPECT_FALSE(Platform->SaveFileDialog(nullptr, TEXT("Export"), TEXT("/tmp"), TEXT("A.fbx"), TEXT("FBX Files (*.fbx)|*.fbx"),
										  0, Paths));
	const FDesktopDialogRequest& Last = Platform->GetDialogRequests().Last();
	EXPECT_EQ(Last.Kind, FDesktopDialogRequest::EKind::SaveFile);
	EXPECT_EQ(Last.Title, FString(TEXT("Export")));
	EXPECT_EQ(Last.DefaultFile, FString(TEXT("A.fbx")));
	EXPECT_EQ(Last.FileTypes, FString(TEXT("FBX Files (*.fbx)|*.fbx")));
}

TEST_F(FDesktopDialogs, AHeadlessRunScriptsAnswersWithAConsoleCommand)
{
	// The two commands queue their answers in order: the path goes to the first dialog below and
	// the cancel to the second.
	ASSERT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput(*(TEXT("DesktopPlatform.ScriptDialogAnswer ") + Existing), *GLog,
															   nullptr));
	ASSERT_TRUE(
		IConsoleManager::Get().ProcessUserConsoleInput(TEXT("DesktopPlatform.ScriptDialogAnswer Cancel"), *GLog, nullptr));
	TArray<FString> Paths;
	EXPECT_TRUE(Platform->OpenFileDialog(nullptr, TEXT("Import"), FString(), FString(), TEXT("All (*.*)|*.*"), 0, Paths));
	EXPECT_EQ(Paths, TArray<FString>{Existing});
	EXPECT_FALSE(Platform->OpenFileDialog(nullptr, TEXT("Import"), FString(), FString(), TEXT("All (*.*)|*.*"), 0, Paths));
	// Paths still held Existing from the first call, so an empty array shows that a cancelled
	// dialog clears its output.
	EXPECT_TRUE(Paths.IsEmpty());
}
