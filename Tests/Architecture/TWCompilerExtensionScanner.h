// Finds the words of one compiler's dialect in code: builtins, attributes and declaration specifiers that another
// compiler the engine builds with (MSVC, Clang, GCC) rejects or reads otherwise. The engine's own wrappers
// (FPlatformMisc::Prefetch, FORCEINLINE, the standard [[attributes]]) stand in for them. Comments, literals and
// preprocessor lines are not code and are not read.
#pragma once

#include <string>
#include <vector>

namespace TW
{
// The 1-based line of each compiler-dialect word in Source.
std::vector<int> FindCompilerExtensions(const std::string& Source);
} // namespace TW
