// The materials and drawing helpers that every collision preview of the plug-in shares: two cached base materials
// (solid and see-through) made once per process from the engine's unlit translucent debug material, per-caller
// dynamic instances of them kept in caller-owned slots, the engine's selected-element material, a depth bias toward
// the camera, and the drawing of a list of mesh triangles and of a collision aggregate's elements. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectPtr.h"

class FMaterialRenderProxy;
class FPrimitiveDrawInterface;
class FSceneView;
class UMaterial;
class UMaterialInstanceDynamic;
class UObject;
struct FKAggregateGeom;
struct FTWMesh;

namespace TW
{
// The cached base material: "TW_SeeThroughCollisionPreview" (drawn without depth test) or "TW_SolidCollisionPreview"
// (depth tested), unlit, translucent, two-sided, its opacity the alpha of the "Color" parameter. Rooted, so it lives
// until the process ends. Null when the engine material cannot be loaded.
UMaterial* GetCollisionPreviewBaseMaterial(bool bSeeThrough);
// The slot's instance, replaced by a new instance (in Outer) of the requested base when it is empty or of another
// parent; null (slot unchanged) without a base material.
UMaterialInstanceDynamic* GetOrCreatePreviewMaterial(TObjectPtr<UMaterialInstanceDynamic>& Slot, bool bSeeThrough,
													 UObject* Outer);
// The engine editor's selected-element material, or null.
UMaterial* LoadSelectedElementMaterial();
// "Color" = (R, G, B, Alpha); the colour's own alpha is ignored. Nothing for a null instance.
void SetPreviewMaterialColor(UMaterialInstanceDynamic* Material, const FLinearColor& Color, float Alpha);
// "Opacity", then "SelectionColor". Nothing for a null instance.
void SetSelectedElementMaterialParams(UMaterialInstanceDynamic* Material, const FLinearColor& SelectionColor, float Opacity);
// Identity without a view; a uniform scale of 0.9985 about the eye for a perspective view; 0.5 units toward the viewer
// for an orthographic one.
FTransform MakeViewDepthBiasTransform(const FSceneView* View);
// Draws the listed triangles of Mesh (indices outside it are skipped) as one batch, without vertex sharing, back-face
// culling, decals or hit proxy. Returns PDI.
FPrimitiveDrawInterface* DrawMeshTriangles(FPrimitiveDrawInterface* PDI, const FTWMesh& Mesh,
										   const TArray<int32>& TriangleIndices, const FMatrix& LocalToWorld,
										   const FMaterialRenderProxy* Material);
// Draws every box, sphere, capsule and convex element of Geometry, by kind in that order and in array order within a
// kind, each at its own transform followed by ParentTM: filled with Material, or as wires in Color.
void DrawAggregateGeomSolid(FPrimitiveDrawInterface* PDI, const FKAggregateGeom& Geometry, const FTransform& ParentTM,
							const FMaterialRenderProxy* Material);
void DrawAggregateGeomWire(FPrimitiveDrawInterface* PDI, const FKAggregateGeom& Geometry, const FTransform& ParentTM,
						   const FColor& Color);
// A fixed 16-byte key, laid out as an FGuid, under which callers keep the walkable-faces material among hull materials.
const FGuid* GetWalkableMaterialKey();
} // namespace TW
