// What stands at a path, as text: compared before and after an operation that must leave the path as it was.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace TW::TestPaths
{
// The bytes of the file at Path; empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& Path)
{
	std::ifstream In(Path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// The kind of entry at Path (not following a link), a link's target and a regular file's bytes.
inline std::string Describe(const std::filesystem::path& Path)
{
	std::error_code Ec;
	const std::filesystem::file_status Status = std::filesystem::symlink_status(Path, Ec);
	std::string Text = std::to_string(int(Status.type()));
	if (std::filesystem::is_symlink(Status))
	{
		Text += " -> " + std::filesystem::read_symlink(Path, Ec).string();
	}
	else if (std::filesystem::is_regular_file(Status))
	{
		Text += " " + ReadBytes(Path);
	}
	return Text;
}
} // namespace TW::TestPaths
