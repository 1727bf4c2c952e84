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

	std::string Write(const std::string& Name, const std::string& Bytes) const
	{
		const std::string File = (Path / Name).string();
		std::ofstream(File, std::ios::binary) << Bytes;
		return File;
	}
	std::string File(const std::string& Name) const { return (Path / Name).string(); }
};
