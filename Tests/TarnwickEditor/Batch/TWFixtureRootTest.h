// A test fixture that mounts /Game/ on a temporary folder and gives each test a root of its own under it
// ("/Game/Fixtures<n>"), since packages created by one test stay in memory for the next.
#pragma once

#include "CoreMinimal.h"
#include "Misc/PackageName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

struct FTWFixtureRootTest : testing::Test
{
	std::filesystem::path Dir;
	FString Content;
	FString Root;

	void SetUp() override
	{
		static int32 Run = 0;
		Dir = std::filesystem::temp_directory_path() / ("TWFixtures_" + std::to_string(getpid()));
		std::filesystem::create_directories(Dir);
		Content = FString(Dir.string().c_str()) + TEXT("/Content/");
		FPackageName::RegisterMountPoint(TEXT("/Game/"), Content);
		Root = FString::Printf(TEXT("/Game/Fixtures%d"), ++Run);
	}
	void TearDown() override
	{
		FPackageName::UnRegisterMountPoint(TEXT("/Game/"), Content);
		std::error_code Ignored;
		std::filesystem::remove_all(Dir, Ignored);
	}

	std::filesystem::path FileOf(const TCHAR* Entry) const
	{
		FString File;
		EXPECT_TRUE(FPackageName::TryConvertLongPackageNameToFilename(Root + TEXT("/") + Entry, File,
																	  FPackageName::GetAssetPackageExtension()));
		return std::filesystem::path(*File);
	}
};
