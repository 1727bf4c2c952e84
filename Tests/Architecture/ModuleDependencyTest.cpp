// The folder tree is the dependency diagram. These tests read every source file's #include lines, resolve each one
// against the headers of the tree and the system include folders, and check the walls between the host layer's
// tiers and modules, the solver and the editor module, and the layers inside the editor module. Small trees built in
// a temporary folder show that each rule catches what it is there for.
#include "TWBareLiteralScanner.h"
#include "TWBraceScanner.h"
#include "TWCompilerExtensionScanner.h"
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
// The build defines this path, so the tests do not depend on the folder they are started from.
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
	// Exceptions are off here: a missing or malformed file gives a discarded value, which is no
	// array, so the loop below runs zero times and just the compiler's own folders remain.
	const nlohmann::json Commands = nlohmann::json::parse(Stream, nullptr, false);
	std::set<std::string> Seen;
	// The closing slash keeps the prefix test to whole folder names: "/src/tree/" is no prefix of
	// "/src/tree2/", while "/src/tree" would be one of "/src/tree2".
	const std::string Tree = fs::weakly_canonical(Root).string() + "/";
	const std::string Build = fs::weakly_canonical(TW_BUILD_ROOT).string() + "/";
	for (const nlohmann::json& Command : Commands.is_array() ? Commands : nlohmann::json::array())
	{
		// An entry without a "command" string counts as an empty command and adds no folder.
		std::stringstream Words(Command.value("command", std::string()));
		std::string Word;
		bool bNextIsDir = false;
		while (Words >> Word)
		{
			std::string Path;
			// A folder comes either as its own word, as in "-isystem /usr/include/x", or joined to
			// the flag, as in "-I/usr/include/x". The first form needs the flag remembered from
			// the word before.
			if (bNextIsDir)
			{
				Path = Word;
			}
			else if (Word.rfind("-I", 0) == 0 && Word.size() > 2)
			{
				Path = Word.substr(2);
			}
			// This is set after the current word has been handled, so it applies to the next one.
			// A lone "-I" has a length of 2, fails the joined test above and is caught here.
			bNextIsDir = Word == "-isystem" || Word == "-I";
			// The same folders come back in nearly every compile command. Seen lets each spelling
			// through once, and Dirs keeps them in the order of their first appearance.
			if (Path.empty() || !Seen.insert(Path).second)
			{
				continue;
			}
			const std::string Full = fs::weakly_canonical(Path).string() + "/";
			if (!StartsWith(Full, Tree) && !StartsWith(Full, Build))
			{
				// The canonical form serves just for the comparison; the folder is stored as the
				// command spelled it.
				Dirs.push_back(Path);
			}
		}
	}
	return Dirs;
}

const FIncludeScanner& Tree()
{
	// Built on the first call and then shared by the tests of this process, so the compile
	// commands are parsed once and not once per test.
	static const FIncludeScanner Scanner(Root, SystemIncludeDirs());
	return Scanner;
}

std::string Join(const std::vector<std::string>& Lines)
{
	// An empty list gives an empty string, so a failure message without violations adds nothing.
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
	// The process id keeps test processes that run at the same time apart, and the counter keeps
	// the trees of one process apart: process 4711 gets TWLayering_4711_0, then TWLayering_4711_1.
	explicit FFixtureTree(const std::vector<std::pair<std::string, std::string>>& Files)
		: Dir(fs::temp_directory_path() / ("TWLayering_" + std::to_string(getpid()) + "_" + std::to_string(Count++)))
	{
		// A run that was killed may have left a folder under the same process id, and its files
		// would otherwise be scanned along with the new ones.
		fs::remove_all(Dir);
		for (const auto& [Path, Text] : Files)
		{
			fs::create_directories((Dir / Path).parent_path());
			// The temporary stream closes at the end of the statement, so the text is on disk
			// before a scanner reads it.
			std::ofstream(Dir / Path) << Text;
		}
	}
	~FFixtureTree() { fs::remove_all(Dir); }
	// Only the compiler's implicit folders are given here, not those from the compile commands.
	// The small trees need no more than the standard library, such as <vector>.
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
	// Shared by the fixtures of the process, so two trees that are alive together never get the
	// same folder.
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

// The editor module's layers, lowest first. A folder includes its own layer and lower ones, and no two folders
// include each other.
const std::vector<FModuleLayer> EditorLayers = {
	{"the base", {"TWLog", "TWCancellationToken", "TWOutputFileWriter"}},
	{"plug-in geometry", {"Core/Geometry", "Core/Mesh"}},
	{"authoring data", {"Authoring", "Recipes"}},
	{"algorithms", {"Core/Fitting", "Core/Queries", "Core/Decomposition", "Core/Generation"}},
	{"editing services", {"Core/Bake", "Jobs", "Skeletal", "GeometryCollection", "Import", "Settings", "Editor", "Editing"}},
	{"editors",
	 {"StaticMeshEditor", "Mode", "ContextEditor", "LevelEditor", "Widgets", "Customizations", "Commands", "Toolkits", "TWStyle",
	  "TWPreviewMaterials"}},
	{"entry points", {"Menus", "Scripting", "Scripting/Records", "Batch", "TarnwickEditorModule"}},
};

// A small module with one folder in each of three layers, each including only the layer below it.
const std::vector<std::pair<std::string, std::string>> CleanModule = {
	{"Host/Runtime/Core/Public/CoreMinimal.h", "#pragma once\n"},
	{"Source/Plug/Public/TWLog.h", "#pragma once\n#include \"CoreMinimal.h\"\n"},
	{"Source/Plug/Public/Data/TWHull.h", "#pragma once\n#include \"TWLog.h\"\n"},
	{"Source/Plug/Private/Data/TWHull.cpp", "#include \"Data/TWHull.h\"\n"},
	{"Source/Plug/Private/Fit/TWFit.h", "#pragma once\n#include \"Data/TWHull.h\"\n"},
	{"Source/Plug/Private/Query/TWQuery.h", "#pragma once\n#include \"Fit/TWFit.h\"\n"},
	{"Source/Plug/Private/Editor/TWEditor.cpp", "#include \"Fit/TWFit.h\"\n#include \"Query/TWQuery.h\"\n"},
};
// Fit and Query share a layer on purpose. In CleanModule, Query includes Fit, which is allowed as
// long as Fit does not include Query back; one of the planted cases adds that second direction.
const std::vector<FModuleLayer> CleanModuleLayers = {
	{"base", {"TWLog"}}, {"data", {"Data"}}, {"algorithms", {"Fit", "Query"}}, {"editors", {"Editor"}}};

// Works on a copy, so CleanHost stays as it is for the next case. The extra file is written last
// and would replace a file of CleanHost with the same path.
std::vector<std::pair<std::string, std::string>> With(std::string Path, std::string Text)
{
	std::vector<std::pair<std::string, std::string>> Files = CleanHost;
	Files.emplace_back(std::move(Path), std::move(Text));
	return Files;
}

// "path:line" of every line Find reports in the editor module's files with one of Extensions.
std::vector<std::string> FindInEditorSources(const std::set<std::string>& Extensions,
											 std::vector<int> (*Find)(const std::string&))
{
	// The order of the results follows the directory iterator, which promises none, so callers
	// should test for emptiness and not compare the list with a fixed one.
	std::vector<std::string> Found;
	for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Root / "Source/TarnwickEditor"))
	{
		// The extensions must be given with their dot, as in ".h", because that is how the path
		// returns them.
		if (!Entry.is_regular_file() || Extensions.count(Entry.path().extension().string()) == 0)
		{
			continue;
		}
		std::ifstream Stream(Entry.path());
		// The whole file is read at once because a statement or a comment can span lines. The
		// extra parentheses around the first iterator keep this from being parsed as a function
		// declaration.
		const std::string Text((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
		for (const int Line : Find(Text))
		{
			Found.push_back(fs::relative(Entry.path(), Root).generic_string() + ":" + std::to_string(Line));
		}
	}
	return Found;
}

// A source and the lines a source rule must report in it.
struct FSourceRuleCase
{
	const char* Source;
	// Lines count from 1 and must be in the order the rule reports them, since the vectors are
	// compared element by element.
	std::vector<int> Lines;
};

// The rule reports each case's lines, and nothing in the editor module's files with one of Extensions.
void ExpectSourceRule(std::vector<int> (*Find)(const std::string&), const std::vector<FSourceRuleCase>& Cases,
					  const std::set<std::string>& Extensions)
{
	// The cases come first because an empty result for the real sources means little on its own: a
	// rule that finds nothing anywhere would pass that check too.
	for (const FSourceRuleCase& Case : Cases)
	{
		EXPECT_EQ(Find(Case.Source), Case.Lines) << Case.Source;
	}
	const std::vector<std::string> Found = FindInEditorSources(Extensions, Find);
	EXPECT_TRUE(Found.empty()) << Found.size() << " found:\n" << Join(Found);
}
} // namespace

TEST(ModuleDependencies, HostNeverIncludesThePlugIn)
{
	// The callback answers whether a target is allowed, so it returns true for the host's own
	// files, and the finder collects the includes for which it returns false.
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
	// Each prefix ends in a slash, so a sibling folder whose name merely begins the same way is
	// not let in.
	auto Allowed = [](const std::string&, const std::string& Target)
	{
		return StartsWith(Target, "Host/Runtime/Core/") || StartsWith(Target, "Host/ThirdParty/CDT/") ||
			   StartsWith(Target, "Source/TarnwickCoACD/") || StartsWith(Target, "Source/ThirdParty/CoACD/");
	};
	std::vector<std::string> Violations;
	// Both folders are held to the same rules, and their violations are gathered in one list so
	// that a single failure shows them together.
	for (const char* Folder : {"Source/TarnwickCoACD", "Source/ThirdParty/CoACD"})
	{
		const std::vector<std::string> Found = FindDisallowedIncludes(Tree(), Folder, Allowed);
		Violations.insert(Violations.end(), Found.begin(), Found.end());
		// Of the system's libraries, the solver core uses the C++ library, Bullet's LinearMath and nanoflann.
		for (const FIncludeLine& Include : Tree().ReadIncludes(Folder))
		{
			// An empty result means the include names no file of the tree, so it is treated as a
			// system header.
			const bool bSystem = Tree().ResolveInTree(Include).empty();
			// Headers without a folder, such as vector or nanoflann.hpp, pass. One with a folder
			// must start with "LinearMath/": LinearMath/btVector3.h passes, while a header such as
			// boost/any.hpp would be reported.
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
	// This predicate works the other way round from the solver's: all targets are allowed except
	// the solver's private folder and its third-party core. The public headers of TarnwickCoACD
	// therefore stay open to the editor.
	const std::vector<std::string> Violations = FindDisallowedIncludes(
		Tree(), "Source/TarnwickEditor",
		[](const std::string&, const std::string& Target)
		{ return !StartsWith(Target, "Source/TarnwickCoACD/Private/") && !StartsWith(Target, "Source/ThirdParty/CoACD/"); });
	EXPECT_TRUE(Violations.empty()) << Join(Violations);
}

TEST(ModuleDependencies, EachRuleCatchesItsPlantedFaultInASmallTree)
{
	{
		// The clean tree must pass all three rules first. Only then does a violation in a planted
		// tree point to the one file that was added.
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
		// A plain function pointer, so every rule that is listed must take just a scanner and
		// return its violations as text.
		std::vector<std::string> (*Rule)(const FIncludeScanner&);
		std::string Expected;
	};
	// The texts fix the report's format: the including file and line, the include as written, and
	// in parentheses the file it resolved to, which is left out when there is none. In the
	// Developer case the line is 2 because <vector> stands above the fault. The last case uses the
	// same generated header that Engine/StaticMesh.h includes without complaint, so a generated
	// header is accepted by the name of the file including it.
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
		// Each case gets its own tree, so one planted fault cannot show up in the result of
		// another.
		const FFixtureTree Planted(With(Case.File, Case.Text));
		const std::vector<std::string> Violations = Case.Rule(Planted.Scanner());
		// The whole list is compared, so a second, unexpected violation fails the case just as a
		// missing one does.
		EXPECT_EQ(Violations, std::vector<std::string>{Case.Expected}) << Case.What << "\n" << Join(Violations);
	}
}

TEST(ModuleDependencies, EditorFoldersIncludeOnlyLowerLayersAndNeverEachOther)
{
	// A new folder in the editor module must also be entered in EditorLayers, because the rule
	// reports a folder that no layer names.
	const std::vector<std::string> Violations = FindLayerViolations(Tree(), "Source/TarnwickEditor", EditorLayers);
	EXPECT_TRUE(Violations.empty()) << Join(Violations);
}

TEST(ModuleDependencies, LayerRuleCatchesItsPlantedFaultsInASmallModule)
{
	{
		const FFixtureTree Clean(CleanModule);
		const std::vector<std::string> Violations = FindLayerViolations(Clean.Scanner(), "Source/Plug", CleanModuleLayers);
		EXPECT_TRUE(Violations.empty()) << Join(Violations);
	}
	struct FCase
	{
		const char* What;
		std::string File;
		std::string Text;
		// A list, because one planted include can break two rules at once.
		std::vector<std::string> Expected;
	};
	// In the second case TWLog.cpp includes TWHull.h, which is base reaching up to data. As
	// TWHull.h already includes TWLog.h, the same line also closes a cycle, so two violations are
	// expected. In the third case Fit and Query share a layer, so only the cycle is reported and
	// nothing about a higher layer.
	const std::vector<FCase> Cases = {
		{"a data header includes an editor's header",
		 "Source/Plug/Private/Data/TWUp.cpp",
		 "#include \"Data/TWHull.h\"\n#include \"Editor/TWEditor.h\"\n",
		 {"Source/Plug/Private/Data/TWUp.cpp:2 includes Editor/TWEditor.h (Source/Plug/Private/Editor/TWEditor.h): data "
		  "includes editors, a higher layer"}},
		{"the base includes data from its own folder by a relative path",
		 "Source/Plug/Private/TWLog.cpp",
		 "#include \"../Public/Data/TWHull.h\"\n",
		 {"Source/Plug/Private/TWLog.cpp:1 includes ../Public/Data/TWHull.h (Source/Plug/Public/Data/TWHull.h): base "
		  "includes data, a higher layer",
		  "Data and TWLog include each other: Source/Plug/Public/Data/TWHull.h:2 includes TWLog.h "
		  "(Source/Plug/Public/TWLog.h); Source/Plug/Private/TWLog.cpp:1 includes ../Public/Data/TWHull.h "
		  "(Source/Plug/Public/Data/TWHull.h)"}},
		{"two folders of one layer include each other",
		 "Source/Plug/Private/Fit/TWFitQuery.cpp",
		 "#include \"Query/TWQuery.h\"\n",
		 {"Fit and Query include each other: Source/Plug/Private/Fit/TWFitQuery.cpp:1 includes Query/TWQuery.h "
		  "(Source/Plug/Private/Query/TWQuery.h); Source/Plug/Private/Query/TWQuery.h:2 includes Fit/TWFit.h "
		  "(Source/Plug/Private/Fit/TWFit.h)"}},
		{"a folder that no layer names",
		 "Source/Plug/Private/Stray/TWStray.cpp",
		 "#include \"Data/TWHull.h\"\n",
		 {"Source/Plug/Private/Stray/TWStray.cpp is in Stray, which no layer names"}},
	};
	for (const FCase& Case : Cases)
	{
		std::vector<std::pair<std::string, std::string>> Files = CleanModule;
		Files.emplace_back(Case.File, Case.Text);
		// The first case needs this header as its target. It is added to every case and includes
		// nothing, so it causes no violation of its own.
		Files.emplace_back("Source/Plug/Private/Editor/TWEditor.h", "#pragma once\n");
		const FFixtureTree Planted(Files);
		const std::vector<std::string> Violations = FindLayerViolations(Planted.Scanner(), "Source/Plug", CleanModuleLayers);
		EXPECT_EQ(Violations, Case.Expected) << Case.What << "\n" << Join(Violations);
	}
}

TEST(ModuleDependencies, EditorFilesThatUseTheEngineIncludeCoreMinimalFirst)
{
	// The real module is checked first, then the small cases show where the rule draws its line.
	const std::vector<std::string> Violations = FindFilesNotStartingWithCoreMinimal(Tree(), "Source/TarnwickEditor");
	EXPECT_TRUE(Violations.empty()) << Join(Violations);
	struct FCase
	{
		const char* What;
		std::string File;
		std::string Text;
		std::vector<std::string> Expected;
	};
	const std::vector<FCase> Cases = {
		{"a header with CoreMinimal first",
		 "Source/Plug/Public/Data/TWGood.h",
		 "#pragma once\n#include \"CoreMinimal.h\"\n#include \"Data/TWHull.h\"\n",
		 {}},
		{"a source with its own header first",
		 "Source/Plug/Private/Data/TWGood.cpp",
		 "#include \"Data/TWHull.h\"\n\n#include \"CoreMinimal.h\"\n",
		 {}},
		{"a header of plug-in headers only", "Source/Plug/Public/Data/TWPlain.h", "#pragma once\n#include \"TWLog.h\"\n", {}},
		{"a header with a plug-in header first",
		 "Source/Plug/Public/Data/TWLate.h",
		 "#pragma once\n#include \"TWLog.h\"\n#include \"CoreMinimal.h\"\n",
		 {"Source/Plug/Public/Data/TWLate.h:2 includes TWLog.h before CoreMinimal.h"}},
		{"a source with an engine header first",
		 "Source/Plug/Private/Data/TWEngineFirst.cpp",
		 "#include <vector>\n#include \"CoreMinimal.h\"\n",
		 {"Source/Plug/Private/Data/TWEngineFirst.cpp:1 includes vector before CoreMinimal.h"}},
	};
	for (const FCase& Case : Cases)
	{
		std::vector<std::pair<std::string, std::string>> Files = CleanModule;
		Files.emplace_back(Case.File, Case.Text);
		const FFixtureTree Planted(Files);
		// CleanModule's own files pass this rule too, so the expected list holds just what the
		// added file causes.
		EXPECT_EQ(FindFilesNotStartingWithCoreMinimal(Planted.Scanner(), "Source/Plug"), Case.Expected) << Case.What;
	}
}

TEST(PlugInSources, HoldNoBareStringLiteralWhereTheEngineWantsText)
{
	// The reported line is that of the literal and not of the statement, so the UE_LOG case
	// expects 2. The later cases try to mislead the tokenizer: a quote inside a character literal
	// must not open a string, a raw string still counts as a literal, and the separator in 1'000
	// must not hide the string after it.
	const std::vector<FSourceRuleCase> Cases = {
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
		{"const int32 Big = 1'000; FString Name = \"digit separators are no character literal\";\n", {1}},
	};
	ExpectSourceRule(FindBareStringLiterals, Cases, {".h", ".cpp"});
}

TEST(PlugInSources, BraceTheBodyOfEveryControlStatement)
{
	const std::vector<FSourceRuleCase> Cases = {
		{"if (A)\n\tReturn();\n", {1}},
		{"if (A)\n{\n\tB();\n}\nelse\n\tC();\n", {5}},
		{"for (int32 I = 0; I < N; ++I)\n\tSum += I;\nwhile (Next())\n\t++Count;\n", {1, 3}},
		{"if (A)\n{\n}\nelse if (B)\n{\n}\nelse\n{\n}\n", {}},
		{"if constexpr (bFast)\n{\n}\ndo\n{\n} while (More());\n", {}},
		{"if (Call([](int X) { if (X) { return 1; } return 0; }))\n\tReturn();\n", {1}},
		{"// if (A) B();\n/* for (;;) x; */\nconst char* Text = \"if (A) B();\";\n#if WITH_EDITOR\n#else\n#endif\n", {}},
		{"auto Raw = R\"(while (x) y;)\";\nconst bool bElse = true;\nif (A) { B(); }\n", {}},
		{"#define CHECK(X) if (X) \\\n\treturn\nif (A)\n\tfor (;;)\n\t{\n\t}\n", {3}},
	};
	// Inline files are scanned as well, because they hold function bodies like any source.
	ExpectSourceRule(FindUnbracedBodies, Cases, {".h", ".cpp", ".inl"});
}

TEST(PlugInSources, UseNoWordOfOneCompilersDialect)
{
	const std::vector<FSourceRuleCase> Cases = {
		{"typedef double FTwo __attribute__((vector_size(16)));\n", {1}},
		{"void F(const int* P)\n{\n\t__builtin_prefetch(P);\n\t__builtin_expect(P != nullptr, 1);\n}\n", {3, 4}},
		{"__declspec(noinline) void G();\nint* __restrict Out = nullptr;\n", {1, 2}},
		{"// __builtin_prefetch in a comment\nconst FString S = TEXT(\"__attribute__\");\n#if defined(__GNUC__)\n#endif\n"
		 "FPlatformMisc::Prefetch(P);\n[[nodiscard]] int H();\nint __builtin_count = 0;\n",
		 {7}},
	};
	ExpectSourceRule(FindCompilerExtensions, Cases, {".h", ".cpp", ".inl"});
}
