// The attribute layers a dynamic mesh can carry: UV and normal overlays, a colour overlay and a material id.
#pragma once

#include "DynamicMesh/DynamicMeshOverlay.h"
#include "Templates/UniquePtr.h"

namespace UE::Geometry
{

// Owned by its FDynamicMesh3 (FDynamicMesh3::EnableAttributes); layers are owned by the set and stay at the same address
// until their count is changed. Starts with one UV layer and one normal layer, no colours and no material id.
class FDynamicMeshAttributeSet
{
public:
	explicit FDynamicMeshAttributeSet(FDynamicMesh3* InParentMesh);

	int32 NumUVLayers() const { return UVLayers.Num(); }
	// Adds empty layers or drops the last ones. [Limit: 0..8]
	void SetNumUVLayers(int32 Num);
	FDynamicMeshUVOverlay* GetUVLayer(int32 Index) const { return UVLayers[Index].Get(); }
	// UV layer 0; null when there is none.
	FDynamicMeshUVOverlay* PrimaryUV() const { return UVLayers.Num() > 0 ? UVLayers[0].Get() : nullptr; }

	int32 NumNormalLayers() const { return NormalLayers.Num(); }
	// [Limit: 0..3]
	void SetNumNormalLayers(int32 Num);
	FDynamicMeshNormalOverlay* GetNormalLayer(int32 Index) const { return NormalLayers[Index].Get(); }
	FDynamicMeshNormalOverlay* PrimaryNormals() const { return NormalLayers.Num() > 0 ? NormalLayers[0].Get() : nullptr; }

	bool HasPrimaryColors() const { return bool(Colors); }
	void EnablePrimaryColors();
	void DisablePrimaryColors() { Colors.Reset(); }
	// Null unless colours are enabled.
	FDynamicMeshColorOverlay* PrimaryColors() const { return Colors.Get(); }

	bool HasMaterialID() const { return bool(MaterialID); }
	// Every existing triangle gets material 0.
	void EnableMaterialID();
	void DisableMaterialID() { MaterialID.Reset(); }
	// Null unless the material id is enabled.
	FDynamicMeshMaterialAttribute* GetMaterialID() const { return MaterialID.Get(); }

	// Mesh bookkeeping, called by FDynamicMesh3.
	void OnTriangleAdded(int32 TriangleID);
	void OnTriangleRemoved(int32 TriangleID);
	void OnReverseOrientation(bool bFlipNormals);
	// Before an edge collapse removes RemovedTriangles (the edge's, still set): Triangles are all of RemovedVertex's.
	void OnVertexMerged(int32 KeptVertex, int32 RemovedVertex, TArrayView<const int32> Triangles,
						const FIndex2i& RemovedTriangles);
	// Whether any overlay's elements differ across the edge (A, B) between triangles T0 and T1.
	bool IsSeamEdge(int32 A, int32 B, int32 T0, int32 T1) const;
	void CopyFrom(const FDynamicMeshAttributeSet& Other);
	// After the owning mesh moved to a new address.
	void SetParentMesh(FDynamicMesh3* InParentMesh);

private:
	template <typename OverlayType> void ForEachOverlay(OverlayType&& Func) const;

	FDynamicMesh3* ParentMesh;
	TArray<TUniquePtr<FDynamicMeshUVOverlay>> UVLayers;
	TArray<TUniquePtr<FDynamicMeshNormalOverlay>> NormalLayers;
	TUniquePtr<FDynamicMeshColorOverlay> Colors;
	TUniquePtr<FDynamicMeshMaterialAttribute> MaterialID;
};

} // namespace UE::Geometry
