/*
 * Plays input scripts into a real Slate window of a running host and checks the clicks, the
 * committed text, the saved picture and the errors. The fixture starts the loop in SetUp and ends
 * it in TearDown, while each test opens the window itself, so that the case without a window can
 * be tried too. HostInputScript::Run returns 0 on success and 1 on failure, and the reason for a
 * failure is looked up in the captured log.
 */
#include "HostEngineLoop.h"
#include "HostInputScript.h"
#include "TWTestTempFolder.h"

#include "Framework/Application/SlateApplication.h"
#include "ImageUtils.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDeviceCapture.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace
{
const FString FixturesDir = TEXT(TW_LAUNCH_FIXTURES_DIR);

// A running host (no plug-in modules) with one window: a button over a text box, each 30 pixels high.
class FHostWithWindow : public ::testing::Test
{
protected:
	// A failed ASSERT here skips the test body, but TearDown still runs, so Exit is also called on
	// a loop that did not start.
	virtual void SetUp() override
	{
		ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(R"({"Modules": []})"), *(Project + TEXT("/Tarnwick.uplugin"))));
		ASSERT_EQ(Loop.PreInit(TEXT("-taskthreads=1 -backgroundthreads=1"), Project), 0);
		ASSERT_TRUE(FSlateApplication::IsInitialized());
	}
	virtual void TearDown() override { Loop.Exit(); }

	// The two 30 pixel rows fill the 60 pixel client height: the button covers y 0 to 30 and the
	// text box y 30 to 60. Moving or resizing them changes what the coordinates in the script
	// files hit. The closing tick gives the window a frame before input is played into it.
	void OpenWindow()
	{
		// clang-format off
		FSlateApplication::Get().AddWindow(SNew(SWindow).ClientSize(FVector2D(200.0, 60.0)).ScreenPosition(FVector2D(40.0, 20.0))
			[
				SNew(SVerticalBox)
				+ SVerticalBox::Slot().AutoHeight()[SNew(SBox).HeightOverride(30.0f)
					[SNew(SButton).OnClicked_Lambda([this] { ++Clicks; return FReply::Handled(); })]]
				+ SVerticalBox::Slot().AutoHeight()[SNew(SBox).HeightOverride(30.0f)
					[SNew(SEditableTextBox).OnTextCommitted_Lambda([this](const FText& Text, ETextCommit::Type) { Typed = Text.ToString(); })]]
			]);
		// clang-format on
		Loop.Tick(0.0f);
	}

	// The order of these members matters: Project is built from ProjectFolder, and the folder,
	// declared first, is destroyed last, after the loop that uses it.
	const FTWTestTempFolder ProjectFolder{"TWInputScriptProject"};
	const FString Project{ProjectFolder.Path.string().c_str()};
	FHostEngineLoop Loop;
	int32 Clicks = 0;
	// Set when the text box commits its text, not on every key, so a script has to end the entry
	// for it to change.
	FString Typed;
};
} // namespace

TEST_F(FHostWithWindow, AnInputScriptDrivesTheWindowAndItsPictureIsSaved)
{
	OpenWindow();
	const FString Png = Project + TEXT("/Saved/Input.png");
	// With any earlier picture gone, the load below can only succeed on a file written by this
	// run.
	IFileManager::Get().Delete(*Png);
	ASSERT_EQ(HostInputScript::Run(FixturesDir / TEXT("ClickTwiceAndType.txt"), Png), 0);
	EXPECT_EQ(Clicks, 2);
	EXPECT_EQ(Typed, TEXT("tarnwick"));
	TArray<uint8> Bytes;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *Png));
	TArray<FColor> Pixels;
	int32 Width = 0, Height = 0;
	FString Error;
	ASSERT_TRUE(FImageUtils::PNGDecompressImage(Bytes, Pixels, Width, Height, Error)) << *Error;
	// The picture has the size of the client area, 200 by 60; the screen position adds nothing to
	// it.
	EXPECT_EQ(Width, 200);
	EXPECT_EQ(Height, 60);
}

TEST_F(FHostWithWindow, BadScriptsMissingFilesAndMissingWindowsFailWithAnError)
{
	FOutputDeviceCapture Capture;
	// No window yet: nothing to play into.
	EXPECT_EQ(HostInputScript::Run(FixturesDir / TEXT("ClickTwiceAndType.txt"), FString()), 1);
	EXPECT_TRUE(Capture.Contains(TEXT("Error: No window is open to play")));
	OpenWindow();
	const FString BadScript = FixturesDir / TEXT("BadCoordinate.txt");
	EXPECT_EQ(HostInputScript::Run(BadScript, FString()), 1);
	EXPECT_TRUE(Capture.HasLine(*(TEXT("LogInputScript: Error: ") + BadScript + TEXT(": Line 3: 'oops' is not a number"))));
	// The bad line is the third, so a count of 0 shows that the script is checked as a whole
	// before its first step is played. This has to be tested before the last run below, which does
	// play its input.
	EXPECT_EQ(Clicks, 0) << "a bad script plays no step";
	EXPECT_EQ(HostInputScript::Run(FixturesDir / TEXT("NoSuchScript.txt"), FString()), 1);
	EXPECT_TRUE(Capture.Contains(TEXT("NoSuchScript.txt cannot be read.")));
	// A picture that cannot be saved is an error, after the input was played.
	EXPECT_EQ(HostInputScript::Run(FixturesDir / TEXT("ClickTwiceAndType.txt"), TEXT("/proc/no/such/folder/Input.png")), 1);
	EXPECT_TRUE(Capture.Contains(TEXT("could not be saved to /proc/no/such/folder/Input.png")));
}

TEST_F(FHostWithWindow, APictureIsNeverSavedOverAFifoALinkOrAFolder)
{
	OpenWindow();
	const std::string Saved = std::string(*Project) + "/Saved";
	std::filesystem::create_directories(Saved);
	const std::string Other = Saved + "/Other.png";
	std::ofstream(Other) << "someone else's";
	struct FCase
	{
		const char* Name;
		std::function<void(const std::string&)> Make;
		const TCHAR* Kind;
	};
	// Each case makes something at the target path that must not be written to. Opening a FIFO for
	// writing can block until a reader turns up, so the refusal has to come before any such open.
	const FCase Cases[] = {
		{"Fifo.png", [](const std::string& P) { mkfifo(P.c_str(), 0644); }, TEXT("is a FIFO")},
		{"Link.png", [&](const std::string& P) { std::filesystem::create_symlink(Other, P); }, TEXT("is a symbolic link")},
		{"Folder.png", [](const std::string& P) { std::filesystem::create_directory(P); }, TEXT("is a folder")},
	};
	for (const FCase& Case : Cases)
	{
		const std::string Target = Saved + "/" + Case.Name;
		std::filesystem::remove_all(Target);
		Case.Make(Target);
		// symlink_status looks at the link itself. Following it would report the regular file
		// behind it, and a link replaced by a plain picture would go unnoticed below.
		const std::filesystem::file_type Kind = std::filesystem::symlink_status(Target).type();
		FOutputDeviceCapture Capture;
		EXPECT_EQ(HostInputScript::Run(FixturesDir / TEXT("ClickTwiceAndType.txt"), FString(Target.c_str())), 1) << Case.Name;
		EXPECT_TRUE(Capture.Contains(Case.Kind)) << Case.Name;
		EXPECT_EQ(std::filesystem::symlink_status(Target).type(), Kind) << Case.Name;
		std::filesystem::remove_all(Target);
	}
	// Writing through the link would have changed this file, even with the link itself left in
	// place.
	std::ifstream In(Other);
	EXPECT_EQ(std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()), "someone else's");
}
