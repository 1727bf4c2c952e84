// What the mesh importers check of a source file before assimp reads it, and how they word assimp's refusals, so
// that every refusal names its real cause: a folder, a FIFO or a symbolic link loop is not a missing file, and a text
// file in UTF-16 or with a NUL byte is not a file of bad vertex indices.
#pragma once

#include "Containers/UnrealString.h"

namespace SourceFileCheck
{
// False with "Source file '<file>' ..." when Filename is not a regular file that can be opened, or is an OBJ file
// (which is text) in UTF-16 or with a NUL byte.
bool Check(const FString& Filename, FString& OutError);

// "Source file '<file>' could not be read as a mesh: <cause>", with assimp's error text turned into what the user
// can act on where it is one of assimp's internal texts (its data-structure validation, a reader it did not find).
// Assimp's own texts about the file ("OBJ: vertex index out of range") are kept.
FString DescribeReadFailure(const FString& Filename, const FString& AssimpError);
} // namespace SourceFileCheck
