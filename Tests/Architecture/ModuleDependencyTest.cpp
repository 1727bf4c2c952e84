// The folder tree is the dependency diagram. These tests read every source file's #include lines, resolve each one
// against the headers of the tree and the system include folders, and check the walls between the host layer's
// tiers and modules, the solver and the editor module. Small trees built in a temporary folder show that each rule
// catches what it is there for.
#include "TWBareLiteralScanner.h"
#include "TWIncludeScanner.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace TW;

namespace
{
const fs::path Root = TW_SOURCE_ROOT;

// The compiler's own folders, and every -I/-isystem folder of the build that lies outside the tree and the build
// folder (the Debian libraries'); headers the build generates are matched by name instead.
std::vector<fs::path> SystemIncludeDirs()
{
	std::vector<fs::path> Dirs;
	std::stringstream Implicit(TW_IMPLICIT_INCLUDE_DIRS);
	std::string Dir;
	while (std::getline(Implicit, Dir, ':'))
	{
		Dirs.push_back(Dir);
	}
	std::ifstream Stream(TW_COMPILE_COMMANDS);
	const nlohmann::json Commands = nlohmann::json::parse(Stream, nullptr, false);
	std::set<std::string> Seen;
	const std::string Tree = fs::weakly_canonical(Root).string() + "/";
	const std::string Build = fs::weakly_canonical(TW_BUILD_ROOT).string() + "/";
	for (const nlohmann::json& Command : Commands.is_array() ? Commands : nlohmann::json::array())
	{
		std::stringstream Words(Command.value("command", std::string()));
		std::string Word;
		bool bNextIsDir = false;
		while (Words >> Word)
		{
			std::string Path;
			if (bNextIsDir)
			{
				Path = Word;
			}
			else if (Word.rfind("-I", 0) == 0 && Word.size() > 2)
			{
				Path = Word.substr(2);
			}
			bNextIsDir = Word == "-isystem" || Word == "-I";
			if (Path.empty() || !Seen.insert(Path).second)
			{
				continue;
			}
			const std::string Full = fs::weakly_canonical(Path).string() + "/";
			if (!StartsWith(Full, Tree) && !StartsWith(Full, Build))
			{
				Dirs.push_back(Path);
			}
		}
	}
	return Dirs;
}

const FIncludeScanner& Tree()
{
	static const FIncludeScanner Scanner(Root, SystemIncludeDirs());
	return Scanner;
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

// A throw-away tree of small files, removed again at the end of the test.
class FFixtureTree
{
public:
	explicit FFixtureTree(const std::vector<std::pair<std::string, std::string>>& Files)
		: Dir(fs::temp_directory_path() / ("TWLayering_" + std::to_string(getpid()) + "_" + std::to_string(Count++)))
	{
		fs::remove_all(Dir);
		for (const auto& [Path, Text] : Files)
		{
			fs::create_directories((Dir / Path).parent_path());
			std::ofstream(Dir / Path) << Text;
		}
	}
	~FFixtureTree() { fs::remove_all(Dir); }
	FIncludeScanner Scanner() const
	{
		std::vector<fs::path> System;
		std::stringstream Implicit(TW_IMPLICIT_INCLUDE_DIRS);
		std::string Path;
		while (std::getline(Implicit, Path, ':'))
		{
			System.push_back(Path);
		}
		return FIncludeScanner(Dir, System);
	}

private:
	static inline int Count = 0;
	fs::path Dir;
};

// A clean little host: a Runtime module, an Editor module on top of it, one private header each.
const std::vector<std::pair<std::string, std::string>> CleanHost = {
	{"Host/Runtime/Core/Public/CoreMinimal.h", "#pragma once\n#include <vector>\n"},
	{"Host/Runtime/Core/Private/CoreHelpers.h", "#pragma once\n"},
	{"Host/Runtime/Core/Private/Core.cpp", "#include \"CoreMinimal.h\"\n#include \"CoreHelpers.h\"\n"},
	{"Host/Runtime/Engine/Public/Engine/StaticMesh.h",
	 "#pragma once\n#include \"CoreMinimal.h\"\n#include \"StaticMesh.generated.h\"\n"},
	{"Host/Editor/UnrealEd/Public/Editor.h", "#pragma once\n#include \"Engine/StaticMesh.h\"\n"},
	{"Host/Editor/UnrealEd/Private/EditorHelpers.h", "#pragma once\n"},
	{"Host/Editor/UnrealEd/Private/Editor.cpp", "#include \"Editor.h\"\n#include \"EditorHelpers.h\"\n"},
	{"Host/Developer/ToolMenus/Public/ToolMenus.h", "#pragma once\n#include \"Editor.h\"\n"},
	{"Host/Runtime/Launch/Private/Launch.cpp", "#include \"Editor.h\"\n#include \"ToolMenus.h\"\n"},
};

std::vector<std::pair<std::string, std::string>> With(std::string Path, std::string Text)
{
	std::vector<std::pair<std::string, std::string>> Files = CleanHost;
	Files.emplace_back(std::move(Path), std::move(Text));
	return Files;
}
} // namespace

TEST(ModuleDependencies, HostNeverIncludesThePlugIn)
{
	const std::vector<std::string> Violations = FindDisallowedIncludes(
		Tree(), "Host", [](const std::string&, const std::string& Target) { return StartsWith(Target, "Host/"); });
	EXPECT_TRUE(Violations.empty()) << Join(Violations);
}

TEST(ModuleDependencies, RuntimeModulesNeverIncludeDeveloperOrEditorModules)
{
	const std::vector<std::string> Violations = FindRuntimeIncludingDeveloperOrEditor(Tree());
	EXPECT_TRUE(Violations.empty()) << Join(Violations);
}

TEST(ModuleDependencies, NoModuleIncludesAnotherModulesPrivateHeaders)
{
	const std::vector<std::string> Violations = FindPrivateIncludesAcrossModules(Tree());
	EXPECT_TRUE(Violations.empty()) << Join(Violations);
}

TEST(ModuleDependencies, EveryIncludeResolvesToAFileOfTheTreeOrOfTheSystem)
{
	const std::vector<std::string> Violations = FindUnresolvedIncludes(Tree());
	EXPECT_TRUE(Violations.empty()) << Join(Violations);
}

TEST(ModuleDependencies, SolverUsesOnlyCoreAndItsThirdPartyLibraries)
{
	auto Allowed = [](const std::string&, const std::string& Target)
	{
		return StartsWith(Target, "Host/Runtime/Core/") || StartsWith(Target, "Host/ThirdParty/CDT/") ||
			   StartsWith(Target, "Source/TarnwickCoACD/") || StartsWith(Target, "Source/ThirdParty/CoACD/");
	};
	std::vector<std::string> Violations;
	for (const char* Folder : {"Source/TarnwickCoACD", "Source/ThirdParty/CoACD"})
	{
		const std::vector<std::string> Found = FindDisallowedIncludes(Tree(), Folder, Allowed);
		Violations.insert(Violations.end(), Found.begin(), Found.end());
		// Of the system's libraries, the solver core uses the C++ library, Bullet's LinearMath and nanoflann.
		for (const FIncludeLine& Include : Tree().ReadIncludes(Folder))
		{
			const bool bSystem = Tree().ResolveInTree(Include).empty();
			if (bSystem && Include.Path.find('/') != std::string::npos && !StartsWith(Include.Path, "LinearMath/"))
			{
				Violations.push_back(DescribeInclude(Include, "system"));
			}
		}
	}
	EXPECT_TRUE(Violations.empty()) << Join(Violations);
}

TEST(ModuleDependencies, EditorTalksToTheSolverOnlyThroughItsPublicInterface)
{
	const std::vector<std::string> Violations = FindDisallowedIncludes(
		Tree(), "Source/TarnwickEditor",
		[](const std::string&, const std::string& Target)
		{ return !StartsWith(Target, "Source/TarnwickCoACD/Private/") && !StartsWith(Target, "Source/ThirdParty/CoACD/"); });
	EXPECT_TRUE(Violations.empty()) << Join(Violations);
}

TEST(ModuleDependencies, EachRuleCatchesItsPlantedFaultInASmallTree)
{
	{
		const FFixtureTree Clean(CleanHost);
		const FIncludeScanner Scanner = Clean.Scanner();
		EXPECT_TRUE(FindRuntimeIncludingDeveloperOrEditor(Scanner).empty())
			<< Join(FindRuntimeIncludingDeveloperOrEditor(Scanner));
		EXPECT_TRUE(FindPrivateIncludesAcrossModules(Scanner).empty()) << Join(FindPrivateIncludesAcrossModules(Scanner));
		EXPECT_TRUE(FindUnresolvedIncludes(Scanner).empty()) << Join(FindUnresolvedIncludes(Scanner));
	}
	struct FCase
	{
		const char* What;
		std::string File;
		std::string Text;
		std::vector<std::string> (*Rule)(const FIncludeScanner&);
		std::string Expected;
	};
	const std::vector<FCase> Cases = {
		{"a Runtime module includes an Editor header", "Host/Runtime/Engine/Private/Mesh.cpp", "#include \"Editor.h\"\n",
		 &FindRuntimeIncludingDeveloperOrEditor,
		 "Host/Runtime/Engine/Private/Mesh.cpp:1 includes Editor.h (Host/Editor/UnrealEd/Public/Editor.h)"},
		{"a Runtime module includes a Developer header", "Host/Runtime/Engine/Private/Menu.cpp",
		 "#include <vector>\n#include \"ToolMenus.h\"\n", &FindRuntimeIncludingDeveloperOrEditor,
		 "Host/Runtime/Engine/Private/Menu.cpp:2 includes ToolMenus.h (Host/Developer/ToolMenus/Public/ToolMenus.h)"},
		{"a module includes another module's private header", "Host/Editor/UnrealEd/Private/Peek.cpp",
		 "#include \"CoreHelpers.h\"\n", &FindPrivateIncludesAcrossModules,
		 "Host/Editor/UnrealEd/Private/Peek.cpp:1 includes CoreHelpers.h (Host/Runtime/Core/Private/CoreHelpers.h)"},
		{"a module reaches into another module's private folder by a relative path", "Host/Editor/UnrealEd/Private/Up.cpp",
		 "#include \"../../../Runtime/Core/Private/CoreHelpers.h\"\n", &FindPrivateIncludesAcrossModules,
		 "Host/Editor/UnrealEd/Private/Up.cpp:1 includes ../../../Runtime/Core/Private/CoreHelpers.h "
		 "(Host/Runtime/Core/Private/CoreHelpers.h)"},
		{"an include names no file", "Host/Runtime/Engine/Private/Lost.cpp", "#include \"Engine/Missing.h\"\n",
		 &FindUnresolvedIncludes, "Host/Runtime/Engine/Private/Lost.cpp:1 includes Engine/Missing.h"},
		{"a system include names no file", "Host/Runtime/Engine/Private/Lost.cpp", "#include <no_such_header.h>\n",
		 &FindUnresolvedIncludes, "Host/Runtime/Engine/Private/Lost.cpp:1 includes no_such_header.h"},
		{"a generated header of another file", "Host/Runtime/Engine/Private/Gen.cpp", "#include \"StaticMesh.generated.h\"\n",
		 &FindUnresolvedIncludes, "Host/Runtime/Engine/Private/Gen.cpp:1 includes StaticMesh.generated.h"},
	};
	for (const FCase& Case : Cases)
	{
		const FFixtureTree Planted(With(Case.File, Case.Text));
		const std::vector<std::string> Violations = Case.Rule(Planted.Scanner());
		EXPECT_EQ(Violations, std::vector<std::string>{Case.Expected}) << Case.What << "\n" << Join(Violations);
	}
}

TEST(PlugInSources, HoldNoBareStringLiteralWhereTheEngineWantsText)
{
	struct FCase
	{
		const char* Source;
		std::vector<int> Lines;
	};
	const std::vector<FCase> Cases = {
		{"FString Name = \"Box\";\n", {1}},
		{"UE_LOG(LogTW, Warning,\n\t\"Lost %d\", 3);\n", {2}},
		{"FName Group(\"PolyGroup\");\nconst FString Fine = TEXT(\"ok\");\n", {1}},
		{"const FText Label = LOCTEXT(\"Key\", \"Hulls\");\nconst FText Other = NSLOCTEXT(\"Ns\", "
		 "\"Key\",\n\t\"Two\"\n\t\"lines\");\n",
		 {}},
		{"UPROPERTY(EditAnywhere, meta = (DisplayName = \"Max Hulls\", ClampMin = \"1\"))\nint32 MaxHulls = 8;\n", {}},
		{"#include \"CoreMinimal.h\"\n// \"quoted\" in a comment\n/* and \"here\" */\nstatic_assert(true, \"why\");\n", {}},
		{"static const char Message[] = \"narrow on purpose\";\nFString Wide = \"not\";\n", {2}},
		{"IMPLEMENT_SIMPLE_AUTOMATION_TEST(FTest, \"Tarnwick.Test\", Flags)\nchar C = '\"';\nauto Raw = R\"(x)\";\n", {3}},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FindBareStringLiterals(Case.Source), Case.Lines) << Case.Source;
	}
	std::vector<std::string> Found;
	for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Root / "Source/TarnwickEditor"))
	{
		const std::string Ext = Entry.path().extension().string();
		if (!Entry.is_regular_file() || (Ext != ".h" && Ext != ".cpp"))
		{
			continue;
		}
		std::ifstream Stream(Entry.path());
		const std::string Text((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
		for (const int Line : FindBareStringLiterals(Text))
		{
			Found.push_back(fs::relative(Entry.path(), Root).generic_string() + ":" + std::to_string(Line));
		}
	}
	EXPECT_TRUE(Found.empty()) << Join(Found);
}
