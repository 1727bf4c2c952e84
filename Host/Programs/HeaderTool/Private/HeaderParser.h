// Reads the reflection macros of one header into an FHeader.
#pragma once

#include "HeaderToolModel.h"

#include <string>

namespace HeaderTool
{
// Parses Text (the contents of the header at Path). On malformed macro use returns false with the first error, whose
// line is the line of the offending token.
bool ParseHeader(const std::string& Path, const std::string& Text, FHeader& Out, FError& OutError);
} // namespace HeaderTool
