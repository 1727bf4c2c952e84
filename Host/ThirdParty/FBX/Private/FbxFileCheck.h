// What kind of file a reader is given, and structural checks of FBX files made before the file reaches assimp: every
// offset, count and length of a binary file must lie inside its scope, arrays may not claim more elements than their
// bytes can hold, and nesting is bounded, so that a damaged file is refused with a reason instead of driving the
// parser into huge allocations or deep recursion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class EFbxFileKind : uint8_t
{
	Unknown,
	BinaryFbx,
	AsciiFbx,
	Obj,
};

namespace FbxFileCheck
{
// Deepest node nesting accepted in either FBX encoding.
constexpr int MaxNestingDepth = 64;
// Longest chain of object connections (a node, its parent, its parent's parent...) accepted.
constexpr int MaxHierarchyDepth = 256;
// Largest uncompressed array accepted [bytes].
constexpr uint64_t MaxArrayBytes = uint64_t(1) << 30;

// Binary FBX by its signature; otherwise by the extension of FileName (".fbx" ASCII FBX, ".obj" OBJ, any case).
EFbxFileKind DetectKind(const std::string& FileName, const uint8_t* Data, size_t Size);

// False with the reason for a binary FBX file whose structure is damaged, or whose object connections form a cycle or
// a chain deeper than MaxHierarchyDepth.
bool CheckBinary(const uint8_t* Data, size_t Size, std::string& OutError);
// False with the reason for an ASCII FBX file that holds a NUL byte, whose braces do not pair up (outside strings and comments),
// that is nested too deeply, whose array counts claim more values than its text can hold, or whose object connections form a
// cycle or a chain deeper than MaxHierarchyDepth.
bool CheckAscii(const uint8_t* Data, size_t Size, std::string& OutError);
} // namespace FbxFileCheck
