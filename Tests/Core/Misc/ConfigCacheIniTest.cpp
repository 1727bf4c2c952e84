/*
 * Exercises the shared config cache through real ini files: values are set in memory, flushed to
 * disk and read back. Flushing with true also drops the cached copy, so the next read comes from
 * the file; flushing with false keeps it loaded.
 */
#include "HAL/FileManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDeviceCapture.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

namespace
{
// A fresh ini file of its own for one test; removed afterwards.
class FScopedIni
{
public:
	// The file is named after the running test, so this must be built inside a test body. Clearing
	// both file and cache keeps an earlier run from leaking in.
	FScopedIni()
		: Path(FPaths::ProjectIntermediateDir() + TEXT("Tests/Config/") +
			   ::testing::UnitTest::GetInstance()->current_test_info()->name() + TEXT(".ini"))
	{
		IFileManager::Get().Delete(*Path);
		GConfig->Flush(true, Path);
	}
	~FScopedIni()
	{
		// Flush before deleting: values still pending could otherwise recreate the file later.
		GConfig->Flush(true, Path);
		IFileManager::Get().Delete(*Path);
	}
	const FString Path;
};
} // namespace

TEST(FConfigCacheIni, ValuesSurviveAFlushAndLineBreaksStayInsideTheirValue)
{
	const FScopedIni Ini;
	// Holds a real line break and also a backslash followed by n. The file format must keep them
	// apart, or the second would read back as a line break.
	GConfig->SetString(TEXT("Section"), TEXT("Key"), TEXT("one\ntwo\\n"), Ini.Path);
	GConfig->SetString(TEXT("Section"), TEXT("Other"), TEXT("x=y"), Ini.Path);
	ASSERT_TRUE(GConfig->Flush(true, Ini.Path));
	FString Value;
	ASSERT_TRUE(GConfig->GetString(TEXT("Section"), TEXT("Key"), Value, Ini.Path));
	EXPECT_EQ(Value, FString(TEXT("one\ntwo\\n")));
	ASSERT_TRUE(GConfig->GetString(TEXT("Section"), TEXT("Other"), Value, Ini.Path));
	EXPECT_EQ(Value, FString(TEXT("x=y")));
	EXPECT_FALSE(GConfig->GetString(TEXT("Section"), TEXT("Missing"), Value, Ini.Path));
	EXPECT_TRUE(GConfig->RemoveKey(TEXT("Section"), TEXT("Key"), Ini.Path));
	ASSERT_TRUE(GConfig->Flush(true, Ini.Path));
	EXPECT_FALSE(GConfig->GetString(TEXT("Section"), TEXT("Key"), Value, Ini.Path));

	// Stray lines of a hand-edited file are skipped, the keys around them kept.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("stray\n[S]\nnoequals\n=v\nK=V\n[broken\n"), *Ini.Path));
	// Drops the cached copy so that the text just written to disk is what gets read.
	GConfig->Flush(true, Ini.Path);
	ASSERT_TRUE(GConfig->GetString(TEXT("S"), TEXT("K"), Value, Ini.Path));
	EXPECT_EQ(Value, FString(TEXT("V")));
}

TEST(FConfigCacheIni, ABareNameStandsForTheEditorConfigFolder)
{
	EXPECT_EQ(FConfigCacheIni::NormalizeConfigIniPath(TEXT("EditorLayout")),
			  FPaths::ProjectSavedDir() + TEXT("Config/LinuxEditor/EditorLayout.ini"));
	EXPECT_EQ(FConfigCacheIni::NormalizeConfigIniPath(TEXT("/tmp/Layout.ini")), FString(TEXT("/tmp/Layout.ini")));
	EXPECT_EQ(GEditorLayoutIni, FString(TEXT("EditorLayout")));
}

TEST(FConfigCacheIni, AWriteThatFailsIsReportedAndTheValuesStayToBeWrittenLater)
{
	const FScopedIni Blocker;
	// The ini's folder is a file, so the ini cannot be written.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("not a folder"), *Blocker.Path));
	const FString Path = Blocker.Path + TEXT("/Layout.ini");
	GConfig->SetString(TEXT("S"), TEXT("K"), TEXT("V"), Path);
	FOutputDeviceCapture Log;
	// The failed write must not discard the values, as they exist nowhere else.
	EXPECT_FALSE(GConfig->Flush(false, Path));
	EXPECT_TRUE(Log.Contains(TEXT("keeps its last saved contents")));
	FString Value;
	ASSERT_TRUE(GConfig->GetString(TEXT("S"), TEXT("K"), Value, Path)) << "the value is still in memory";
	EXPECT_EQ(Value, FString(TEXT("V")));
	IFileManager::Get().Delete(*Blocker.Path);
	EXPECT_TRUE(GConfig->Flush(true, Path)) << "the next flush writes it";
	ASSERT_TRUE(GConfig->GetString(TEXT("S"), TEXT("K"), Value, Path));
	EXPECT_EQ(Value, FString(TEXT("V")));
	// The flush put a folder where the blocking file stood. The ini goes first so that the folder
	// is empty when deleted.
	IFileManager::Get().Delete(*Path);
	IFileManager::Get().DeleteDirectory(*Blocker.Path);
}
