#include "CoreGlobals.h"
#include "Logging/LogMacros.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDeviceFile.h"
#include "Misc/OutputDeviceRedirector.h"
#include "Misc/OutputDeviceStdOutput.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

DEFINE_LOG_CATEGORY_STATIC(LogTarnwickDeviceTest, Log, All);

TEST(FOutputDeviceStdOutput, PrintsOneLinePerMessageInTheEngineLayout)
{
	FOutputDeviceStdOutput StdOutput;
	GLog->AddOutputDevice(&StdOutput);
	testing::internal::CaptureStdout();
	UE_LOG(LogTarnwickDeviceTest, Error, TEXT("Tarnwick could not start its CoACD backend."));
	UE_LOG(LogTarnwickDeviceTest, Display, TEXT("TW_GOLDEN_DONE: cases=%d"), 3);
	UE_LOG(LogTarnwickDeviceTest, Log, TEXT("plain"));
	const std::string Printed = testing::internal::GetCapturedStdout();
	GLog->RemoveOutputDevice(&StdOutput);
	EXPECT_EQ(Printed, "LogTarnwickDeviceTest: Error: Tarnwick could not start its CoACD backend.\n"
					   "LogTarnwickDeviceTest: Display: TW_GOLDEN_DONE: cases=3\n"
					   "LogTarnwickDeviceTest: plain\n");
}

TEST(FOutputDeviceFile, CreatesItsFolderAndPrefixesTimeAndFrame)
{
	char Template[] = "/tmp/tw-log-XXXXXX";
	ASSERT_NE(mkdtemp(Template), nullptr);
	const FString Filename = FPaths::Combine(FString(Template), TEXT("Saved/Logs/Host.log"));
	{
		FOutputDeviceFile File(*Filename);
		GLog->AddOutputDevice(&File);
		UE_LOG(LogTarnwickDeviceTest, Warning, TEXT("first"));
		UE_LOG(LogTarnwickDeviceTest, Log, TEXT("second"));
		GLog->RemoveOutputDevice(&File);
		EXPECT_TRUE(File.IsOpened());
	}
	TArray<FString> Lines;
	ASSERT_TRUE(FFileHelper::LoadFileToStringArray(Lines, *Filename));
	ASSERT_EQ(Lines.Num(), 2);
	// "[YYYY.MM.DD-HH.MM.SS:mmm][fff]" is 30 characters.
	EXPECT_EQ(Lines[0].Mid(30), TEXT("LogTarnwickDeviceTest: Warning: first"));
	EXPECT_EQ(Lines[1].Mid(30), TEXT("LogTarnwickDeviceTest: second"));
	EXPECT_EQ(Lines[0][0], '[');
	EXPECT_EQ(Lines[0][24], ']');
	std::filesystem::remove_all(Template);

	FOutputDeviceFile Unwritable(TEXT("/proc/tw-no-such-dir/x.log"));
	Unwritable.Serialize(TEXT("dropped"), ELogVerbosity::Log, NAME_None);
	EXPECT_FALSE(Unwritable.IsOpened());
}
