// Reading the collision shapes of an FBX or OBJ file: every node named with a collision prefix (UCX_, UBX_, USP_,
// UCP_, any case) that holds a mesh gives one shape, fitted to the mesh's control points in the scene's place,
// converted to centimetres and the engine's axes. All or nothing: a node that cannot be fitted fails the whole read.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWFitSettings.h"
#include "Core/Generation/TWCollisionResult.h"

class FbxNode;

namespace TW::UCX
{
// The fitter's settings for imported nodes: MaxVertices 255, Inflate 0, Tolerance 0.01, oriented boxes, 16 sides.
FTWFitSettings MakeImportFitSettings();

// The file's shapes in depth-first order (a node before its children), or Error set and no shapes. A node named
// exactly RenderNodeName (ignoring case; empty names none) is the mesh's own render node: it gives no shape even when
// its name carries a collision prefix, and its children are still searched. A collision node named for another render
// mesh of the file ("UCX_Table_00" beside a "Table" mesh, when RenderNodeName is "Chair") is skipped with a warning, and
// more shapes than the hull-count warning threshold add a warning (Warnings). Changes nothing in the editor. Game
// thread.
FTWCollisionResult ReadCollisionShapesFromFbx(const FString& Filename, const FString& RenderNodeName = FString());

// One node: appends at most one shape for it to InOutResult.Shapes, then visits its children in order. A collision
// node named for one of OtherMeshNames is skipped with a warning. False, with InOutResult.Error naming the node and
// the fitter's message, as soon as a node cannot be fitted.
bool ConvertCollisionNode(FbxNode* Node, FTWCollisionResult& InOutResult, const FString& RenderNodeName = FString(),
						  const TArray<FString>& OtherMeshNames = TArray<FString>());
} // namespace TW::UCX
