/*
 * Stores a polygon mesh as numbered slots, with links between elements kept in both directions.
 * Building goes from vertices to vertex instances and then, within a polygon group, to polygons,
 * which are split into triangles that find or create their edges. Deleting a vertex or instance
 * requires that its users are gone first, while deleting a group or polygon takes its triangles
 * along. Per-slot data, link lists and attribute sets must all cover the slots of their element
 * container, holes included. Loading reads the forward links, checks them and only then rebuilds
 * the back links.
 */
#include "MeshDescription.h"

#include <type_traits>

int32 FMeshElementContainer::Add()
{
	// New elements go at the end, and slots freed by Remove are not reused here. After creating 0,
	// 1 and 2 and removing 1, the next id is 3: four slots, three of them valid.
	const int32 Index = bValid.Add(true);
	++NumValid;
	return Index;
}

void FMeshElementContainer::Insert(int32 Index)
{
	// The slot must be free: either a hole left by Remove or one past the end. Insert(5) into two
	// slots grows the container to six and leaves 2, 3 and 4 as holes.
	check(Index >= 0 && !IsValid(Index));
	if (Index >= bValid.Num())
		bValid.SetNumZeroed(Index + 1);
	bValid[Index] = true;
	++NumValid;
}

void FMeshElementContainer::Remove(int32 Index)
{
	check(IsValid(Index));
	// The slot stays as a hole, so the ids of all other elements remain unchanged.
	bValid[Index] = false;
	--NumValid;
}

void FMeshElementContainer::Reset()
{
	bValid.Reset();
	NumValid = 0;
}

// A count, then one 32-bit word (0 or 1) per slot, as an array of bools is stored; the words travel as one block.
void FMeshElementContainer::Serialize(FArchive& Ar)
{
	int32 Num = bValid.Num();
	Ar << Num;
	TArray<uint32> Words;
	if (Ar.IsLoading())
	{
		// The count is checked against the bytes left before memory is allocated for it: 1000
		// slots need 4000 bytes, so with 100 left the load fails. The product is taken in 64 bits
		// because it could overflow an int32. An archive that reports no total size skips this
		// test.
		if (Num < 0 || (Ar.TotalSize() > 0 && int64(Num) * int64(sizeof(uint32)) > Ar.TotalSize() - Ar.Tell()))
		{
			Ar.SetError();
			Reset();
			return;
		}
		Words.SetNumUninitialized(Num);
	}
	else
	{
		Words.Reserve(Num);
		for (const bool bUsed : bValid)
			Words.Add(bUsed ? 1u : 0u);
	}
	if (Num > 0)
		Ar.Serialize(Words.GetData(), int64(Num) * int64(sizeof(uint32)));
	if (Ar.IsLoading())
	{
		bValid.SetNumUninitialized(Num);
		// The number of valid slots is not stored but counted again from the flags; a nonzero word
		// counts as used.
		NumValid = 0;
		for (int32 Index = 0; Index < Num; ++Index)
		{
			bValid[Index] = Words[Index] != 0;
			NumValid += bValid[Index] ? 1 : 0;
		}
	}
}

namespace
{
// Only grows, never shrinks: slots beyond the requested count may already exist, and their
// contents must stay.
template <typename T> void GrowToSlots(TArray<T>& Data, int32 Slots)
{
	if (Data.Num() < Slots)
		Data.SetNum(Slots);
}

template <typename T> void GrowToSlots(TMeshIdLists<T>& Lists, int32 Slots)
{
	if (Lists.NumLists() < Slots)
		Lists.SetNumLists(Slots);
}
} // namespace

// A new slot (the next one, or Index) whose attributes hold their defaults.
template <typename SetType> int32 FMeshDescription::AddSlot(FMeshElementContainer& Container, SetType& Attributes, int32 Index)
{
	if (Index == INDEX_NONE)
		Index = Container.Add();
	else
		Container.Insert(Index);
	// A slot past the end of the attributes gets its defaults by growing them. A hole filled again
	// by id is already covered, so its values are reset instead.
	if (Attributes.GetNumElements() < Container.GetArraySize())
		Attributes.SetNumElements(Container.GetArraySize());
	else
		Attributes.ResetElement(Index);
	return Index;
}

template <typename SetType> void FMeshDescription::RemoveSlot(FMeshElementContainer& Container, SetType& Attributes, int32 Index)
{
	Container.Remove(Index);
	// Attribute arrays cover holes too, so a removed element's values would otherwise linger in
	// them.
	Attributes.ResetElement(Index);
}

bool FMeshDescription::IsEmpty() const
{
	return VertexElements.Num() == 0 && VertexInstanceElements.Num() == 0 && EdgeElements.Num() == 0 &&
		   TriangleElements.Num() == 0 && PolygonElements.Num() == 0 && PolygonGroupElements.Num() == 0;
}

void FMeshDescription::Empty()
{
	// The containers drop their holes as well, so ids start again at 0.
	for (FMeshElementContainer* Container :
		 {&VertexElements, &VertexInstanceElements, &EdgeElements, &TriangleElements, &PolygonElements, &PolygonGroupElements})
		Container->Reset();
	InstanceVertices.Reset();
	Edges_.Reset();
	Triangles_.Reset();
	PolygonGroupIds.Reset();
	VertexInstanceLists.Reset();
	VertexEdgeLists.Reset();
	InstanceTriangleLists.Reset();
	EdgeTriangleLists.Reset();
	PolygonInstanceLists.Reset();
	PolygonTriangleLists.Reset();
	GroupPolygonLists.Reset();
	// The sets are resized, not cleared: registered attributes keep their names and types and have
	// no elements.
	for (FAttributesSetBase* Set :
		 {static_cast<FAttributesSetBase*>(&VertexAttributeSet), static_cast<FAttributesSetBase*>(&VertexInstanceAttributeSet),
		  static_cast<FAttributesSetBase*>(&EdgeAttributeSet), static_cast<FAttributesSetBase*>(&TriangleAttributeSet),
		  static_cast<FAttributesSetBase*>(&PolygonAttributeSet), static_cast<FAttributesSetBase*>(&PolygonGroupAttributeSet)})
		Set->SetNumElements(0);
}

// INDEX_NONE takes the next free id at the end. Both list sets must cover the new slot before an
// instance or edge is linked to it.
int32 FMeshDescription::AddVertexSlot(int32 Index)
{
	Index = AddSlot(VertexElements, VertexAttributeSet, Index);
	GrowToSlots(VertexInstanceLists, VertexElements.GetArraySize());
	GrowToSlots(VertexEdgeLists, VertexElements.GetArraySize());
	return Index;
}

FVertexID FMeshDescription::CreateVertex()
{
	return FVertexID(AddVertexSlot(INDEX_NONE));
}

void FMeshDescription::CreateVertexWithID(FVertexID Id)
{
	AddVertexSlot(Id.GetValue());
}

// Does not touch the edge lists of the two end vertices; the caller must take the edge out of
// them.
void FMeshDescription::RemoveEdge(FEdgeID Id)
{
	Edges_[Id] = FEdgeData();
	EdgeTriangleLists.Empty(Id);
	RemoveSlot(EdgeElements, EdgeAttributeSet, Id);
}

void FMeshDescription::DeleteVertex(FVertexID Id)
{
	// Instances must be deleted first. With no instance left, no triangle can use this vertex, so
	// the edges below have no triangles either.
	check(IsVertexValid(Id) && VertexInstanceLists.Num(Id) == 0);
	// Works on a copy because the loop changes VertexEdgeLists. Edges outlive their triangles, and
	// this is where the unused ones are finally removed.
	for (FEdgeID Edge : TArray<FEdgeID>(VertexEdgeLists.Get(Id)))
	{
		check(EdgeTriangleLists.Num(Edge) == 0);
		// The edge has to leave the list of the vertex at its far end; this vertex's own list is
		// emptied as a whole after the loop.
		const FVertexID Other = Edges_[Edge].Vertices[0] == Id ? Edges_[Edge].Vertices[1] : Edges_[Edge].Vertices[0];
		VertexEdgeLists.Remove(Other, Edge);
		RemoveEdge(Edge);
	}
	VertexInstanceLists.Empty(Id);
	VertexEdgeLists.Empty(Id);
	RemoveSlot(VertexElements, VertexAttributeSet, Id);
}

// A back-link list gets about twice the room of its ids, as lists grow by doubling.
void FMeshDescription::ReserveNewVertices(int32 Count)
{
	check(Count >= 0);
	VertexElements.Reserve(Count);
	// Count means additional elements, but an attribute set reserves for a total: with 100 slots
	// and a Count of 50 it is asked for 150.
	VertexAttributeSet.Reserve(VertexElements.GetArraySize() + Count);
	// Only the lists themselves are reserved. Room for their ids is added when instances and edges
	// are reserved.
	VertexInstanceLists.Reserve(Count, 0);
	VertexEdgeLists.Reserve(Count, 0);
}

void FMeshDescription::ReserveNewVertexInstances(int32 Count)
{
	check(Count >= 0);
	VertexInstanceElements.Reserve(Count);
	InstanceVertices.Reserve(VertexInstanceElements.GetArraySize() + Count);
	VertexInstanceAttributeSet.Reserve(VertexInstanceElements.GetArraySize() + Count);
	InstanceTriangleLists.Reserve(Count, Count);
	VertexInstanceLists.Reserve(0, 2 * Count);
}

void FMeshDescription::ReserveNewEdges(int32 Count)
{
	check(Count >= 0);
	EdgeElements.Reserve(Count);
	Edges_.Reserve(EdgeElements.GetArraySize() + Count);
	EdgeAttributeSet.Reserve(EdgeElements.GetArraySize() + Count);
	EdgeTriangleLists.Reserve(Count, 2 * Count);
	// Each edge is listed at two vertices, so Count edges bring 2 * Count ids, doubled for list
	// growth.
	VertexEdgeLists.Reserve(0, 4 * Count);
}

void FMeshDescription::ReserveNewTriangles(int32 Count)
{
	check(Count >= 0);
	TriangleElements.Reserve(Count);
	Triangles_.Reserve(TriangleElements.GetArraySize() + Count);
	TriangleAttributeSet.Reserve(TriangleElements.GetArraySize() + Count);
	// A triangle adds its id to three corner instances and three edges, but to one polygon.
	InstanceTriangleLists.Reserve(0, 3 * Count);
	EdgeTriangleLists.Reserve(0, 3 * Count);
	PolygonTriangleLists.Reserve(0, Count);
}

void FMeshDescription::ReserveNewPolygons(int32 Count)
{
	check(Count >= 0);
	PolygonElements.Reserve(Count);
	PolygonGroupIds.Reserve(PolygonElements.GetArraySize() + Count);
	PolygonAttributeSet.Reserve(PolygonElements.GetArraySize() + Count);
	// Sized for triangles: three corners and one triangle per polygon. Polygons with more corners
	// need further room when they are created.
	PolygonInstanceLists.Reserve(Count, 3 * Count);
	PolygonTriangleLists.Reserve(Count, Count);
	GroupPolygonLists.Reserve(0, 2 * Count);
}

FVertexInstanceID FMeshDescription::CreateVertexInstance(FVertexID VertexId)
{
	// Several instances may share one vertex, which lets corners at the same position carry
	// different attribute values.
	check(IsVertexValid(VertexId));
	const FVertexInstanceID Id(AddSlot(VertexInstanceElements, VertexInstanceAttributeSet));
	GrowToSlots(InstanceVertices, VertexInstanceElements.GetArraySize());
	GrowToSlots(InstanceTriangleLists, VertexInstanceElements.GetArraySize());
	// The forward link and the back link on the next line must change together; deletion finds the
	// vertex through the first and cleans up the second.
	InstanceVertices[Id] = VertexId;
	VertexInstanceLists.Add(VertexId, Id);
	return Id;
}

void FMeshDescription::DeleteVertexInstance(FVertexInstanceID Id)
{
	check(IsVertexInstanceValid(Id) && InstanceTriangleLists.Num(Id) == 0);
	// Only the link is removed. The vertex stays, even when this was its last instance.
	VertexInstanceLists.Remove(InstanceVertices[Id], Id);
	InstanceVertices[Id] = FVertexID::Invalid;
	InstanceTriangleLists.Empty(Id);
	RemoveSlot(VertexInstanceElements, VertexInstanceAttributeSet, Id);
}

int32 FMeshDescription::AddPolygonGroupSlot(int32 Index)
{
	Index = AddSlot(PolygonGroupElements, PolygonGroupAttributeSet, Index);
	GrowToSlots(GroupPolygonLists, PolygonGroupElements.GetArraySize());
	return Index;
}

FPolygonGroupID FMeshDescription::CreatePolygonGroup()
{
	return FPolygonGroupID(AddPolygonGroupSlot(INDEX_NONE));
}

void FMeshDescription::CreatePolygonGroupWithID(FPolygonGroupID Id)
{
	AddPolygonGroupSlot(Id.GetValue());
}

void FMeshDescription::DeletePolygonGroup(FPolygonGroupID Id)
{
	check(IsPolygonGroupValid(Id));
	// A copy is needed because DeletePolygon removes each polygon from the very list being walked.
	// The vertices, instances and edges of those polygons stay.
	for (FPolygonID Polygon : TArray<FPolygonID>(GroupPolygonLists.Get(Id)))
		DeletePolygon(Polygon);
	GroupPolygonLists.Empty(Id);
	RemoveSlot(PolygonGroupElements, PolygonGroupAttributeSet, Id);
}

FEdgeID FMeshDescription::GetVertexPairEdge(FVertexID A, FVertexID B) const
{
	// Searches the edges at A only, so the cost grows with that vertex's edge count. Direction
	// does not matter: an edge stored as (7, 3) is found for (3, 7).
	for (FEdgeID Edge : VertexEdgeLists.Get(A))
	{
		const FEdgeData& Data = Edges_.GetData()[Edge];
		if ((Data.Vertices[0] == A && Data.Vertices[1] == B) || (Data.Vertices[0] == B && Data.Vertices[1] == A))
			return Edge;
	}
	return FEdgeID::Invalid;
}

FEdgeID FMeshDescription::FindOrCreateEdge(FVertexID A, FVertexID B, FTriangleID Triangle, TArray<FEdgeID>* OutEdgeIds)
{
	FEdgeID Edge = GetVertexPairEdge(A, B);
	// An existing edge is shared, whichever way round the new triangle runs along it. The stored
	// vertex order is that of the triangle that created the edge.
	if (Edge == FEdgeID::Invalid)
	{
		Edge = FEdgeID(AddSlot(EdgeElements, EdgeAttributeSet));
		GrowToSlots(Edges_, EdgeElements.GetArraySize());
		GrowToSlots(EdgeTriangleLists, EdgeElements.GetArraySize());
		Edges_[Edge].Vertices[0] = A;
		Edges_[Edge].Vertices[1] = B;
		VertexEdgeLists.Add(A, Edge);
		VertexEdgeLists.Add(B, Edge);
		// Receives newly created edges only; edges that were already there are not reported.
		if (OutEdgeIds)
			OutEdgeIds->Add(Edge);
	}
	// Done for found and new edges alike, so that the edge lists each triangle beside it.
	EdgeTriangleLists.Add(Edge, Triangle);
	return Edge;
}

FTriangleID FMeshDescription::AddTriangle(FPolygonID Polygon, FVertexInstanceID A, FVertexInstanceID B, FVertexInstanceID C,
										  TArray<FEdgeID>* OutEdgeIds)
{
	const FTriangleID Id(AddSlot(TriangleElements, TriangleAttributeSet));
	GrowToSlots(Triangles_, TriangleElements.GetArraySize());
	const FVertexInstanceID Corners[3] = {A, B, C};
	Triangles_[Id] = FTriangleData{{A, B, C}, Polygon};
	for (int32 Corner = 0; Corner < 3; ++Corner)
	{
		InstanceTriangleLists.Add(Corners[Corner], Id);
		// The remainder closes the loop: corners 0, 1 and 2 give the sides A-B, B-C and C-A. The
		// lookup uses vertices, not instances, so triangles with different instances at the same
		// vertices still share the edge.
		FindOrCreateEdge(InstanceVertices[Corners[Corner]], InstanceVertices[Corners[(Corner + 1) % 3]], Id, OutEdgeIds);
	}
	PolygonTriangleLists.Add(Polygon, Id);
	return Id;
}

FPolygonID FMeshDescription::CreatePolygon(FPolygonGroupID GroupId, TArrayView<const FVertexInstanceID> VertexInstanceIds,
										   TArray<FEdgeID>* OutEdgeIds)
{
	check(IsPolygonGroupValid(GroupId) && VertexInstanceIds.Num() >= 3);
	for (FVertexInstanceID Instance : VertexInstanceIds)
		check(IsVertexInstanceValid(Instance));
	const FPolygonID Id(AddSlot(PolygonElements, PolygonAttributeSet));
	// All per-polygon storage must cover the new slot before the lines below index it with Id.
	GrowToSlots(PolygonGroupIds, PolygonElements.GetArraySize());
	GrowToSlots(PolygonInstanceLists, PolygonElements.GetArraySize());
	GrowToSlots(PolygonTriangleLists, PolygonElements.GetArraySize());
	PolygonGroupIds[Id] = GroupId;
	PolygonInstanceLists.Assign(Id, VertexInstanceIds);
	GroupPolygonLists.Add(GroupId, Id);
	// The corners are read from the polygon's own list: the caller's view may have been of this description.
	const TArrayView<const FVertexInstanceID> Corners = PolygonInstanceLists.Get(Id);
	// A fan over n corners makes n - 2 triangles. Corners stays usable during the loop because
	// AddTriangle does not change PolygonInstanceLists.
	PolygonTriangleLists.ReserveList(Id, Corners.Num() - 2);
	// Each triangle starts at corner 0: five corners give (0, 1, 2), (0, 2, 3) and (0, 3, 4). The
	// inner diagonals become edges too, so a separate quad with four distinct vertices has five
	// edges, all of them reported through OutEdgeIds.
	for (int32 Corner = 1; Corner + 1 < Corners.Num(); ++Corner)
		AddTriangle(Id, Corners[0], Corners[Corner], Corners[Corner + 1], OutEdgeIds);
	return Id;
}

FTriangleID FMeshDescription::CreateTriangle(FPolygonGroupID GroupId, TArrayView<const FVertexInstanceID> VertexInstanceIds,
											 TArray<FEdgeID>* OutEdgeIds)
{
	check(VertexInstanceIds.Num() == 3);
	const FPolygonID Polygon = CreatePolygon(GroupId, VertexInstanceIds, OutEdgeIds);
	// Three corners make exactly one triangle, so the first entry is the whole list.
	return PolygonTriangleLists.Get(Polygon)[0];
}

// Leaves the polygon's triangle list alone, because DeletePolygon is walking that list while it
// calls this. The callers tidy it up themselves.
void FMeshDescription::RemoveTriangleLinks(FTriangleID Id)
{
	const FTriangleData& Data = Triangles_[Id];
	for (int32 Corner = 0; Corner < 3; ++Corner)
	{
		InstanceTriangleLists.Remove(Data.Instances[Corner], Id);
		const FEdgeID Edge =
			GetVertexPairEdge(InstanceVertices[Data.Instances[Corner]], InstanceVertices[Data.Instances[(Corner + 1) % 3]]);
		// The edge stays in the mesh even when this was its last triangle; DeleteVertex removes it
		// later.
		if (Edge != FEdgeID::Invalid)
			EdgeTriangleLists.Remove(Edge, Id);
	}
	// Cleared only after the loop, since Data refers to this same record.
	Triangles_[Id] = FTriangleData();
	RemoveSlot(TriangleElements, TriangleAttributeSet, Id);
}

// The polygon's triangles must have been removed already: emptying the list here drops their ids
// without deleting them.
void FMeshDescription::RemovePolygonSlot(FPolygonID Id)
{
	GroupPolygonLists.Remove(PolygonGroupIds[Id], Id);
	PolygonGroupIds[Id] = FPolygonGroupID::Invalid;
	PolygonInstanceLists.Empty(Id);
	PolygonTriangleLists.Empty(Id);
	RemoveSlot(PolygonElements, PolygonAttributeSet, Id);
}

void FMeshDescription::DeletePolygon(FPolygonID Id)
{
	check(IsPolygonValid(Id));
	// No copy is needed here, since RemoveTriangleLinks does not change the list being walked.
	for (FTriangleID Triangle : PolygonTriangleLists.Get(Id))
		RemoveTriangleLinks(Triangle);
	RemovePolygonSlot(Id);
}

void FMeshDescription::DeleteTriangle(FTriangleID Id)
{
	check(IsTriangleValid(Id));
	// Read first, because RemoveTriangleLinks clears the record that holds it.
	const FPolygonID Polygon = Triangles_[Id].Polygon;
	RemoveTriangleLinks(Id);
	PolygonTriangleLists.Remove(Polygon, Id);
	// A polygon does not outlive its last triangle.
	if (PolygonTriangleLists.Num(Polygon) == 0)
		RemovePolygonSlot(Polygon);
}

TArray<FVertexID> FMeshDescription::GetTriangleVertices(FTriangleID Id) const
{
	TArray<FVertexID> Result;
	for (FVertexInstanceID Instance : Triangles_[Id].Instances)
		Result.Add(InstanceVertices[Instance]);
	return Result;
}

// Vertices come in corner order, and one used by several corners appears once for each.
TArray<FVertexID> FMeshDescription::GetPolygonVertices(FPolygonID Id) const
{
	TArray<FVertexID> Result;
	for (FVertexInstanceID Instance : PolygonInstanceLists.Get(Id))
		Result.Add(InstanceVertices[Instance]);
	return Result;
}

namespace
{
// The block reads and writes below treat ids as raw int32 values, which needs exactly this size
// and a trivial copy.
static_assert(sizeof(FElementID) == sizeof(int32) && std::is_trivially_copyable_v<FElementID>, "ids are one int32 each");

// Values of plain id records (one per slot) as one block: the same bytes as writing their ids one by one.
template <typename RecordType> void SerializeRecords(FArchive& Ar, TArray<RecordType>& Records)
{
	static_assert(std::is_trivially_copyable_v<RecordType> && sizeof(RecordType) % sizeof(int32) == 0, "records of ids");
	// No count is written, so on loading the array must already have its final size, which
	// SizeElementData sets from the containers.
	if (Records.Num() > 0)
		Ar.Serialize(Records.GetData(), int64(Records.Num()) * int64(sizeof(RecordType)));
}

// A list as a count, then its ids back to back.
template <typename IdType> void LoadIdList(FArchive& Ar, TMeshIdLists<IdType>& Lists, int32 List)
{
	int32 Num = 0;
	Ar << Num;
	// A damaged count is refused before the list is given room for it. Num ids need 4 * Num bytes,
	// computed in 64 bits to avoid overflow.
	if (Num < 0 || (Ar.TotalSize() > 0 && int64(Num) * int64(sizeof(int32)) > Ar.TotalSize() - Ar.Tell()))
	{
		Ar.SetError();
		return;
	}
	// The ids are read straight into the list's storage, without a temporary array.
	IdType* Ids = Lists.SetNumUninitialized(List, Num);
	if (Num > 0)
		Ar.Serialize(Ids, int64(Num) * int64(sizeof(int32)));
}

template <typename IdType> void AppendIdList(TArray<int32>& Words, TArrayView<const IdType> Ids)
{
	// Must match what LoadIdList reads. The ids 4, 5, 6 become the words 3, 4, 5, 6, and an empty
	// list becomes a single 0.
	Words.Add(Ids.Num());
	const int32 At = Words.AddUninitialized(Ids.Num());
	if (Ids.Num() > 0)
		std::memcpy(Words.GetData() + At, Ids.GetData(), sizeof(int32) * size_t(Ids.Num()));
}

template <typename IdType> void ResetToSlots(TMeshIdLists<IdType>& Lists, int32 Slots)
{
	Lists.Reset();
	Lists.SetNumLists(Slots);
}

template <typename IdType> bool SameIds(TArrayView<const IdType> A, TArrayView<const IdType> B)
{
	if (A.Num() != B.Num())
		return false;
	// Order counts: the same corners starting from another one are not equal.
	for (int32 Index = 0; Index < A.Num(); ++Index)
		if (!(A[Index] == B[Index]))
			return false;
	return true;
}
} // namespace

// Empty data and lists for every slot of the loaded containers.
void FMeshDescription::SizeElementData()
{
	// Reset comes before SetNum so that slots start with default values and keep nothing from the
	// mesh held before loading.
	InstanceVertices.Reset();
	InstanceVertices.SetNum(VertexInstanceElements.GetArraySize());
	Edges_.Reset();
	Edges_.SetNum(EdgeElements.GetArraySize());
	Triangles_.Reset();
	Triangles_.SetNum(TriangleElements.GetArraySize());
	PolygonGroupIds.Reset();
	PolygonGroupIds.SetNum(PolygonElements.GetArraySize());
	ResetToSlots(VertexInstanceLists, VertexElements.GetArraySize());
	ResetToSlots(VertexEdgeLists, VertexElements.GetArraySize());
	ResetToSlots(InstanceTriangleLists, VertexInstanceElements.GetArraySize());
	ResetToSlots(EdgeTriangleLists, EdgeElements.GetArraySize());
	ResetToSlots(PolygonInstanceLists, PolygonElements.GetArraySize());
	ResetToSlots(PolygonTriangleLists, PolygonElements.GetArraySize());
	ResetToSlots(GroupPolygonLists, PolygonGroupElements.GetArraySize());
}

// Per slot: an instance's vertex; an edge's two vertices; a triangle's three instances and its polygon; a polygon's
// instances and triangles (each a count and the ids) and its group. Saving gathers the polygons' words in batches.
void FMeshDescription::SerializeLinks(FArchive& Ar)
{
	// Padding in these records would change the stored layout, so their exact sizes are required
	// here.
	static_assert(sizeof(FEdgeData) == 2 * sizeof(int32) && sizeof(FTriangleData) == 4 * sizeof(int32), "records of ids");
	SerializeRecords(Ar, InstanceVertices);
	SerializeRecords(Ar, Edges_);
	SerializeRecords(Ar, Triangles_);
	if (Ar.IsLoading())
	{
		// Polygons are read one at a time because their lists vary in length. The loop stops at
		// the first error instead of using further counts from a bad stream.
		for (int32 Id = 0; Id < PolygonGroupIds.Num() && !Ar.IsError(); ++Id)
		{
			LoadIdList(Ar, PolygonInstanceLists, Id);
			LoadIdList(Ar, PolygonTriangleLists, Id);
			Ar << PolygonGroupIds[Id].Value;
		}
		return;
	}
	constexpr int32 BatchWords = 16384;
	TArray<int32> Words;
	// A batch is written only after it reaches the limit, so it overshoots by part of a polygon.
	// At 16380 words a quad adds 1 + 4 + 1 + 2 + 1 = 9, and 16389 words are written; the double
	// reserve leaves room for this.
	Words.Reserve(2 * BatchWords);
	for (int32 Id = 0; Id < PolygonGroupIds.Num(); ++Id)
	{
		AppendIdList(Words, PolygonInstanceLists.Get(Id));
		AppendIdList(Words, PolygonTriangleLists.Get(Id));
		Words.Add(PolygonGroupIds[Id].GetValue());
		// The second condition writes the remainder after the last polygon. Batch borders leave no
		// trace in the stored data, so the limit can change without affecting the format.
		if (Words.Num() >= BatchWords || Id + 1 == PolygonGroupIds.Num())
		{
			Ar.Serialize(Words.GetData(), int64(Words.Num()) * int64(sizeof(int32)));
			Words.Reset();
		}
	}
}

// Only the forward links are stored; the back links (a vertex's instances and edges, an instance's and an edge's
// triangles, a group's polygons) are rebuilt on load in ascending id order.
void FMeshDescription::Serialize(FArchive& Ar)
{
	// The containers come first because their slot counts size everything read after them. The
	// order of all these calls is the stored format, and saving and loading share it.
	for (FMeshElementContainer* Container :
		 {&VertexElements, &VertexInstanceElements, &EdgeElements, &TriangleElements, &PolygonElements, &PolygonGroupElements})
		Container->Serialize(Ar);
	if (Ar.IsLoading())
		SizeElementData();
	SerializeLinks(Ar);
	VertexAttributeSet.Serialize(Ar);
	VertexInstanceAttributeSet.Serialize(Ar);
	EdgeAttributeSet.Serialize(Ar);
	TriangleAttributeSet.Serialize(Ar);
	PolygonAttributeSet.Serialize(Ar);
	PolygonGroupAttributeSet.Serialize(Ar);
	if (Ar.IsLoading())
	{
		// On failure the archive carries the error and the mesh is left empty, not half loaded.
		// The back links are built only after this test, since building them uses the loaded ids
		// as indexes.
		if (Ar.IsError() || !HasValidLinks())
		{
			Ar.SetError();
			Empty();
			return;
		}
		RebuildConnectivity();
	}
}

// Loaded data is checked before use: every attribute set spans its container and every link of a valid element
// names a valid element, so a damaged file cannot make later queries read out of range.
bool FMeshDescription::HasValidLinks() const
{
	if (VertexAttributeSet.GetNumElements() != VertexElements.GetArraySize() ||
		VertexInstanceAttributeSet.GetNumElements() != VertexInstanceElements.GetArraySize() ||
		EdgeAttributeSet.GetNumElements() != EdgeElements.GetArraySize() ||
		TriangleAttributeSet.GetNumElements() != TriangleElements.GetArraySize() ||
		PolygonAttributeSet.GetNumElements() != PolygonElements.GetArraySize() ||
		PolygonGroupAttributeSet.GetNumElements() != PolygonGroupElements.GetArraySize())
		return false;
	// Holes are skipped here and in the loops below: their records normally hold invalid ids,
	// which is no damage.
	for (int32 Id = 0; Id < InstanceVertices.Num(); ++Id)
		if (VertexInstanceElements.IsValid(Id) && !VertexElements.IsValid(InstanceVertices[Id]))
			return false;
	for (int32 Id = 0; Id < Edges_.Num(); ++Id)
		if (EdgeElements.IsValid(Id) &&
			(!VertexElements.IsValid(Edges_[Id].Vertices[0]) || !VertexElements.IsValid(Edges_[Id].Vertices[1])))
			return false;
	for (int32 Id = 0; Id < Triangles_.Num(); ++Id)
	{
		if (!TriangleElements.IsValid(Id))
			continue;
		if (!PolygonElements.IsValid(Triangles_[Id].Polygon))
			return false;
		for (const FVertexInstanceID Instance : Triangles_[Id].Instances)
			if (!VertexInstanceElements.IsValid(Instance))
				return false;
	}
	for (int32 Id = 0; Id < PolygonGroupIds.Num(); ++Id)
	{
		if (!PolygonElements.IsValid(Id))
			continue;
		// The group and both lists are checked, as later deletion and the rebuild index other
		// arrays with these ids.
		if (!PolygonGroupElements.IsValid(PolygonGroupIds[Id]))
			return false;
		for (const FVertexInstanceID Instance : PolygonInstanceLists.Get(Id))
			if (!VertexInstanceElements.IsValid(Instance))
				return false;
		for (const FTriangleID Triangle : PolygonTriangleLists.Get(Id))
			if (!TriangleElements.IsValid(Triangle))
				return false;
	}
	return true;
}

namespace
{
// Fills each list with the valid sources that name it, in ascending source order. Every list is first given room
// for all its ids, counted in a first pass, so that no list moves while it fills.
template <typename IdType, typename TargetsType>
void FillBackLinks(TMeshIdLists<IdType>& Lists, const FMeshElementContainer& Sources, const TargetsType& ForEachTarget)
{
	// Sources that name lists 0, 2 and 2 give the counts 1, 0, 2, and each list then gets exactly
	// that much room.
	TArray<int32> Counts;
	Counts.Init(0, Lists.NumLists());
	for (int32 Id = 0; Id < Sources.GetArraySize(); ++Id)
		if (Sources.IsValid(Id))
			ForEachTarget(Id, [&Counts](int32 List) { ++Counts[List]; });
	for (int32 List = 0; List < Counts.Num(); ++List)
		Lists.ReserveList(List, Counts[List]);
	// Walking the sources by rising id gives the ascending order. The lists must be empty
	// beforehand, as SizeElementData leaves them, or old ids would remain in front.
	for (int32 Id = 0; Id < Sources.GetArraySize(); ++Id)
		if (Sources.IsValid(Id))
			ForEachTarget(Id, [&Lists, Id](int32 List) { Lists.Add(List, IdType(Id)); });
}
} // namespace

// Runs on checked links only; an edge's triangles are found through the vertices' edges, so those come first.
void FMeshDescription::RebuildConnectivity()
{
	// Each callback runs twice per valid source, once to count and once to fill, so it must visit
	// the same lists both times and must not depend on the list set being filled.
	FillBackLinks(VertexInstanceLists, VertexInstanceElements,
				  [this](int32 Id, const auto& Visit) { Visit(InstanceVertices[Id]); });
	FillBackLinks(VertexEdgeLists, EdgeElements,
				  [this](int32 Id, const auto& Visit)
				  {
					  Visit(Edges_[Id].Vertices[0]);
					  Visit(Edges_[Id].Vertices[1]);
				  });
	FillBackLinks(InstanceTriangleLists, TriangleElements,
				  [this](int32 Id, const auto& Visit)
				  {
					  for (const FVertexInstanceID Instance : Triangles_[Id].Instances)
						  Visit(Instance);
				  });
	FillBackLinks(EdgeTriangleLists, TriangleElements,
				  [this](int32 Id, const auto& Visit)
				  {
					  const FTriangleData& Data = Triangles_[Id];
					  for (int32 Corner = 0; Corner < 3; ++Corner)
					  {
						  // Triangles store no edge ids, so each side is looked up by its two
						  // vertices, just as when the triangle was created.
						  const FEdgeID Edge = GetVertexPairEdge(InstanceVertices[Data.Instances[Corner]],
																 InstanceVertices[Data.Instances[(Corner + 1) % 3]]);
						  // A side for which no edge is stored adds no link.
						  if (Edge != FEdgeID::Invalid)
							  Visit(Edge);
					  }
				  });
	FillBackLinks(GroupPolygonLists, PolygonElements, [this](int32 Id, const auto& Visit) { Visit(PolygonGroupIds[Id]); });
}

bool FMeshDescription::operator==(const FMeshDescription& Other) const
{
	// Compared first because the loops below index the other mesh with this mesh's ids. Ids
	// matter: the same shape built in another order is not equal.
	if (!(VertexElements == Other.VertexElements && VertexInstanceElements == Other.VertexInstanceElements &&
		  EdgeElements == Other.EdgeElements && TriangleElements == Other.TriangleElements &&
		  PolygonElements == Other.PolygonElements && PolygonGroupElements == Other.PolygonGroupElements))
		return false;
	for (int32 Id = 0; Id < InstanceVertices.Num(); ++Id)
		if (VertexInstanceElements.IsValid(Id) && !(InstanceVertices[Id] == Other.InstanceVertices[Id]))
			return false;
	for (int32 Id = 0; Id < Triangles_.Num(); ++Id)
	{
		if (!TriangleElements.IsValid(Id))
			continue;
		const FTriangleData &A = Triangles_[Id], &B = Other.Triangles_[Id];
		if (!(A.Polygon == B.Polygon) || !(A.Instances[0] == B.Instances[0]) || !(A.Instances[1] == B.Instances[1]) ||
			!(A.Instances[2] == B.Instances[2]))
			return false;
	}
	// Back links are left out of the comparison: their order follows the edits made, while a
	// loaded mesh has them in ascending order, so comparing them could tell a mesh from its own
	// reloaded copy.
	for (int32 Id = 0; Id < PolygonGroupIds.Num(); ++Id)
		if (PolygonElements.IsValid(Id) && (!(PolygonGroupIds[Id] == Other.PolygonGroupIds[Id]) ||
											!SameIds(PolygonInstanceLists.Get(Id), Other.PolygonInstanceLists.Get(Id))))
			return false;
	return VertexAttributeSet == Other.VertexAttributeSet && VertexInstanceAttributeSet == Other.VertexInstanceAttributeSet &&
		   EdgeAttributeSet == Other.EdgeAttributeSet && TriangleAttributeSet == Other.TriangleAttributeSet &&
		   PolygonAttributeSet == Other.PolygonAttributeSet && PolygonGroupAttributeSet == Other.PolygonGroupAttributeSet;
}
