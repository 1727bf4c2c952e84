// HeaderTool: the build's reflection code generator.
//
//   HeaderTool -Module=<Name> -Output=<Folder> <Header>...
//
// Writes <Header>.generated.h for each header and <Name>.gen.cpp into the output folder. A file whose text is
// unchanged is not rewritten, so a header edit rebuilds only what depends on it. Errors go to stderr as
// "file:line: error: message" and the exit code is 1; a usage error exits with 2.
#include "CodeGenerator.h"
#include "HeaderParser.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace
{
bool ReadFile(const std::string& Path, std::string& Out)
{
	std::ifstream In(Path, std::ios::binary);
	if (!In)
		return false;
	std::ostringstream Ss;
	Ss << In.rdbuf();
	Out = Ss.str();
	return true;
}

bool WriteIfChanged(const std::filesystem::path& Path, const std::string& Text)
{
	std::string Old;
	if (ReadFile(Path.string(), Old) && Old == Text)
		return true;
	std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
	Out << Text;
	return static_cast<bool>(Out);
}
} // namespace

int main(int Argc, char** Argv)
{
	std::string Module, Output;
	std::vector<std::string> HeaderPaths;
	for (int I = 1; I < Argc; ++I)
	{
		const std::string Arg = Argv[I];
		if (Arg.rfind("-Module=", 0) == 0)
			Module = Arg.substr(8);
		else if (Arg.rfind("-Output=", 0) == 0)
			Output = Arg.substr(8);
		else if (!Arg.empty() && Arg[0] == '-')
		{
			std::cerr << "HeaderTool: unknown option '" << Arg << "'\n";
			return 2;
		}
		else
			HeaderPaths.push_back(Arg);
	}
	if (Module.empty() || Output.empty())
	{
		std::cerr << "usage: HeaderTool -Module=<Name> -Output=<Folder> <Header>...\n";
		return 2;
	}

	std::vector<HeaderTool::FHeader> Headers;
	std::map<std::string, std::string> ByBaseName;
	for (const std::string& Path : HeaderPaths)
	{
		std::string Text;
		if (!ReadFile(Path, Text))
		{
			std::cerr << Path << ":1: error: cannot read the header\n";
			return 1;
		}
		HeaderTool::FHeader Header;
		HeaderTool::FError Error;
		if (!HeaderTool::ParseHeader(Path, Text, Header, Error))
		{
			std::cerr << Error.ToString() << "\n";
			return 1;
		}
		// Generated headers share one folder per module, so two headers may not share a file name.
		const auto [It, bInserted] = ByBaseName.emplace(Header.BaseName, Path);
		if (!bInserted)
		{
			std::cerr << Path << ":1: error: a header named " << Header.BaseName << ".h is already part of module " << Module
					  << " (" << It->second << ")\n";
			return 1;
		}
		Headers.push_back(std::move(Header));
	}

	std::error_code Ec;
	std::filesystem::create_directories(Output, Ec);
	for (const HeaderTool::FGeneratedFile& File : HeaderTool::GenerateModule(Module, Headers))
		if (!WriteIfChanged(std::filesystem::path(Output) / File.Name, File.Text))
		{
			std::cerr << "HeaderTool: cannot write " << (std::filesystem::path(Output) / File.Name).string() << "\n";
			return 1;
		}
	return 0;
}
