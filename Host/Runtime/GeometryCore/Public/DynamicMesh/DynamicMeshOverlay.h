// Per-corner attribute layers of a dynamic mesh (UVs, normals, colours).
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/ArrayView.h"
#include "GeometryBase.h"
#include "IndexTypes.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Math/Vector4.h"
#include "Util/DynamicVector.h"

namespace UE::Geometry
{

class FDynamicMesh3;

// An overlay stores attribute elements (ElementSize values each) and, per triangle, the three elements of its corners.
// Every element belongs to one parent vertex of the mesh; a vertex with several elements is a seam. A triangle whose
// corners have not been set has no elements (GetTriangle gives InvalidID three times). The overlay is owned by the
// mesh's attribute set and follows the mesh's edits (triangle removal, edge collapse, orientation reversal).
template <typename RealType, int32 ElementSize> class TDynamicMeshOverlay
{
public:
	explicit TDynamicMeshOverlay(FDynamicMesh3* InParentMesh) : ParentMesh(InParentMesh) {}

	const FDynamicMesh3* GetParentMesh() const { return ParentMesh; }
	void SetParentMesh(FDynamicMesh3* InParentMesh) { ParentMesh = InParentMesh; }

	int32 ElementCount() const { return NumElements; }
	int32 MaxElementID() const { return int32(ParentVertices.Num()); }
	bool IsElement(int32 ElementID) const { return ElementID >= 0 && ElementID < MaxElementID(); }

	// New element without a parent vertex; the first triangle corner it is set on becomes its parent.
	int32 AppendElement(const RealType* Value);
	// New element with every component equal to ConstantValue.
	int32 AppendElement(RealType ConstantValue);
	void GetElement(int32 ElementID, RealType* OutValue) const;
	void SetElement(int32 ElementID, const RealType* Value);
	// Mesh vertex the element belongs to, or InvalidID before it is used.
	int32 GetParentVertex(int32 ElementID) const { return ParentVertices[ElementID]; }

	bool IsSetTriangle(int32 TriangleID) const;
	// Elements of the triangle's corners in corner order; InvalidID three times when unset.
	FIndex3i GetTriangle(int32 TriangleID) const;
	// Sets the corner elements. Fails (false) when the triangle or an element is invalid, or when an element already
	// belongs to another vertex than the corner it is set on.
	bool SetTriangle(int32 TriangleID, const FIndex3i& Elements);
	void UnsetTriangle(int32 TriangleID);

	// Mesh bookkeeping, called by FDynamicMesh3.
	void OnTriangleAdded(int32 TriangleID);
	void OnReverseOrientation(bool bNegateElements);
	// Before an edge collapse removes RemovedTriangles (the edge's, still set): Triangles are all of RemovedVertex's.
	void OnVertexMerged(int32 KeptVertex, int32 RemovedVertex, TArrayView<const int32> Triangles,
						const FIndex2i& RemovedTriangles);
	void CopyFrom(const TDynamicMeshOverlay& Other)
	{
		NumElements = Other.NumElements;
		Elements = Other.Elements;
		ParentVertices = Other.ParentVertices;
		ElementTriangles = Other.ElementTriangles;
	}

protected:
	FDynamicMesh3* ParentMesh;
	int32 NumElements = 0;
	TDynamicVector<RealType> Elements;
	TDynamicVector<int32> ParentVertices;
	TDynamicVector<int32> ElementTriangles; // three per triangle id
};

// Overlay whose elements are read and written as engine vectors.
template <typename RealType, int32 ElementSize, typename VectorType>
class TDynamicMeshVectorOverlay : public TDynamicMeshOverlay<RealType, ElementSize>
{
	using Super = TDynamicMeshOverlay<RealType, ElementSize>;

public:
	using Super::AppendElement;
	using Super::GetElement;
	using Super::SetElement;
	using Super::Super;

	int32 AppendElement(const VectorType& Value) { return Super::AppendElement(&Value.X); }
	VectorType GetElement(int32 ElementID) const
	{
		VectorType Value;
		Super::GetElement(ElementID, &Value.X);
		return Value;
	}
	void GetElement(int32 ElementID, VectorType& OutValue) const { Super::GetElement(ElementID, &OutValue.X); }
	void SetElement(int32 ElementID, const VectorType& Value) { Super::SetElement(ElementID, &Value.X); }
	// Values at the triangle's three corners; false (outputs untouched) when the triangle is unset.
	bool GetTriElements(int32 TriangleID, VectorType& OutA, VectorType& OutB, VectorType& OutC) const
	{
		if (!this->IsSetTriangle(TriangleID))
		{
			return false;
		}
		const FIndex3i T = this->GetTriangle(TriangleID);
		GetElement(T.A, OutA);
		GetElement(T.B, OutB);
		GetElement(T.C, OutC);
		return true;
	}
};

typedef TDynamicMeshVectorOverlay<float, 2, FVector2f> FDynamicMeshUVOverlay;
typedef TDynamicMeshVectorOverlay<float, 3, FVector3f> FDynamicMeshNormalOverlay;
typedef TDynamicMeshVectorOverlay<float, 4, FVector4f> FDynamicMeshColorOverlay;

// One value per triangle (the material id is one).
template <typename AttribValueType> class TDynamicMeshTriangleAttribute
{
public:
	explicit TDynamicMeshTriangleAttribute(FDynamicMesh3* InParentMesh) : ParentMesh(InParentMesh) {}
	void SetParentMesh(FDynamicMesh3* InParentMesh) { ParentMesh = InParentMesh; }

	// Value of the triangle; 0 for a triangle that was never set.
	AttribValueType GetValue(int32 TriangleID) const
	{
		return TriangleID < Values.Num() ? Values[TriangleID] : AttribValueType(0);
	}
	void SetValue(int32 TriangleID, AttribValueType Value)
	{
		if (TriangleID >= Values.Num())
		{
			Values.SetNumZeroed(TriangleID + 1);
		}
		Values[TriangleID] = Value;
	}
	void OnTriangleAdded(int32 TriangleID) { SetValue(TriangleID, AttribValueType(0)); }
	void CopyFrom(const TDynamicMeshTriangleAttribute& Other) { Values = Other.Values; }

private:
	FDynamicMesh3* ParentMesh;
	TArray<AttribValueType> Values;
};

typedef TDynamicMeshTriangleAttribute<int32> FDynamicMeshMaterialAttribute;

} // namespace UE::Geometry
