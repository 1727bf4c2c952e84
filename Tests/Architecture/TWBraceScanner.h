// Finds control statements whose body is not a braced block: the module's rule is braces on every body of if, else,
// for and while. "else if" continues a chain, "if constexpr" is an if, and a while whose condition is followed by a
// semicolon (the end of a do-while, or an empty loop) has no body to brace. Comments, string and character
// literals and preprocessor lines are skipped.
#pragma once

#include <string>
#include <vector>

namespace TW
{
// The 1-based line of the keyword of each control statement in Source whose body is not a braced block.
std::vector<int> FindUnbracedBodies(const std::string& Source);
} // namespace TW
