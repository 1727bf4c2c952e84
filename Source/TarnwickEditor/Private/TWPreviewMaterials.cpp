/*
 * Prepares the translucent materials of collision previews and draws preview shapes with them. The
 * first request for the solid or the see-through variant duplicates an engine material, changes
 * the copy and roots it; later requests find it through a weak slot. Callers hold dynamic
 * instances in slots of their own, fill in colour and opacity through the setters and pass a
 * render proxy to the drawing helpers, which keep no state between calls.
 */
#include "TWPreviewMaterials.h"

#include "Templates/Casts.h"
#include "Core/Geometry/TWMesh.h"
#include "DynamicMeshBuilder.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "PhysicsEngine/AggregateGeom.h"
#include "RHI.h"
#include "SceneManagement.h"
#include "SceneView.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"
#include "UObject/WeakObjectPtr.h"

namespace
{
const TCHAR* const SourceMaterialPath = TEXT("/Engine/EngineDebugMaterials/M_SimpleUnlitTranslucent.M_SimpleUnlitTranslucent");
const TCHAR* const SelectedElementMaterialPath =
	TEXT("/Engine/EditorMaterials/PhAT_ElemSelectedMaterial.PhAT_ElemSelectedMaterial");

FWeakObjectPtr& BaseMaterialSlot(bool bSeeThrough)
{
	// Weak pointers do not keep a material alive; the root set does that. Index 0 is the solid
	// variant, 1 the see-through one.
	static FWeakObjectPtr Slots[2];
	return Slots[bSeeThrough ? 1 : 0];
}
} // namespace

namespace TW
{
UMaterial* GetCollisionPreviewBaseMaterial(bool bSeeThrough)
{
	FWeakObjectPtr& Slot = BaseMaterialSlot(bSeeThrough);
	if (UMaterial* Cached = Cast<UMaterial>(Slot.Get()))
	{
		return Cached;
	}
	UMaterial* Source = LoadObject<UMaterial>(nullptr, SourceMaterialPath);
	if (!Source)
	{
		return nullptr;
	}
	const FName Name = MakeUniqueObjectName(GetTransientPackage(), UMaterial::StaticClass(),
											bSeeThrough ? FName(TEXT("TW_SeeThroughCollisionPreview"))
														: FName(TEXT("TW_SolidCollisionPreview")));
	// Works on a copy, because the changes below would otherwise alter the engine's own material
	// for everything that uses it.
	UMaterial* Material = DuplicateObject<UMaterial>(Source, GetTransientPackage(), Name);
	Material->SetFlags(RF_Transient);
	Material->ClearFlags(RF_Public | RF_Standalone);
	Material->bDisableDepthTest = bSeeThrough;
	// Both variants draw both faces of a shape and ignore the scene's lights.
	Material->TwoSided = true;
	Material->ShadingModel = MSM_Unlit;
	// The fields above were written directly, so this edit event without a property makes the
	// material rebuild its rendering resources for them. It has to follow the last of those
	// writes.
	FPropertyChangedEvent Rebuilt(nullptr);
	Material->PostEditChangeProperty(Rebuilt);
	Material->AddToRoot();
	Slot = Material;
	return Material;
}

UMaterialInstanceDynamic* GetOrCreatePreviewMaterial(TObjectPtr<UMaterialInstanceDynamic>& Slot, bool bSeeThrough, UObject* Outer)
{
	UMaterial* Base = GetCollisionPreviewBaseMaterial(bSeeThrough);
	if (!Base)
	{
		return nullptr;
	}
	// The parent differs when a caller switches bSeeThrough: a slot filled for false and asked for
	// true gets a new instance. That instance starts with the base's parameter values, so its
	// colour has to be set again.
	if (!Slot || Slot->Parent.Get() != Base)
	{
		Slot = UMaterialInstanceDynamic::Create(Base, Outer);
	}
	return Slot;
}

UMaterial* LoadSelectedElementMaterial()
{
	return LoadObject<UMaterial>(nullptr, SelectedElementMaterialPath);
}

void SetPreviewMaterialColor(UMaterialInstanceDynamic* Material, const FLinearColor& Color, float Alpha)
{
	if (Material)
	{
		Material->SetVectorParameterValue(TEXT("Color"), FLinearColor(Color.R, Color.G, Color.B, Alpha));
	}
}

void SetSelectedElementMaterialParams(UMaterialInstanceDynamic* Material, const FLinearColor& SelectionColor, float Opacity)
{
	if (!Material)
	{
		return;
	}
	Material->SetScalarParameterValue(TEXT("Opacity"), Opacity);
	Material->SetVectorParameterValue(TEXT("SelectionColor"), SelectionColor);
}

FTransform MakeViewDepthBiasTransform(const FSceneView* View)
{
	if (!View)
	{
		return FTransform::Identity;
	}
	if (View->ViewMatrices.IsPerspectiveProjection())
	{
		// A uniform scale about the eye: every point moves 0.15 % of its distance toward the camera.
		const double Scale = 0.9985;
		// The translation keeps the eye fixed: a point P goes to P * 0.9985 + Eye * 0.0015. With
		// the eye at X = 100, a point at X = 1100 lands at 1098.5. Points slide along their own
		// view ray, so only their depth changes, not their place on the screen.
		return FTransform(FQuat::Identity, View->ViewMatrices.GetViewOrigin() * (1.0 - Scale), FVector(Scale));
	}
	const FMatrix& ViewMatrix = View->ViewMatrices.GetViewMatrix();
	// The third column of the view matrix is the world-space direction of view depth. Without
	// perspective, a shift along it changes no screen position, so one fixed offset serves every
	// point.
	const FVector ViewDirection(ViewMatrix.M[0][2], ViewMatrix.M[1][2], ViewMatrix.M[2][2]);
	return FTransform(FQuat::Identity, ViewDirection * -0.5, FVector::OneVector);
}

FPrimitiveDrawInterface* DrawMeshTriangles(FPrimitiveDrawInterface* PDI, const FTWMesh& Mesh,
										   const TArray<int32>& TriangleIndices, const FMatrix& LocalToWorld,
										   const FMaterialRenderProxy* Material)
{
	if (!PDI || !Material || TriangleIndices.IsEmpty())
	{
		return PDI;
	}
	FDynamicMeshBuilder Builder(PDI->View ? PDI->View->GetFeatureLevel() : GMaxRHIFeatureLevel, 1, 0, false);
	for (const int32 Index : TriangleIndices)
	{
		if (Index < 0 || Index >= Mesh.Triangles.Num())
		{
			continue;
		}
		const FIntVector3& Triangle = Mesh.Triangles[Index];
		int32 Corners[3];
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			const FVector3d& P = Mesh.Vertices[Triangle[Corner]];
			// Each corner becomes a vertex of its own, so two triangles give six vertices even
			// where they share an edge. Tangents, texture coordinate and colour are the same for
			// all of them.
			Corners[Corner] =
				Builder.AddVertex(FDynamicMeshVertex(FVector3f(float(P.X), float(P.Y), float(P.Z)), FVector3f(1, 0, 0),
													 FVector3f(0, 0, 1), FVector2f(0, 0), FColor::White));
		}
		Builder.AddTriangle(Corners[0], Corners[1], Corners[2]);
	}
	Builder.Draw(PDI, LocalToWorld, Material, SDPG_World, true, false);
	return PDI;
}

void DrawAggregateGeomSolid(FPrimitiveDrawInterface* PDI, const FKAggregateGeom& Geometry, const FTransform& ParentTM,
							const FMaterialRenderProxy* Material)
{
	for (const FKBoxElem& Box : Geometry.BoxElems)
	{
		Box.DrawElemSolid(PDI, ParentTM, 1.0f, Material);
	}
	for (const FKSphereElem& Sphere : Geometry.SphereElems)
	{
		Sphere.DrawElemSolid(PDI, ParentTM, 1.0f, Material);
	}
	for (const FKSphylElem& Capsule : Geometry.SphylElems)
	{
		Capsule.DrawElemSolid(PDI, ParentTM, 1.0f, Material);
	}
	for (const FKConvexElem& Convex : Geometry.ConvexElems)
	{
		Convex.DrawElemSolid(PDI, ParentTM, 1.0f, Material);
	}
}

void DrawAggregateGeomWire(FPrimitiveDrawInterface* PDI, const FKAggregateGeom& Geometry, const FTransform& ParentTM,
						   const FColor& Color)
{
	for (const FKBoxElem& Box : Geometry.BoxElems)
	{
		Box.DrawElemWire(PDI, ParentTM, 1.0f, Color);
	}
	for (const FKSphereElem& Sphere : Geometry.SphereElems)
	{
		Sphere.DrawElemWire(PDI, ParentTM, 1.0f, Color);
	}
	for (const FKSphylElem& Capsule : Geometry.SphylElems)
	{
		Capsule.DrawElemWire(PDI, ParentTM, 1.0f, Color);
	}
	for (const FKConvexElem& Convex : Geometry.ConvexElems)
	{
		Convex.DrawElemWire(PDI, ParentTM, 1.0f, Color);
	}
}

const FGuid* GetWalkableMaterialKey()
{
	// A fixed value; hull ids are drawn at random.
	static const FGuid Key(0x54574B57u, 0x414C4B00u, 0x46414345u, 0x53000001u);
	// The pointer stays valid after the call, because the key is a function-local static.
	return &Key;
}
} // namespace TW
