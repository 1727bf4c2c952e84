/*
 * Runs the header tool as a separate process on headers written to a temporary directory, and
 * checks its exit code, its printed output and the files it leaves. Each test makes its own
 * directory, builds the command line from it and removes it at the end.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
struct FRunResult
{
	// Stays -1 if the pipe cannot be opened, and is set to -1 if the process ends other than by
	// exiting.
	int ExitCode = -1;
	std::string Output; // stdout and stderr
};

FRunResult RunHeaderTool(const std::string& Args)
{
	FRunResult Result;
	// popen captures standard output only, so errors are redirected into it. Args reaches the
	// shell unquoted and is split at spaces.
	const std::string Command = std::string(TW_HEADERTOOL_PATH) + " " + Args + " 2>&1";
	FILE* Pipe = popen(Command.c_str(), "r");
	if (!Pipe)
		return Result;
	std::array<char, 512> Buffer;
	while (fgets(Buffer.data(), Buffer.size(), Pipe))
		Result.Output += Buffer.data();
	// pclose waits for the process and returns a wait status, from which the exit code has to be
	// extracted.
	const int Status = pclose(Pipe);
	Result.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
	return Result;
}

std::filesystem::path MakeTempDir(const char* Name)
{
	// The process id keeps test programs running at the same time out of each other's directories.
	const std::filesystem::path Dir =
		std::filesystem::temp_directory_path() / ("TWHeaderTool_" + std::string(Name) + "_" + std::to_string(getpid()));
	std::filesystem::remove_all(Dir);
	std::filesystem::create_directories(Dir);
	return Dir;
}

void WriteText(const std::filesystem::path& Path, const std::string& Text)
{
	// The temporary stream closes at the end of the statement, so the text is on file before the
	// tool starts.
	std::ofstream(Path) << Text;
}
} // namespace

TEST(HeaderToolProgram, ReportsTheFirstErrorAsFileLineAndFails)
{
	const std::filesystem::path Dir = MakeTempDir("Bad");
	WriteText(
		Dir / "Bad.h",
		"#include \"Bad.generated.h\"\nUSTRUCT()\nstruct FBad\n{\n\tGENERATED_BODY()\n\tUPROPERTY(Bogus)\n\tint32 X;\n};\n");
	const FRunResult Result = RunHeaderTool("-Module=Bad -Output=" + (Dir / "Out").string() + " " + (Dir / "Bad.h").string());
	EXPECT_EQ(Result.ExitCode, 1);
	EXPECT_EQ(Result.Output, (Dir / "Bad.h").string() + ":6: error: unknown variable specifier 'Bogus'\n");
	EXPECT_FALSE(std::filesystem::exists(Dir / "Out" / "Bad.gen.cpp"));
	std::filesystem::remove_all(Dir);
}

TEST(HeaderToolProgram, WritesFilesAndLeavesUnchangedOnesAlone)
{
	const std::filesystem::path Dir = MakeTempDir("Good");
	const std::string Header =
		"#include \"Good.generated.h\"\nUSTRUCT()\nstruct FGood\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tint32 X = 1;\n};\n";
	WriteText(Dir / "Good.h", Header);
	const std::string Args = "-Module=Good -Output=" + (Dir / "Out").string() + " " + (Dir / "Good.h").string();
	ASSERT_EQ(RunHeaderTool(Args).ExitCode, 0);
	const std::filesystem::path Generated = Dir / "Out" / "Good.generated.h";
	ASSERT_TRUE(std::filesystem::exists(Generated));
	ASSERT_TRUE(std::filesystem::exists(Dir / "Out" / "Good.gen.cpp"));
	// Backdate the output, run again with the same header: the file must not be rewritten.
	const auto Old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
	std::filesystem::last_write_time(Generated, Old);
	ASSERT_EQ(RunHeaderTool(Args).ExitCode, 0);
	EXPECT_EQ(std::filesystem::last_write_time(Generated), Old);
	// A header whose GENERATED_BODY moved changes its generated header.
	WriteText(Dir / "Good.h", "\n" + Header);
	ASSERT_EQ(RunHeaderTool(Args).ExitCode, 0);
	EXPECT_NE(std::filesystem::last_write_time(Generated), Old);

	// A command line without output directory and headers gives 2, while an error in a header
	// gives 1.
	EXPECT_EQ(RunHeaderTool("-Module=Good").ExitCode, 2);
	std::filesystem::remove_all(Dir);
}
