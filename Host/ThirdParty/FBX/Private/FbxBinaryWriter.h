// Serializes a scene as the bytes of a binary FBX 7.4 file: header extension, global settings (unit and axes),
// one Model per node below the root (local and geometric transforms as properties when they are not the identity),
// one Geometry per mesh (control points as doubles, polygons as indices with the last of each negated) and the
// connections of geometries to models and of models to their parents.
#pragma once

#include <string>

class FbxScene;

namespace FbxBinaryWriter
{
// False with the reason for a mesh whose polygons refer to control points that do not exist, or a scene too large for
// the format's 32-bit offsets.
bool WriteScene(const FbxScene& Scene, std::string& OutBytes, std::string& OutError);
} // namespace FbxBinaryWriter
