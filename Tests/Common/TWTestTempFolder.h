// A folder of its own in the temporary directory for the running test, removed with everything in it when the
// object goes. Its name holds the process id and the test's suite and name, so parallel runs never share one.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

struct FTWTestTempFolder
{
	std::filesystem::path Path;

	explicit FTWTestTempFolder(const std::string& Prefix)
	{
		const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
		const std::string Test = Info ? std::string(Info->test_suite_name()) + "_" + Info->name() : "NoTest";
		Path = std::filesystem::temp_directory_path() / (Prefix + "_" + std::to_string(getpid()) + "_" + Test);
		std::filesystem::remove_all(Path);
		std::filesystem::create_directories(Path);
	}
	~FTWTestTempFolder()
	{
		std::error_code Ignored;
		std::filesystem::remove_all(Path, Ignored);
	}
	FTWTestTempFolder(const FTWTestTempFolder&) = delete;
	FTWTestTempFolder& operator=(const FTWTestTempFolder&) = delete;

	// Writes Bytes to the file Name in the folder and returns its path; a file that could not be written fails the test.
	std::string Write(const std::string& Name, const std::string& Bytes) const
	{
		const std::string File = (Path / Name).string();
		std::ofstream Stream(File, std::ios::binary);
		Stream << Bytes;
		Stream.close();
		EXPECT_FALSE(Stream.fail()) << "could not write " << File;
		return File;
	}
	std::string File(const std::string& Name) const { return (Path / Name).string(); }
};
