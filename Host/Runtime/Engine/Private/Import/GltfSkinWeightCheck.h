// A check of a glTF file's skin weights before assimp reads it. Assimp drops weights that are not numbers, negative
// or zero, and joints past the skin, without a word, so a damaged skin would import as a quietly different one. This
// pass reads the file's JSON and the buffers the skinned primitives use (embedded base64, files beside the .gltf, or
// the binary chunk of a .glb) and checks every count, index, offset and stride on the way.
#pragma once

#include "CoreMinimal.h"

namespace GltfSkinWeightCheck
{
// True for a file whose extension is .gltf or .glb (any case).
bool IsGltfFile(const FString& Filename);

// False, with the reason in OutError ("Source file '...' is damaged: ..."), when a skinned primitive of a node with a
// skin has a weight that is not finite, negative or above 1, a joint index at or past its skin's joint count on a
// non-zero weight, when its skin has no inverse bind matrix for every joint (assimp would read past them or crash),
// when its JSON does not parse (assimp's lenient reader takes a damaged text and may crash on it), or when the
// accessors, buffer views and buffers it reads do not fit each other. A file that cannot be opened, or that has no
// skinned primitive, passes: assimp reports what else is wrong with it. Sparse weights and joints are left to assimp.
[[nodiscard]] bool CheckSkinWeights(const FString& Filename, FString& OutError);
} // namespace GltfSkinWeightCheck
