// FMeshDescription: the editable source geometry of a mesh.
//
// Elements (vertices, vertex instances, edges, triangles, polygons, polygon groups) live in containers whose ids
// are slot indices: deleting an element leaves a hole, so valid ids need not be contiguous (GetArraySize() is one
// past the largest id ever handed out). New elements take the next slot after the largest. A vertex instance is a
// corner of a vertex with its own normal/UV attributes; a triangle references three vertex instances and belongs
// to a polygon, which belongs to a polygon group (a material section). Polygons are triangulated as fans.
#pragma once

#include "Containers/Array.h"
#include "Containers/ArrayView.h"
#include "CoreMinimal.h"
#include "MeshAttributeArray.h"
#include "MeshIdLists.h"
#include "MeshTypes.h"

// The slot bookkeeping of one element kind.
class MESHDESCRIPTION_API FMeshElementContainer
{
public:
	int32 Num() const { return NumValid; }
	int32 GetArraySize() const { return bValid.Num(); }
	bool IsValid(int32 Index) const { return Index >= 0 && Index < bValid.Num() && bValid[Index]; }
	int32 Add();
	// Marks Index used, growing the slot range with holes as needed. Index must not be in use.
	void Insert(int32 Index);
	void Remove(int32 Index);
	void Reset();
	// Room for Count more slots without growing.
	void Reserve(int32 Count) { bValid.Reserve(bValid.Num() + Count); }
	void Serialize(FArchive& Ar);
	bool operator==(const FMeshElementContainer& Other) const { return bValid == Other.bValid; }

private:
	TArray<bool> bValid;
	int32 NumValid = 0;
};

// A read-only view of an element container, typed by its id.
template <typename ElementIDType> class TMeshElementContainerView
{
public:
	explicit TMeshElementContainerView(const FMeshElementContainer& InContainer) : Container(InContainer) {}
	int32 Num() const { return Container.Num(); }
	int32 GetArraySize() const { return Container.GetArraySize(); }
	bool IsValid(ElementIDType Id) const { return Container.IsValid(Id.GetValue()); }
	// Valid ids in ascending order.
	TArray<ElementIDType> GetElementIDs() const
	{
		TArray<ElementIDType> Ids;
		Ids.Reserve(Container.Num());
		for (int32 Index = 0; Index < Container.GetArraySize(); ++Index)
			if (Container.IsValid(Index))
				Ids.Add(ElementIDType(Index));
		return Ids;
	}

private:
	const FMeshElementContainer& Container;
};

class MESHDESCRIPTION_API FMeshDescription
{
public:
	FMeshDescription() = default;

	TMeshElementContainerView<FVertexID> Vertices() const { return TMeshElementContainerView<FVertexID>(VertexElements); }
	TMeshElementContainerView<FVertexInstanceID> VertexInstances() const
	{
		return TMeshElementContainerView<FVertexInstanceID>(VertexInstanceElements);
	}
	TMeshElementContainerView<FEdgeID> Edges() const { return TMeshElementContainerView<FEdgeID>(EdgeElements); }
	TMeshElementContainerView<FTriangleID> Triangles() const { return TMeshElementContainerView<FTriangleID>(TriangleElements); }
	TMeshElementContainerView<FPolygonID> Polygons() const { return TMeshElementContainerView<FPolygonID>(PolygonElements); }
	TMeshElementContainerView<FPolygonGroupID> PolygonGroups() const
	{
		return TMeshElementContainerView<FPolygonGroupID>(PolygonGroupElements);
	}

	TAttributesSet<FVertexID>& VertexAttributes() { return VertexAttributeSet; }
	const TAttributesSet<FVertexID>& VertexAttributes() const { return VertexAttributeSet; }
	TAttributesSet<FVertexInstanceID>& VertexInstanceAttributes() { return VertexInstanceAttributeSet; }
	const TAttributesSet<FVertexInstanceID>& VertexInstanceAttributes() const { return VertexInstanceAttributeSet; }
	TAttributesSet<FEdgeID>& EdgeAttributes() { return EdgeAttributeSet; }
	const TAttributesSet<FEdgeID>& EdgeAttributes() const { return EdgeAttributeSet; }
	TAttributesSet<FTriangleID>& TriangleAttributes() { return TriangleAttributeSet; }
	const TAttributesSet<FTriangleID>& TriangleAttributes() const { return TriangleAttributeSet; }
	TAttributesSet<FPolygonID>& PolygonAttributes() { return PolygonAttributeSet; }
	const TAttributesSet<FPolygonID>& PolygonAttributes() const { return PolygonAttributeSet; }
	TAttributesSet<FPolygonGroupID>& PolygonGroupAttributes() { return PolygonGroupAttributeSet; }
	const TAttributesSet<FPolygonGroupID>& PolygonGroupAttributes() const { return PolygonGroupAttributeSet; }

	int32 GetNumVertices() const { return VertexElements.Num(); }
	int32 GetNumVertexInstances() const { return VertexInstanceElements.Num(); }
	int32 GetNumEdges() const { return EdgeElements.Num(); }
	int32 GetNumTriangles() const { return TriangleElements.Num(); }
	int32 GetNumPolygons() const { return PolygonElements.Num(); }
	int32 GetNumPolygonGroups() const { return PolygonGroupElements.Num(); }
	bool IsEmpty() const;
	// Removes every element; registered attributes stay (with no elements).
	void Empty();

	bool IsVertexValid(FVertexID Id) const { return VertexElements.IsValid(Id); }
	bool IsVertexInstanceValid(FVertexInstanceID Id) const { return VertexInstanceElements.IsValid(Id); }
	bool IsEdgeValid(FEdgeID Id) const { return EdgeElements.IsValid(Id); }
	bool IsTriangleValid(FTriangleID Id) const { return TriangleElements.IsValid(Id); }
	bool IsPolygonValid(FPolygonID Id) const { return PolygonElements.IsValid(Id); }
	bool IsPolygonGroupValid(FPolygonGroupID Id) const { return PolygonGroupElements.IsValid(Id); }

	// Room for this many more elements of a kind, so that a description built element by element (an import) grows
	// each of its arrays once. Nothing changes but the capacity.
	void ReserveNewVertices(int32 Count);
	void ReserveNewVertexInstances(int32 Count);
	void ReserveNewEdges(int32 Count);
	void ReserveNewTriangles(int32 Count);
	void ReserveNewPolygons(int32 Count);

	FVertexID CreateVertex();
	void CreateVertexWithID(FVertexID Id);
	// The vertex must have no vertex instances left.
	void DeleteVertex(FVertexID Id);
	FVertexInstanceID CreateVertexInstance(FVertexID VertexId);
	// The instance must not be used by a triangle.
	void DeleteVertexInstance(FVertexInstanceID Id);
	FPolygonGroupID CreatePolygonGroup();
	void CreatePolygonGroupWithID(FPolygonGroupID Id);
	// Deletes the group and every polygon in it.
	void DeletePolygonGroup(FPolygonGroupID Id);
	// A polygon of at least three corners, triangulated as a fan from its first corner; creates missing edges.
	FPolygonID CreatePolygon(FPolygonGroupID GroupId, TArrayView<const FVertexInstanceID> VertexInstanceIds,
							 TArray<FEdgeID>* OutEdgeIds = nullptr);
	// A triangle with a polygon of its own.
	FTriangleID CreateTriangle(FPolygonGroupID GroupId, TArrayView<const FVertexInstanceID> VertexInstanceIds,
							   TArray<FEdgeID>* OutEdgeIds = nullptr);
	// Deletes the polygon and its triangles; edges, instances and vertices stay (they may be orphaned).
	void DeletePolygon(FPolygonID Id);
	// Deletes the triangle, and its polygon when that was the polygon's last triangle.
	void DeleteTriangle(FTriangleID Id);

	FVertexID GetVertexInstanceVertex(FVertexInstanceID Id) const { return InstanceVertices[Id]; }
	TArrayView<const FVertexInstanceID> GetVertexVertexInstanceIDs(FVertexID Id) const { return VertexInstanceLists.Get(Id); }
	TArrayView<const FEdgeID> GetVertexConnectedEdgeIDs(FVertexID Id) const { return VertexEdgeLists.Get(Id); }
	TArrayView<const FTriangleID> GetVertexInstanceConnectedTriangleIDs(FVertexInstanceID Id) const
	{
		return InstanceTriangleLists.Get(Id);
	}
	// The edge joining the two vertices, or Invalid.
	FEdgeID GetVertexPairEdge(FVertexID A, FVertexID B) const;
	FVertexID GetEdgeVertex(FEdgeID Id, int32 Index) const { return Edges_[Id].Vertices[Index]; }
	TArrayView<const FTriangleID> GetEdgeConnectedTriangleIDs(FEdgeID Id) const { return EdgeTriangleLists.Get(Id); }

	TArrayView<const FVertexInstanceID> GetTriangleVertexInstances(FTriangleID Id) const
	{
		return TArrayView<const FVertexInstanceID>(Triangles_[Id].Instances, 3);
	}
	FVertexInstanceID GetTriangleVertexInstance(FTriangleID Id, int32 Corner) const { return Triangles_[Id].Instances[Corner]; }
	// The three vertices of the triangle, corner order kept.
	TArray<FVertexID> GetTriangleVertices(FTriangleID Id) const;
	FPolygonID GetTrianglePolygon(FTriangleID Id) const { return Triangles_[Id].Polygon; }
	FPolygonGroupID GetTrianglePolygonGroup(FTriangleID Id) const { return PolygonGroupIds[Triangles_[Id].Polygon]; }

	TArrayView<const FVertexInstanceID> GetPolygonVertexInstances(FPolygonID Id) const { return PolygonInstanceLists.Get(Id); }
	TArray<FVertexID> GetPolygonVertices(FPolygonID Id) const;
	TArrayView<const FTriangleID> GetPolygonTriangles(FPolygonID Id) const { return PolygonTriangleLists.Get(Id); }
	FPolygonGroupID GetPolygonPolygonGroup(FPolygonID Id) const { return PolygonGroupIds[Id]; }
	TArrayView<const FPolygonID> GetPolygonGroupPolygonIDs(FPolygonGroupID Id) const { return GroupPolygonLists.Get(Id); }

	// Full binary round trip of elements, connectivity and attributes.
	void Serialize(FArchive& Ar);
	// Same elements (ids and holes), connectivity and attributes.
	bool operator==(const FMeshDescription& Other) const;

private:
	struct FEdgeData
	{
		FVertexID Vertices[2];
	};
	struct FTriangleData
	{
		FVertexInstanceID Instances[3];
		FPolygonID Polygon;
	};

	template <typename SetType>
	static int32 AddSlot(FMeshElementContainer& Container, SetType& Attributes, int32 Index = INDEX_NONE);
	template <typename SetType> static void RemoveSlot(FMeshElementContainer& Container, SetType& Attributes, int32 Index);
	int32 AddVertexSlot(int32 Index);
	int32 AddPolygonGroupSlot(int32 Index);
	FEdgeID FindOrCreateEdge(FVertexID A, FVertexID B, FTriangleID Triangle, TArray<FEdgeID>* OutEdgeIds);
	FTriangleID AddTriangle(FPolygonID Polygon, FVertexInstanceID A, FVertexInstanceID B, FVertexInstanceID C,
							TArray<FEdgeID>* OutEdgeIds);
	void RemoveTriangleLinks(FTriangleID Id);
	void RemoveEdge(FEdgeID Id);
	void RemovePolygonSlot(FPolygonID Id);
	void SizeElementData();
	void SerializeLinks(FArchive& Ar);
	void RebuildConnectivity();
	bool HasValidLinks() const;

	FMeshElementContainer VertexElements, VertexInstanceElements, EdgeElements, TriangleElements, PolygonElements,
		PolygonGroupElements;
	// The forward links, one entry per slot of their element kind (holes hold Invalid ids).
	TArray<FVertexID> InstanceVertices;
	TArray<FEdgeData> Edges_;
	TArray<FTriangleData> Triangles_;
	TArray<FPolygonGroupID> PolygonGroupIds;
	// The lists of each element, one per slot of its kind; a polygon's instances and triangles are its own, the
	// others are back links kept in the order they were made.
	TMeshIdLists<FVertexInstanceID> VertexInstanceLists;
	TMeshIdLists<FEdgeID> VertexEdgeLists;
	TMeshIdLists<FTriangleID> InstanceTriangleLists;
	TMeshIdLists<FTriangleID> EdgeTriangleLists;
	TMeshIdLists<FVertexInstanceID> PolygonInstanceLists;
	TMeshIdLists<FTriangleID> PolygonTriangleLists;
	TMeshIdLists<FPolygonID> GroupPolygonLists;
	TAttributesSet<FVertexID> VertexAttributeSet;
	TAttributesSet<FVertexInstanceID> VertexInstanceAttributeSet;
	TAttributesSet<FEdgeID> EdgeAttributeSet;
	TAttributesSet<FTriangleID> TriangleAttributeSet;
	TAttributesSet<FPolygonID> PolygonAttributeSet;
	TAttributesSet<FPolygonGroupID> PolygonGroupAttributeSet;
};
