// Reads the #include lines of a source tree and resolves each one the way the build does: a quoted path next to the
// including file first, then the headers of the tree by their path below a Public/ or Private/ folder (any folder
// above them, for folders without one), then the system include folders. The layering checks run on these results.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace TW
{
struct FIncludeLine
{
	std::string File; // the including file, relative to the root
	std::string Path; // as written between the quotes or angle brackets
	bool bAngled = false;
	int Line = 0;
};

class FIncludeScanner
{
public:
	// SystemDirs: the folders the compiler searches for system headers.
	FIncludeScanner(std::filesystem::path InRoot, std::vector<std::filesystem::path> InSystemDirs);

	// Every #include of the source files (.h .hpp .cpp .inl) under Folder, relative to the root; none when the
	// folder does not exist.
	std::vector<FIncludeLine> ReadIncludes(const std::string& Folder) const;
	// The tree files (relative to the root) the include can mean; one of the including file's own module wins.
	std::vector<std::string> ResolveInTree(const FIncludeLine& Include) const;
	bool ResolvesInSystem(const FIncludeLine& Include) const;

private:
	std::filesystem::path Root;
	std::vector<std::filesystem::path> SystemDirs;
	std::multimap<std::string, std::string> Headers;
};

// The module folder a tree path belongs to: the part before its Public/ or Private/ folder, else its first two
// folders ("Source/ThirdParty").
std::string ModuleOf(const std::string& Path);
bool StartsWith(const std::string& Text, const std::string& Prefix);
// "<file>:<line> includes <path> (<target>)", without the target when it is empty.
std::string DescribeInclude(const FIncludeLine& Include, const std::string& Target);

// The includes under Folder that resolve in the tree to no target Allowed(File, Target) accepts, as
// "<file>:<line> includes <path> (<target>)". Unresolved includes are FindUnresolvedIncludes' to report.
template <typename PredicateType>
std::vector<std::string> FindDisallowedIncludes(const FIncludeScanner& Scanner, const std::string& Folder, PredicateType Allowed)
{
	std::vector<std::string> Violations;
	for (const FIncludeLine& Include : Scanner.ReadIncludes(Folder))
	{
		const std::vector<std::string> Targets = Scanner.ResolveInTree(Include);
		bool bAnyAllowed = Targets.empty();
		for (const std::string& Target : Targets)
		{
			bAnyAllowed = bAnyAllowed || Allowed(Include.File, Target);
		}
		if (!bAnyAllowed)
		{
			Violations.push_back(DescribeInclude(Include, Targets.front()));
		}
	}
	return Violations;
}

// One layer of a module's own code: its name and the folders below the module's Public/ and Private/ folders that
// make it up ("Core/Fitting"; a file directly in Public/ or Private/ is named by its file name without extension).
struct FModuleLayer
{
	std::string Name;
	std::vector<std::string> Folders;
};

// The folders of Module (such as "Source/TarnwickEditor") that break its layers, given lowest first: a file in a
// folder that no layer names, an include of a folder of a higher layer, and two folders that include each other
// (within one layer or across, named once with the first include each way).
std::vector<std::string> FindLayerViolations(const FIncludeScanner& Scanner, const std::string& Module,
											 const std::vector<FModuleLayer>& Layers);

// The files of Module that include engine headers (of Host/) without "CoreMinimal.h" first, as
// "<file>:<line> includes <path> before CoreMinimal.h". A source file may put a header of its own module first.
std::vector<std::string> FindFilesNotStartingWithCoreMinimal(const FIncludeScanner& Scanner, const std::string& Module);

// The layering rules, each as FindDisallowedIncludes words its violations.
std::vector<std::string> FindRuntimeIncludingDeveloperOrEditor(const FIncludeScanner& Scanner);
std::vector<std::string> FindPrivateIncludesAcrossModules(const FIncludeScanner& Scanner);
std::vector<std::string> FindUnresolvedIncludes(const FIncludeScanner& Scanner);
} // namespace TW
