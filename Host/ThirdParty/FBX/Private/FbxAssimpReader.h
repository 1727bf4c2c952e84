// Reads a whole file's bytes through assimp into an FbxScene: assimp's node tree becomes the SDK's, with the helper
// nodes that assimp inserts for FBX pivots folded back into each node's local transform and geometric transform, and
// each node's meshes merged into one FbxMesh whose control points are the distinct vertex positions.
#pragma once

#include "FbxFileCheck.h"

#include <cstddef>
#include <cstdint>

class FbxScene;
class FbxStatus;

namespace FbxAssimpReader
{
// Most nodes (helper nodes included) and deepest node nesting of assimp's tree that a read accepts.
constexpr unsigned MaxNodes = 1u << 20;
constexpr int MaxDepth = 2048;

// The file's nodes become new children of the scene's root node, and the scene takes the file's unit and axis system
// (centimetres, Z up, parity odd, left-handed for OBJ). False with OutStatus set, and the scene unchanged, for a file
// that is damaged, of an unsupported version or holds indices out of range.
bool ReadScene(FbxScene& Scene, const uint8_t* Data, size_t Size, EFbxFileKind Kind, FbxStatus& OutStatus);
} // namespace FbxAssimpReader
