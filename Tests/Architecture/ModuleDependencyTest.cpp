// The folder tree is the dependency diagram. These tests read every source file's #include lines, resolve each one
// against the headers of the tree, and check the walls between the host layer, the solver and the editor module.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
struct FInclude
{
	std::string File; // the including file, relative to the root
	std::string Path; // as written between the quotes
};

const fs::path Root = TW_SOURCE_ROOT;

bool IsSourceFile(const fs::path& Path)
{
	const std::string Ext = Path.extension().string();
	return Ext == ".h" || Ext == ".hpp" || Ext == ".cpp" || Ext == ".inl";
}

std::string Relative(const fs::path& Path)
{
	return fs::relative(Path, Root).generic_string();
}

// The path of a line of the form #include "Path", or empty.
std::string QuotedInclude(const std::string& Line)
{
	size_t At = Line.find_first_not_of(" \t");
	if (At == std::string::npos || Line[At] != '#')
	{
		return std::string();
	}
	At = Line.find_first_not_of(" \t", At + 1);
	if (At == std::string::npos || Line.compare(At, 7, "include") != 0)
	{
		return std::string();
	}
	const size_t Open = Line.find_first_not_of(" \t", At + 7);
	if (Open == std::string::npos || Line[Open] != '"')
	{
		return std::string();
	}
	const size_t Close = Line.find('"', Open + 1);
	return Close == std::string::npos ? std::string() : Line.substr(Open + 1, Close - Open - 1);
}

std::vector<FInclude> ReadIncludes(const fs::path& Folder)
{
	std::vector<FInclude> Result;
	if (!fs::exists(Folder))
	{
		return Result;
	}
	for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Folder))
	{
		if (!Entry.is_regular_file() || !IsSourceFile(Entry.path()))
		{
			continue;
		}
		std::ifstream Stream(Entry.path());
		std::string Line;
		while (std::getline(Stream, Line))
		{
			const std::string Path = QuotedInclude(Line);
			if (!Path.empty())
			{
				Result.push_back({Relative(Entry.path()), Path});
			}
		}
	}
	return Result;
}

// Every header of the tree, keyed by each path it can be included by: relative to its Public/Private folder (or to
// any folder above it, for folders without one), so "Containers/Array.h" names Host/Runtime/Core/Public/Containers/Array.h.
std::multimap<std::string, std::string> IndexHeaders()
{
	std::multimap<std::string, std::string> Index;
	for (const char* Top : {"Host", "Source"})
	{
		for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Root / Top))
		{
			if (!Entry.is_regular_file() || Entry.path().extension() != ".h")
			{
				continue;
			}
			const std::string Full = Relative(Entry.path());
			std::vector<std::string> Parts;
			for (const fs::path& Part : fs::path(Full))
			{
				Parts.push_back(Part.string());
			}
			for (size_t Start = 1; Start < Parts.size(); ++Start)
			{
				std::string Key;
				for (size_t Index = Start; Index < Parts.size(); ++Index)
				{
					Key += (Key.empty() ? "" : "/") + Parts[Index];
				}
				Index.emplace(Key, Full);
			}
		}
	}
	return Index;
}

// The files an include can mean; a path relative to the including file's folder wins.
std::vector<std::string> Resolve(const std::multimap<std::string, std::string>& Index, const FInclude& Include)
{
	const fs::path Sibling = (Root / Include.File).parent_path() / Include.Path;
	if (fs::exists(Sibling))
	{
		return {Relative(fs::weakly_canonical(Sibling))};
	}
	std::vector<std::string> Result;
	const auto [Begin, End] = Index.equal_range(Include.Path);
	for (auto It = Begin; It != End; ++It)
	{
		Result.push_back(It->second);
	}
	return Result;
}

bool StartsWith(const std::string& Text, const std::string& Prefix)
{
	return Text.compare(0, Prefix.size(), Prefix) == 0;
}

// Lists every include under Folder whose resolved headers all fail Allowed (an include nothing resolves is a system
// or generated header and is left to the compiler).
template <typename PredicateType> std::vector<std::string> FindViolations(const char* Folder, PredicateType Allowed)
{
	static const std::multimap<std::string, std::string> Index = IndexHeaders();
	std::vector<std::string> Violations;
	for (const FInclude& Include : ReadIncludes(Root / Folder))
	{
		const std::vector<std::string> Targets = Resolve(Index, Include);
		bool bAnyAllowed = Targets.empty();
		for (const std::string& Target : Targets)
		{
			bAnyAllowed = bAnyAllowed || Allowed(Include.File, Target);
		}
		if (!bAnyAllowed)
		{
			Violations.push_back(Include.File + " includes " + Include.Path + " (" + Targets.front() + ")");
		}
	}
	return Violations;
}

std::string Join(const std::vector<std::string>& Lines)
{
	std::string Out;
	for (const std::string& Line : Lines)
	{
		Out += Line + "\n";
	}
	return Out;
}
} // namespace

TEST(ModuleDependencies, HostNeverIncludesThePlugIn)
{
	const std::vector<std::string> Violations =
		FindViolations("Host", [](const std::string&, const std::string& Target) { return StartsWith(Target, "Host/"); });
	EXPECT_TRUE(Violations.empty()) << Join(Violations);
}

TEST(ModuleDependencies, SolverUsesOnlyCoreAndItsThirdPartyLibraries)
{
	auto Allowed = [](const std::string&, const std::string& Target)
	{
		return StartsWith(Target, "Host/Runtime/Core/") || StartsWith(Target, "Host/ThirdParty/CDT/") ||
			   StartsWith(Target, "Source/TarnwickCoACD/") || StartsWith(Target, "Source/ThirdParty/CoACD/");
	};
	std::vector<std::string> Violations = FindViolations("Source/TarnwickCoACD", Allowed);
	const std::vector<std::string> Upstream = FindViolations("Source/ThirdParty/CoACD", Allowed);
	Violations.insert(Violations.end(), Upstream.begin(), Upstream.end());
	EXPECT_TRUE(Violations.empty()) << Join(Violations);
}

TEST(ModuleDependencies, EditorTalksToTheSolverOnlyThroughItsPublicInterface)
{
	const std::vector<std::string> Violations = FindViolations(
		"Source/TarnwickEditor", [](const std::string&, const std::string& Target)
		{ return !StartsWith(Target, "Source/TarnwickCoACD/Private/") && !StartsWith(Target, "Source/ThirdParty/CoACD/"); });
	EXPECT_TRUE(Violations.empty()) << Join(Violations);
}
