// The FBX conventions that the collision import and export share: one FBX SDK session per call (FTWFbxContext), the
// engine's collision name prefixes, the scene's unit and axes (centimetres; Z up, parity odd, left-handed, positions
// as the engine holds them) and how a mesh becomes a node.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullTypes.h"

class FbxManager;
class FbxScene;
class FbxAxisSystem;
struct FTWMesh;

// The SDK objects of one import or export. Construction opens a manager with IO settings "IOSRoot" and a scene
// "Tarnwick"; Scene is null when that failed (callers then report "FBX SDK could not initialize."). Destruction
// destroys the manager and everything created through it, on every path out of the caller. Game thread only.
struct FTWFbxContext
{
	FbxManager* Manager = nullptr;
	FbxScene* Scene = nullptr;

	FTWFbxContext();
	~FTWFbxContext();
	FTWFbxContext(const FTWFbxContext&) = delete;
	FTWFbxContext& operator=(const FTWFbxContext&) = delete;
};

namespace TW::UCX
{
// Z up, parity odd, left-handed.
FbxAxisSystem GetCollisionAxisSystem();

// The shape kind of a collision node: true when Name starts with "UCX_" (Convex), "UBX_" (Box), "USP_" (Sphere) or
// "UCP_" (Capsule), in any case.
bool FindCollisionPrefix(const FString& Name, ETWHullType& OutType);

// "%s_%s_%02d" of the kind's prefix without its underscore ("UBX" Box, "USP" Sphere, "UCP" Capsule, "UCX" every other
// kind), the mesh name and the shape's index in the file.
FString MakeCollisionNodeName(ETWHullType Type, const FString& MeshName, int32 Index);

// A node and a mesh, both named Name (UTF-8), under the scene's root: one control point (x, y, z, 1) per vertex, one
// triangle polygon per triangle in its own winding, identity node transform.
void AddMeshNode(FTWFbxContext& Context, const FString& Name, const FTWMesh& Mesh);
} // namespace TW::UCX
