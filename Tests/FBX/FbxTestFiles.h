// Temporary files for the FBX tests: each test writes into a folder of its own that is removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

struct FFbxTempFolder
{
	std::filesystem::path Path;

	FFbxTempFolder()
	{
		const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
		Path = std::filesystem::temp_directory_path() /
			   ("TarnwickFbx_" + std::to_string(getpid()) + "_" + Info->test_suite_name() + "_" + Info->name());
		std::filesystem::remove_all(Path);
		std::filesystem::create_directories(Path);
	}
	~FFbxTempFolder() { std::filesystem::remove_all(Path); }

	std::string Write(const std::string& Name, const std::string& Bytes) const
	{
		const std::string File = (Path / Name).string();
		std::ofstream(File, std::ios::binary) << Bytes;
		return File;
	}
	std::string File(const std::string& Name) const { return (Path / Name).string(); }
};
