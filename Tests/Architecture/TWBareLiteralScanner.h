// Finds string literals that the engine wants wrapped: the host's TCHAR is char, so a bare "x" compiles where the
// engine needs TEXT("x"), LOCTEXT or NSLOCTEXT. Literals are fine inside those macros, inside the reflection
// macros' specifiers (UPROPERTY(meta = (DisplayName = "..."))), static_assert, the automation test macros (which
// wrap their name themselves), extern "C", preprocessor lines, comments, and as the initializer of an explicit
// char array (a narrow string on purpose, as the solver's C interface takes).
#pragma once

#include <string>
#include <vector>

namespace TW
{
// The 1-based line of each bare string literal in Source.
std::vector<int> FindBareStringLiterals(const std::string& Source);
} // namespace TW
