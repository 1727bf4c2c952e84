// Writes the reflection code of a module: one <File>.generated.h per header and the module's <Module>.gen.cpp.
#pragma once

#include "HeaderToolModel.h"

#include <string>
#include <vector>

namespace HeaderTool
{
struct FGeneratedFile
{
	std::string Name; // file name inside the output folder
	std::string Text;
};

// Headers are included by the .gen.cpp through the paths they were given with.
std::vector<FGeneratedFile> GenerateModule(const std::string& ModuleName, const std::vector<FHeader>& Headers);
} // namespace HeaderTool
