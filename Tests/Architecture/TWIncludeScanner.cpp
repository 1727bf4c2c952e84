/*
 * Indexes the headers under Host/ and Source/ once, in the constructor, and from then on reads
 * include lines and resolves them to tree files on request. The Find functions share that scanner:
 * each takes the lines from ReadIncludes, maps them through ResolveInTree and words what breaks
 * its rule as text. An include can resolve to several files, since modules may hold headers with
 * the same path. File contents are not cached, so each rule reads its folders again. Paths are
 * compared as text relative to the root with forward slashes, which is what ModuleOf and the
 * folder prefixes rely on.
 */
#include "TWIncludeScanner.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace TW
{
namespace
{
bool IsSourceFile(const fs::path& Path)
{
	const std::string Ext = Path.extension().string();
	return Ext == ".h" || Ext == ".hpp" || Ext == ".cpp" || Ext == ".inl";
}

// The path of a line of the form #include "Path" or #include <Path>; false for any other line.
bool ParseInclude(const std::string& Line, std::string& OutPath, bool& bOutAngled)
{
	size_t At = Line.find_first_not_of(" \t");
	if (At == std::string::npos || Line[At] != '#')
	{
		return false;
	}
	At = Line.find_first_not_of(" \t", At + 1);
	if (At == std::string::npos || Line.compare(At, 7, "include") != 0)
	{
		return false;
	}
	// The next character after the blanks must open a path, so #include_next and #include MACRO
	// are turned away here.
	const size_t Open = Line.find_first_not_of(" \t", At + 7);
	if (Open == std::string::npos || (Line[Open] != '"' && Line[Open] != '<'))
	{
		return false;
	}
	bOutAngled = Line[Open] == '<';
	const size_t Close = Line.find(bOutAngled ? '>' : '"', Open + 1);
	if (Close == std::string::npos)
	{
		return false;
	}
	OutPath = Line.substr(Open + 1, Close - Open - 1);
	return true;
}

// A header the build writes next to the reflected header of the same name: Foo.h includes Foo.generated.h.
bool IsGeneratedHeaderOf(const FIncludeLine& Include)
{
	const std::string Suffix = ".generated.h";
	// The size test comes first: without it the subtraction would wrap for a path shorter than the
	// suffix.
	if (Include.Path.size() <= Suffix.size() ||
		Include.Path.compare(Include.Path.size() - Suffix.size(), Suffix.size(), Suffix) != 0)
	{
		return false;
	}
	const std::string Base = Include.Path.substr(0, Include.Path.size() - Suffix.size());
	// Only the name is compared: Source/A/Public/Foo.h may include "Foo.generated.h", while
	// Foo.cpp or Bar.h may not.
	return fs::path(Include.File).stem().string() == Base && fs::path(Include.File).extension() == ".h";
}

// The folder of a module file below the module's Public/ or Private/ folder, or the file's name without extension for
// a file directly in one of them; empty for a file outside both.
std::string FolderInModule(const std::string& File, const std::string& Module)
{
	for (const char* Side : {"/Public/", "/Private/"})
	{
		const std::string Prefix = Module + Side;
		if (StartsWith(File, Prefix))
		{
			const fs::path Rest(File.substr(Prefix.size()));
			// With Module "Source/Tool", Source/Tool/Private/Core/Fitting/A.cpp gives
			// "Core/Fitting" and Source/Tool/Public/Main.h gives "Main", so Main.h and Main.cpp
			// count as one folder.
			return Rest.has_parent_path() ? Rest.parent_path().generic_string() : Rest.stem().string();
		}
	}
	return std::string();
}
} // namespace

std::string DescribeInclude(const FIncludeLine& Include, const std::string& Target)
{
	return Include.File + ":" + std::to_string(Include.Line) + " includes " + Include.Path +
		   (Target.empty() ? std::string() : " (" + Target + ")");
}

bool StartsWith(const std::string& Text, const std::string& Prefix)
{
	return Text.compare(0, Prefix.size(), Prefix) == 0;
}

// Walks the folders from the root and stops at the first Public or Private.
// "Host/Runtime/Core/Public/Math/V.h" gives "Host/Runtime/Core"; "Source/ThirdParty/Lib/V.h" meets
// neither, so it gives "Source/ThirdParty"; "Host/V.h" has a single folder and gives "Host".
std::string ModuleOf(const std::string& Path)
{
	std::string Prefix;
	int Depth = 0;
	std::string FirstTwo;
	for (const fs::path& Part : fs::path(Path).parent_path())
	{
		const std::string Name = Part.string();
		if (Name == "Public" || Name == "Private")
		{
			return Prefix;
		}
		Prefix += (Prefix.empty() ? "" : "/") + Name;
		if (++Depth == 2)
		{
			FirstTwo = Prefix;
		}
	}
	return FirstTwo.empty() ? Prefix : FirstTwo;
}

// Builds the header index: each key is a path an include may be written with, each value the file
// relative to the root. The index is not refreshed, so headers added later are found only as
// siblings of the including file.
FIncludeScanner::FIncludeScanner(fs::path InRoot, std::vector<fs::path> InSystemDirs)
	: Root(std::move(InRoot)), SystemDirs(std::move(InSystemDirs))
{
	for (const char* Top : {"Host", "Source"})
	{
		if (!fs::exists(Root / Top))
		{
			continue;
		}
		for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Root / Top))
		{
			const std::string Ext = Entry.path().extension().string();
			if (!Entry.is_regular_file() || (Ext != ".h" && Ext != ".hpp" && Ext != ".inl"))
			{
				continue;
			}
			const std::string Full = fs::relative(Entry.path(), Root).generic_string();
			std::vector<std::string> Parts;
			for (const fs::path& Part : fs::path(Full))
			{
				Parts.push_back(Part.string());
			}
			// Below the innermost Public/ or Private/ folder, else below any folder.
			size_t First = 1;
			// The bound leaves out the file name, and later matches overwrite earlier ones, so the
			// innermost folder wins.
			for (size_t Index = 0; Index + 1 < Parts.size(); ++Index)
			{
				if (Parts[Index] == "Public" || Parts[Index] == "Private")
				{
					First = Index + 1;
				}
			}
			const bool bHasRoot = First > 1;
			// Host/Runtime/Core/Public/Math/V.h gets the one key "Math/V.h".
			// Source/ThirdParty/Lib/V.h, with no such folder, gets "ThirdParty/Lib/V.h", "Lib/V.h"
			// and "V.h".
			for (size_t Start = First; Start < Parts.size(); ++Start)
			{
				std::string Key;
				for (size_t Index = Start; Index < Parts.size(); ++Index)
				{
					Key += (Key.empty() ? "" : "/") + Parts[Index];
				}
				Headers.emplace(Key, Full);
				if (bHasRoot)
				{
					// Modules may put a Private/ subfolder on their own include path; the key of a header there is
					// still below Private/, so only the full key is used.
					break;
				}
			}
		}
	}
}

std::vector<FIncludeLine> FIncludeScanner::ReadIncludes(const std::string& Folder) const
{
	std::vector<FIncludeLine> Result;
	if (!fs::exists(Root / Folder))
	{
		return Result;
	}
	for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Root / Folder))
	{
		if (!Entry.is_regular_file() || !IsSourceFile(Entry.path()))
		{
			continue;
		}
		std::ifstream Stream(Entry.path());
		std::string Line;
		int Number = 0;
		while (std::getline(Stream, Line))
		{
			++Number;
			FIncludeLine Include;
			if (ParseInclude(Line, Include.Path, Include.bAngled))
			{
				Include.File = fs::relative(Entry.path(), Root).generic_string();
				Include.Line = Number;
				Result.push_back(Include);
			}
		}
	}
	return Result;
}

std::vector<std::string> FIncludeScanner::ResolveInTree(const FIncludeLine& Include) const
{
	if (!Include.bAngled)
	{
		const fs::path Sibling = (Root / Include.File).parent_path() / Include.Path;
		if (fs::is_regular_file(Sibling))
		{
			// Both sides are made canonical so that ".." goes away: Private/../Public/V.h becomes
			// Public/V.h, and the folder and module checks see the real place.
			return {fs::relative(fs::weakly_canonical(Sibling), fs::weakly_canonical(Root)).generic_string()};
		}
	}
	std::vector<std::string> All;
	std::vector<std::string> Own;
	const std::string Module = ModuleOf(Include.File);
	const auto [Begin, End] = Headers.equal_range(Include.Path);
	for (auto It = Begin; It != End; ++It)
	{
		All.push_back(It->second);
		if (ModuleOf(It->second) == Module)
		{
			Own.push_back(It->second);
		}
	}
	// If no candidate belongs to the including module, all of them are returned and the caller
	// decides; an empty result means the tree has no match.
	return Own.empty() ? All : Own;
}

bool FIncludeScanner::ResolvesInSystem(const FIncludeLine& Include) const
{
	for (const fs::path& Dir : SystemDirs)
	{
		if (fs::is_regular_file(Dir / Include.Path))
		{
			return true;
		}
	}
	return false;
}

std::vector<std::string> FindRuntimeIncludingDeveloperOrEditor(const FIncludeScanner& Scanner)
{
	auto Allowed = [](const std::string& File, const std::string& Target)
	{
		// Launch builds the editor program, as the engine's Launch does in an editor build.
		if (StartsWith(File, "Host/Runtime/Launch/"))
		{
			return true;
		}
		return !StartsWith(Target, "Host/Editor/") && !StartsWith(Target, "Host/Developer/") &&
			   !StartsWith(Target, "Host/Plugins/Editor/") && !StartsWith(Target, "Host/Plugins/Developer/");
	};
	std::vector<std::string> Violations = FindDisallowedIncludes(Scanner, "Host/Runtime", Allowed);
	const std::vector<std::string> Plugins = FindDisallowedIncludes(Scanner, "Host/Plugins/Runtime", Allowed);
	Violations.insert(Violations.end(), Plugins.begin(), Plugins.end());
	return Violations;
}

std::vector<std::string> FindPrivateIncludesAcrossModules(const FIncludeScanner& Scanner)
{
	auto Allowed = [](const std::string& File, const std::string& Target)
	{ return Target.find("/Private/") == std::string::npos || ModuleOf(Target) == ModuleOf(File); };
	std::vector<std::string> Violations = FindDisallowedIncludes(Scanner, "Host", Allowed);
	const std::vector<std::string> Source = FindDisallowedIncludes(Scanner, "Source", Allowed);
	Violations.insert(Violations.end(), Source.begin(), Source.end());
	return Violations;
}

// Makes one pass over the module's includes, reporting unlisted folders and upward includes as it
// goes and recording folder edges; pairs that include each other can be found only afterwards,
// once all edges are known.
std::vector<std::string> FindLayerViolations(const FIncludeScanner& Scanner, const std::string& Module,
											 const std::vector<FModuleLayer>& Layers)
{
	std::map<std::string, size_t> LayerOf;
	for (size_t Index = 0; Index < Layers.size(); ++Index)
	{
		for (const std::string& Folder : Layers[Index].Folders)
		{
			// emplace keeps the first entry, so a folder named in two layers belongs to the lower
			// one.
			LayerOf.emplace(Folder, Index);
		}
	}
	std::vector<std::string> Violations;
	std::set<std::string> Unlisted;
	// The first include of each folder-to-folder edge, by (including folder, included folder).
	std::map<std::pair<std::string, std::string>, std::string> Edges;
	for (const FIncludeLine& Include : Scanner.ReadIncludes(Module))
	{
		const std::string From = FolderInModule(Include.File, Module);
		if (From.empty())
		{
			continue;
		}
		if (!LayerOf.count(From))
		{
			// insert succeeds once per folder, so ten includes from an unlisted folder give one
			// message. Its edges are not checked, as it has no layer to compare.
			if (Unlisted.insert(From).second)
			{
				Violations.push_back(Include.File + " is in " + From + ", which no layer names");
			}
			continue;
		}
		for (const std::string& Target : Scanner.ResolveInTree(Include))
		{
			const std::string To = FolderInModule(Target, Module);
			if (To.empty() || To == From || !LayerOf.count(To))
			{
				continue;
			}
			const std::string Described = DescribeInclude(Include, Target);
			// A larger index is a higher layer: from layer 0 to layer 2 is a violation, within one
			// layer or downward is fine.
			if (LayerOf.at(To) > LayerOf.at(From))
			{
				Violations.push_back(Described + ": " + Layers[LayerOf.at(From)].Name + " includes " +
									 Layers[LayerOf.at(To)].Name + ", a higher layer");
			}
			Edges.emplace(std::make_pair(From, To), Described);
		}
	}
	for (const auto& [Edge, Described] : Edges)
	{
		const auto Back = Edges.find(std::make_pair(Edge.second, Edge.first));
		// Both (A, B) and (B, A) are in the map; the order test lets only the smaller first name
		// report the pair.
		if (Edge.first < Edge.second && Back != Edges.end())
		{
			Violations.push_back(Edge.first + " and " + Edge.second + " include each other: " + Described + "; " + Back->second);
		}
	}
	return Violations;
}

std::vector<std::string> FindFilesNotStartingWithCoreMinimal(const FIncludeScanner& Scanner, const std::string& Module)
{
	// The includes of each file in line order.
	std::map<std::string, std::vector<FIncludeLine>> ByFile;
	for (const FIncludeLine& Include : Scanner.ReadIncludes(Module))
	{
		ByFile[Include.File].push_back(Include);
	}
	auto IsInModule = [&Scanner, &Module](const FIncludeLine& Include)
	{
		const std::vector<std::string> Targets = Scanner.ResolveInTree(Include);
		return !Targets.empty() && StartsWith(Targets.front(), Module + "/");
	};
	std::vector<std::string> Violations;
	for (auto& [File, Includes] : ByFile)
	{
		std::sort(Includes.begin(), Includes.end(), [](const FIncludeLine& A, const FIncludeLine& B) { return A.Line < B.Line; });
		bool bUsesEngine = false;
		for (const FIncludeLine& Include : Includes)
		{
			for (const std::string& Target : Scanner.ResolveInTree(Include))
			{
				bUsesEngine = bUsesEngine || StartsWith(Target, "Host/");
			}
		}
		// A file gets an entry only with its first include, so Includes is never empty.
		const FIncludeLine& First = Includes.front();
		const bool bSource = fs::path(File).extension() == ".cpp";
		// A file with no include resolving into Host/ is exempt. The module header exception is
		// for .cpp only, so a .h or .inl must start with CoreMinimal.h.
		if (bUsesEngine && First.Path != "CoreMinimal.h" && !(bSource && IsInModule(First)))
		{
			Violations.push_back(File + ":" + std::to_string(First.Line) + " includes " + First.Path + " before CoreMinimal.h");
		}
	}
	return Violations;
}

std::vector<std::string> FindUnresolvedIncludes(const FIncludeScanner& Scanner)
{
	std::vector<std::string> Violations;
	for (const char* Folder : {"Host", "Source"})
	{
		for (const FIncludeLine& Include : Scanner.ReadIncludes(Folder))
		{
			// A generated header is written by the build and may be absent from both lookups, so
			// it is accepted by name last.
			if (Scanner.ResolveInTree(Include).empty() && !Scanner.ResolvesInSystem(Include) && !IsGeneratedHeaderOf(Include))
			{
				Violations.push_back(DescribeInclude(Include, std::string()));
			}
		}
	}
	return Violations;
}
} // namespace TW
