/*
 * Keeps per-corner attributes in step with a mesh's topology. An overlay has its own elements,
 * each bound to at most one mesh vertex, and a table with three element ids per triangle id; two
 * triangles that use different elements at a shared vertex form a seam. The set owns the UV,
 * normal and colour overlays and the material attribute, and forwards the mesh's notices of added,
 * removed, reversed and merged geometry to them. The overlays and the set hold a pointer to the
 * mesh, which SetParentMesh has to renew when the mesh's content moves.
 */
#include "DynamicMesh/DynamicMeshAttributeSet.h"

#include "DynamicMesh/DynamicMesh3.h"

namespace UE::Geometry
{

// Stores the ElementSize components at the end of the flat array and returns the new id. The
// element has no parent vertex until SetTriangle binds it.
template <typename RealType, int32 ElementSize>
int32 TDynamicMeshOverlay<RealType, ElementSize>::AppendElement(const RealType* Value)
{
	const int32 Id = int32(ParentVertices.Num());
	ParentVertices.Add(IndexConstants::InvalidID);
	for (int32 K = 0; K < ElementSize; ++K)
	{
		Elements.Add(Value[K]);
	}
	++NumElements;
	return Id;
}

template <typename RealType, int32 ElementSize>
int32 TDynamicMeshOverlay<RealType, ElementSize>::AppendElement(RealType ConstantValue)
{
	RealType Value[ElementSize];
	for (int32 K = 0; K < ElementSize; ++K)
	{
		Value[K] = ConstantValue;
	}
	return AppendElement(Value);
}

template <typename RealType, int32 ElementSize>
void TDynamicMeshOverlay<RealType, ElementSize>::GetElement(int32 ElementID, RealType* OutValue) const
{
	for (int32 K = 0; K < ElementSize; ++K)
	{
		OutValue[K] = Elements[ElementID * ElementSize + K];
	}
}

template <typename RealType, int32 ElementSize>
void TDynamicMeshOverlay<RealType, ElementSize>::SetElement(int32 ElementID, const RealType* Value)
{
	for (int32 K = 0; K < ElementSize; ++K)
	{
		Elements[ElementID * ElementSize + K] = Value[K];
	}
}

// Looking at the first corner is enough, because SetTriangle and UnsetTriangle write all three. A
// triangle past the end of the table counts as unset, so the table may be shorter than the mesh.
template <typename RealType, int32 ElementSize>
bool TDynamicMeshOverlay<RealType, ElementSize>::IsSetTriangle(int32 TriangleID) const
{
	// The index is widened before the multiplication, so a large id does not overflow 32 bits in
	// this comparison.
	return TriangleID >= 0 && size_t(3) * size_t(TriangleID) < ElementTriangles.Num() &&
		   ElementTriangles[3 * TriangleID] != IndexConstants::InvalidID;
}

template <typename RealType, int32 ElementSize>
FIndex3i TDynamicMeshOverlay<RealType, ElementSize>::GetTriangle(int32 TriangleID) const
{
	if (!IsSetTriangle(TriangleID))
	{
		return FIndex3i::Invalid();
	}
	return FIndex3i(ElementTriangles[3 * TriangleID], ElementTriangles[3 * TriangleID + 1], ElementTriangles[3 * TriangleID + 2]);
}

// Assigns elements to the corners of a triangle in the mesh's corner order. It refuses repeated
// elements and any element already bound to another vertex, and it checks all three corners before
// writing, so a refusal changes nothing.
template <typename RealType, int32 ElementSize>
bool TDynamicMeshOverlay<RealType, ElementSize>::SetTriangle(int32 TriangleID, const FIndex3i& TriElements)
{
	if (!ParentMesh->IsTriangle(TriangleID))
	{
		return false;
	}
	const FIndex3i Corners = ParentMesh->GetTriangle(TriangleID);
	if (TriElements.A == TriElements.B || TriElements.B == TriElements.C || TriElements.C == TriElements.A)
	{
		return false;
	}
	for (int32 K = 0; K < 3; ++K)
	{
		const int32 E = TriElements[K];
		if (!IsElement(E) || (ParentVertices[E] != IndexConstants::InvalidID && ParentVertices[E] != Corners[K]))
		{
			return false;
		}
	}
	// Makes sure the table reaches this triangle before its row is written; an existing row is not
	// cleared.
	OnTriangleAdded(TriangleID);
	for (int32 K = 0; K < 3; ++K)
	{
		ParentVertices[TriElements[K]] = Corners[K];
		ElementTriangles[3 * TriangleID + K] = TriElements[K];
	}
	return true;
}

// Clears the triangle's row only. Its elements stay stored and keep their parent vertices, since
// other triangles may use them.
template <typename RealType, int32 ElementSize> void TDynamicMeshOverlay<RealType, ElementSize>::UnsetTriangle(int32 TriangleID)
{
	if (size_t(3) * size_t(TriangleID) < ElementTriangles.Num())
	{
		for (int32 K = 0; K < 3; ++K)
		{
			ElementTriangles[3 * TriangleID + K] = IndexConstants::InvalidID;
		}
	}
}

// Extends the table with unset rows up to and including this triangle: id 4 needs 15 entries.
// Calling it again for the same id does nothing.
template <typename RealType, int32 ElementSize> void TDynamicMeshOverlay<RealType, ElementSize>::OnTriangleAdded(int32 TriangleID)
{
	while (ElementTriangles.Num() < size_t(3) * size_t(TriangleID + 1))
	{
		ElementTriangles.Add(IndexConstants::InvalidID);
	}
}

// Swaps the last two corners just as the mesh swaps B and C, so elements stay with their vertices.
// Unset rows hold equal invalid ids and are unaffected.
template <typename RealType, int32 ElementSize>
void TDynamicMeshOverlay<RealType, ElementSize>::OnReverseOrientation(bool bNegateElements)
{
	for (int32 T = 0; size_t(3) * size_t(T) < ElementTriangles.Num(); ++T)
	{
		std::swap(ElementTriangles[3 * T + 1], ElementTriangles[3 * T + 2]);
	}
	if (bNegateElements)
	{
		for (int32 Index = 0; size_t(Index) < Elements.Num(); ++Index)
		{
			Elements[Index] = -Elements[Index];
		}
	}
}

// Moves the overlay from RemovedVertex to KeptVertex. Triangles must include the removed ones,
// whose rows must still be set, and each element's parent must still be the vertex from before the
// merge.
template <typename RealType, int32 ElementSize>
void TDynamicMeshOverlay<RealType, ElementSize>::OnVertexMerged(int32 KeptVertex, int32 RemovedVertex,
																TArrayView<const int32> Triangles,
																const FIndex2i& RemovedTriangles)
{
	// A removed triangle holds one element at each end of the collapsed edge, and they stood for the same side of the
	// surface; every corner that used the removed vertex's element takes the kept vertex's, or each collapse inside an
	// island would leave a seam behind. Across a seam edge the two sides are joined separately.
	for (int32 Removed : {RemovedTriangles.A, RemovedTriangles.B})
	{
		if (!IsSetTriangle(Removed))
		{
			continue;
		}
		int32 KeptElement = IndexConstants::InvalidID, RemovedElement = IndexConstants::InvalidID;
		for (int32 K = 0; K < 3; ++K)
		{
			const int32 E = ElementTriangles[3 * Removed + K];
			KeptElement = ParentVertices[E] == KeptVertex ? E : KeptElement;
			RemovedElement = ParentVertices[E] == RemovedVertex ? E : RemovedElement;
		}
		// With element 4 at the kept and 7 at the removed vertex on both sides, the first pass
		// turns every 7 into 4, so the second finds no element of the removed vertex and stops
		// here. On a seam the second side has its own pair and is joined as well.
		if (KeptElement == IndexConstants::InvalidID || RemovedElement == IndexConstants::InvalidID)
		{
			continue;
		}
		for (int32 T : Triangles)
		{
			if (IsSetTriangle(T))
			{
				for (int32 K = 0; K < 3; ++K)
				{
					int32& E = ElementTriangles[3 * T + K];
					E = E == RemovedElement ? KeptElement : E;
				}
			}
		}
		ParentVertices[RemovedElement] = IndexConstants::InvalidID;
	}
	// Elements at the removed vertex that no removed triangle used, such as those of another
	// island, survive with their values and are only bound to the kept vertex.
	for (int32 T : Triangles)
	{
		if (IsSetTriangle(T))
		{
			for (int32 K = 0; K < 3; ++K)
			{
				const int32 E = ElementTriangles[3 * T + K];
				if (ParentVertices[E] == RemovedVertex)
				{
					ParentVertices[E] = KeptVertex;
				}
			}
		}
	}
}

// The member templates are defined in this source file, so the sizes used elsewhere have to be
// instantiated here.
template class TDynamicMeshOverlay<float, 2>;
template class TDynamicMeshOverlay<float, 3>;
template class TDynamicMeshOverlay<float, 4>;

// Starts with one UV and one normal layer; colours and material ids are created on request.
FDynamicMeshAttributeSet::FDynamicMeshAttributeSet(FDynamicMesh3* InParentMesh) : ParentMesh(InParentMesh)
{
	SetNumUVLayers(1);
	SetNumNormalLayers(1);
}

// Shrinking drops layers from the end and growing adds new ones there, so the lower layers keep
// their index and content.
void FDynamicMeshAttributeSet::SetNumUVLayers(int32 Num)
{
	check(Num >= 0 && Num <= 8);
	while (UVLayers.Num() > Num)
	{
		UVLayers.Pop();
	}
	while (UVLayers.Num() < Num)
	{
		UVLayers.Add(MakeUnique<FDynamicMeshUVOverlay>(ParentMesh));
	}
}

void FDynamicMeshAttributeSet::SetNumNormalLayers(int32 Num)
{
	check(Num >= 0 && Num <= 3);
	while (NormalLayers.Num() > Num)
	{
		NormalLayers.Pop();
	}
	while (NormalLayers.Num() < Num)
	{
		NormalLayers.Add(MakeUnique<FDynamicMeshNormalOverlay>(ParentMesh));
	}
}

void FDynamicMeshAttributeSet::EnablePrimaryColors()
{
	if (!Colors)
	{
		Colors = MakeUnique<FDynamicMeshColorOverlay>(ParentMesh);
	}
}

void FDynamicMeshAttributeSet::EnableMaterialID()
{
	if (!MaterialID)
	{
		MaterialID = MakeUnique<FDynamicMeshMaterialAttribute>(ParentMesh);
		// Triangles that exist already were added without a notice to this attribute, so it is
		// given one for each id in ascending order, removed ids included.
		for (int32 T = 0; T < ParentMesh->MaxTriangleID(); ++T)
		{
			MaterialID->OnTriangleAdded(T);
		}
	}
}

// Func has to accept each overlay type, hence the generic lambdas at the callers. Although this
// method is const, the overlays behind the pointers are not, so Func may change them.
template <typename FuncType> void FDynamicMeshAttributeSet::ForEachOverlay(FuncType&& Func) const
{
	for (const TUniquePtr<FDynamicMeshUVOverlay>& Layer : UVLayers)
	{
		Func(*Layer);
	}
	for (const TUniquePtr<FDynamicMeshNormalOverlay>& Layer : NormalLayers)
	{
		Func(*Layer);
	}
	if (Colors)
	{
		Func(*Colors);
	}
}

void FDynamicMeshAttributeSet::OnTriangleAdded(int32 TriangleID)
{
	ForEachOverlay([TriangleID](auto& Overlay) { Overlay.OnTriangleAdded(TriangleID); });
	if (MaterialID)
	{
		MaterialID->OnTriangleAdded(TriangleID);
	}
}

void FDynamicMeshAttributeSet::OnTriangleRemoved(int32 TriangleID)
{
	ForEachOverlay([TriangleID](auto& Overlay) { Overlay.UnsetTriangle(TriangleID); });
}

// Every overlay has to follow the swapped corners, but only normals have a direction to negate.
void FDynamicMeshAttributeSet::OnReverseOrientation(bool bFlipNormals)
{
	for (const TUniquePtr<FDynamicMeshUVOverlay>& Layer : UVLayers)
	{
		Layer->OnReverseOrientation(false);
	}
	for (const TUniquePtr<FDynamicMeshNormalOverlay>& Layer : NormalLayers)
	{
		Layer->OnReverseOrientation(bFlipNormals);
	}
	if (Colors)
	{
		Colors->OnReverseOrientation(false);
	}
}

void FDynamicMeshAttributeSet::OnVertexMerged(int32 KeptVertex, int32 RemovedVertex, TArrayView<const int32> Triangles,
											  const FIndex2i& RemovedTriangles)
{
	ForEachOverlay([&](auto& Overlay) { Overlay.OnVertexMerged(KeptVertex, RemovedVertex, Triangles, RemovedTriangles); });
}

// Tells whether any overlay is split along the edge A-B between triangles T0 and T1, both of which
// must contain A and B. A boundary edge, with T1 invalid, is no seam; an overlay set on just one
// side is.
bool FDynamicMeshAttributeSet::IsSeamEdge(int32 A, int32 B, int32 T0, int32 T1) const
{
	if (T1 == IndexConstants::InvalidID)
	{
		return false;
	}
	bool bSeam = false;
	ForEachOverlay(
		[&](const auto& Overlay)
		{
			const bool bSet0 = Overlay.IsSetTriangle(T0), bSet1 = Overlay.IsSetTriangle(T1);
			if (bSet0 != bSet1)
			{
				bSeam = true;
				return;
			}
			if (!bSet0)
			{
				return;
			}
			const FIndex3i V0 = ParentMesh->GetTriangle(T0), V1 = ParentMesh->GetTriangle(T1);
			const FIndex3i E0 = Overlay.GetTriangle(T0), E1 = Overlay.GetTriangle(T1);
			for (int32 V : {A, B})
			{
				// The triangles may list the shared vertices at different corners, so each is
				// looked up by vertex. With corners (5, 6, 7) and elements (10, 11, 12) against
				// corners (6, 5, 8) and elements (11, 13, 14), vertex 6 agrees on 11 but vertex 5
				// has 10 against 13, which makes a seam.
				if (E0[V0.IndexOf(V)] != E1[V1.IndexOf(V)])
				{
					bSeam = true;
				}
			}
		});
	return bSeam;
}

void FDynamicMeshAttributeSet::SetParentMesh(FDynamicMesh3* InParentMesh)
{
	ParentMesh = InParentMesh;
	for (const TUniquePtr<FDynamicMeshUVOverlay>& Layer : UVLayers)
	{
		Layer->SetParentMesh(InParentMesh);
	}
	for (const TUniquePtr<FDynamicMeshNormalOverlay>& Layer : NormalLayers)
	{
		Layer->SetParentMesh(InParentMesh);
	}
	if (Colors)
	{
		Colors->SetParentMesh(InParentMesh);
	}
	if (MaterialID)
	{
		MaterialID->SetParentMesh(InParentMesh);
	}
}

void FDynamicMeshAttributeSet::CopyFrom(const FDynamicMeshAttributeSet& Other)
{
	// Matching the layer count first gives every source layer a counterpart under the same index.
	// Colours and material ids are dropped and recreated, so they end up present exactly when
	// Other has them.
	SetNumUVLayers(Other.NumUVLayers());
	for (int32 I = 0; I < UVLayers.Num(); ++I)
	{
		UVLayers[I]->CopyFrom(*Other.UVLayers[I]);
	}
	SetNumNormalLayers(Other.NumNormalLayers());
	for (int32 I = 0; I < NormalLayers.Num(); ++I)
	{
		NormalLayers[I]->CopyFrom(*Other.NormalLayers[I]);
	}
	Colors.Reset();
	if (Other.Colors)
	{
		EnablePrimaryColors();
		Colors->CopyFrom(*Other.Colors);
	}
	MaterialID.Reset();
	if (Other.MaterialID)
	{
		// Created directly, because EnableMaterialID would first add an entry for each triangle of
		// the parent mesh.
		MaterialID = MakeUnique<FDynamicMeshMaterialAttribute>(ParentMesh);
		MaterialID->CopyFrom(*Other.MaterialID);
	}
}

} // namespace UE::Geometry
