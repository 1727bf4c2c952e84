#include "MeshDescription.h"

#include <type_traits>

int32 FMeshElementContainer::Add()
{
	const int32 Index = bValid.Add(true);
	++NumValid;
	return Index;
}

void FMeshElementContainer::Insert(int32 Index)
{
	check(Index >= 0 && !IsValid(Index));
	if (Index >= bValid.Num())
		bValid.SetNumZeroed(Index + 1);
	bValid[Index] = true;
	++NumValid;
}

void FMeshElementContainer::Remove(int32 Index)
{
	check(IsValid(Index));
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
		NumValid = 0;
		for (int32 Index = 0; Index < Num; ++Index)
		{
			bValid[Index] = Words[Index] != 0;
			NumValid += bValid[Index] ? 1 : 0;
		}
	}
}

template <typename DataType, typename SetType>
int32 FMeshDescription::AddSlot(FMeshElementContainer& Container, TArray<DataType>& Data, SetType& Attributes, int32 Index)
{
	if (Index == INDEX_NONE)
		Index = Container.Add();
	else
		Container.Insert(Index);
	Data.SetNum(Container.GetArraySize());
	Data[Index] = DataType();
	if (Attributes.GetNumElements() < Container.GetArraySize())
		Attributes.SetNumElements(Container.GetArraySize());
	Attributes.ResetElement(Index);
	return Index;
}

template <typename DataType, typename SetType>
void FMeshDescription::RemoveSlot(FMeshElementContainer& Container, TArray<DataType>& Data, SetType& Attributes, int32 Index)
{
	Container.Remove(Index);
	Data[Index] = DataType();
	Attributes.ResetElement(Index);
}

bool FMeshDescription::IsEmpty() const
{
	return VertexElements.Num() == 0 && VertexInstanceElements.Num() == 0 && EdgeElements.Num() == 0 &&
		   TriangleElements.Num() == 0 && PolygonElements.Num() == 0 && PolygonGroupElements.Num() == 0;
}

void FMeshDescription::Empty()
{
	for (FMeshElementContainer* Container :
		 {&VertexElements, &VertexInstanceElements, &EdgeElements, &TriangleElements, &PolygonElements, &PolygonGroupElements})
		Container->Reset();
	Vertices_.Reset();
	VertexInstances_.Reset();
	Edges_.Reset();
	Triangles_.Reset();
	Polygons_.Reset();
	PolygonGroups_.Reset();
	for (FAttributesSetBase* Set :
		 {static_cast<FAttributesSetBase*>(&VertexAttributeSet), static_cast<FAttributesSetBase*>(&VertexInstanceAttributeSet),
		  static_cast<FAttributesSetBase*>(&EdgeAttributeSet), static_cast<FAttributesSetBase*>(&TriangleAttributeSet),
		  static_cast<FAttributesSetBase*>(&PolygonAttributeSet), static_cast<FAttributesSetBase*>(&PolygonGroupAttributeSet)})
		Set->SetNumElements(0);
}

FVertexID FMeshDescription::CreateVertex()
{
	return FVertexID(AddSlot(VertexElements, Vertices_, VertexAttributeSet));
}

void FMeshDescription::CreateVertexWithID(FVertexID Id)
{
	AddSlot(VertexElements, Vertices_, VertexAttributeSet, Id.GetValue());
}

void FMeshDescription::DeleteVertex(FVertexID Id)
{
	check(IsVertexValid(Id) && Vertices_[Id].Instances.Num() == 0);
	for (FEdgeID Edge : TArray<FEdgeID>(Vertices_[Id].Edges))
	{
		check(Edges_[Edge].Triangles.Num() == 0);
		const FVertexID Other = Edges_[Edge].Vertices[0] == Id ? Edges_[Edge].Vertices[1] : Edges_[Edge].Vertices[0];
		Vertices_[Other].Edges.Remove(Edge);
		RemoveSlot(EdgeElements, Edges_, EdgeAttributeSet, Edge);
	}
	RemoveSlot(VertexElements, Vertices_, VertexAttributeSet, Id);
}

namespace
{
template <typename DataType, typename SetType>
void ReserveSlots(FMeshElementContainer& Container, TArray<DataType>& Data, SetType& Attributes, int32 Count)
{
	check(Count >= 0);
	Container.Reserve(Count);
	Data.Reserve(Container.GetArraySize() + Count);
	Attributes.Reserve(Container.GetArraySize() + Count);
}
} // namespace

void FMeshDescription::ReserveNewVertices(int32 Count)
{
	ReserveSlots(VertexElements, Vertices_, VertexAttributeSet, Count);
}

void FMeshDescription::ReserveNewVertexInstances(int32 Count)
{
	ReserveSlots(VertexInstanceElements, VertexInstances_, VertexInstanceAttributeSet, Count);
}

void FMeshDescription::ReserveNewEdges(int32 Count)
{
	ReserveSlots(EdgeElements, Edges_, EdgeAttributeSet, Count);
}

void FMeshDescription::ReserveNewTriangles(int32 Count)
{
	ReserveSlots(TriangleElements, Triangles_, TriangleAttributeSet, Count);
}

void FMeshDescription::ReserveNewPolygons(int32 Count)
{
	ReserveSlots(PolygonElements, Polygons_, PolygonAttributeSet, Count);
}

FVertexInstanceID FMeshDescription::CreateVertexInstance(FVertexID VertexId)
{
	check(IsVertexValid(VertexId));
	const FVertexInstanceID Id(AddSlot(VertexInstanceElements, VertexInstances_, VertexInstanceAttributeSet));
	VertexInstances_[Id].Vertex = VertexId;
	Vertices_[VertexId].Instances.Add(Id);
	return Id;
}

void FMeshDescription::DeleteVertexInstance(FVertexInstanceID Id)
{
	check(IsVertexInstanceValid(Id) && VertexInstances_[Id].Triangles.Num() == 0);
	Vertices_[VertexInstances_[Id].Vertex].Instances.Remove(Id);
	RemoveSlot(VertexInstanceElements, VertexInstances_, VertexInstanceAttributeSet, Id);
}

FPolygonGroupID FMeshDescription::CreatePolygonGroup()
{
	return FPolygonGroupID(AddSlot(PolygonGroupElements, PolygonGroups_, PolygonGroupAttributeSet));
}

void FMeshDescription::CreatePolygonGroupWithID(FPolygonGroupID Id)
{
	AddSlot(PolygonGroupElements, PolygonGroups_, PolygonGroupAttributeSet, Id.GetValue());
}

void FMeshDescription::DeletePolygonGroup(FPolygonGroupID Id)
{
	check(IsPolygonGroupValid(Id));
	for (FPolygonID Polygon : TArray<FPolygonID>(PolygonGroups_[Id].Polygons))
		DeletePolygon(Polygon);
	RemoveSlot(PolygonGroupElements, PolygonGroups_, PolygonGroupAttributeSet, Id);
}

FEdgeID FMeshDescription::GetVertexPairEdge(FVertexID A, FVertexID B) const
{
	for (FEdgeID Edge : Vertices_[A].Edges)
	{
		const FEdgeData& Data = Edges_[Edge];
		if ((Data.Vertices[0] == A && Data.Vertices[1] == B) || (Data.Vertices[0] == B && Data.Vertices[1] == A))
			return Edge;
	}
	return FEdgeID::Invalid;
}

FEdgeID FMeshDescription::FindOrCreateEdge(FVertexID A, FVertexID B, FTriangleID Triangle, TArray<FEdgeID>* OutEdgeIds)
{
	FEdgeID Edge = GetVertexPairEdge(A, B);
	if (Edge == FEdgeID::Invalid)
	{
		Edge = FEdgeID(AddSlot(EdgeElements, Edges_, EdgeAttributeSet));
		Edges_[Edge].Vertices[0] = A;
		Edges_[Edge].Vertices[1] = B;
		Vertices_[A].Edges.Add(Edge);
		Vertices_[B].Edges.Add(Edge);
		if (OutEdgeIds)
			OutEdgeIds->Add(Edge);
	}
	Edges_[Edge].Triangles.Add(Triangle);
	return Edge;
}

FTriangleID FMeshDescription::AddTriangle(FPolygonID Polygon, FVertexInstanceID A, FVertexInstanceID B, FVertexInstanceID C,
										  TArray<FEdgeID>* OutEdgeIds)
{
	const FTriangleID Id(AddSlot(TriangleElements, Triangles_, TriangleAttributeSet));
	FTriangleData& Data = Triangles_[Id];
	Data.Instances[0] = A;
	Data.Instances[1] = B;
	Data.Instances[2] = C;
	Data.Polygon = Polygon;
	for (int32 Corner = 0; Corner < 3; ++Corner)
	{
		const FVertexInstanceID Instance = Triangles_[Id].Instances[Corner];
		VertexInstances_[Instance].Triangles.Add(Id);
		const FVertexInstanceID Next = Triangles_[Id].Instances[(Corner + 1) % 3];
		FindOrCreateEdge(VertexInstances_[Instance].Vertex, VertexInstances_[Next].Vertex, Id, OutEdgeIds);
	}
	Polygons_[Polygon].Triangles.Add(Id);
	return Id;
}

FPolygonID FMeshDescription::CreatePolygon(FPolygonGroupID GroupId, TArrayView<const FVertexInstanceID> VertexInstanceIds,
										   TArray<FEdgeID>* OutEdgeIds)
{
	check(IsPolygonGroupValid(GroupId) && VertexInstanceIds.Num() >= 3);
	for (FVertexInstanceID Instance : VertexInstanceIds)
		check(IsVertexInstanceValid(Instance));
	const FPolygonID Id(AddSlot(PolygonElements, Polygons_, PolygonAttributeSet));
	Polygons_[Id].Group = GroupId;
	for (FVertexInstanceID Instance : VertexInstanceIds)
		Polygons_[Id].Instances.Add(Instance);
	PolygonGroups_[GroupId].Polygons.Add(Id);
	for (int32 Corner = 1; Corner + 1 < VertexInstanceIds.Num(); ++Corner)
		AddTriangle(Id, VertexInstanceIds[0], VertexInstanceIds[Corner], VertexInstanceIds[Corner + 1], OutEdgeIds);
	return Id;
}

FTriangleID FMeshDescription::CreateTriangle(FPolygonGroupID GroupId, TArrayView<const FVertexInstanceID> VertexInstanceIds,
											 TArray<FEdgeID>* OutEdgeIds)
{
	check(VertexInstanceIds.Num() == 3);
	const FPolygonID Polygon = CreatePolygon(GroupId, VertexInstanceIds, OutEdgeIds);
	return Polygons_[Polygon].Triangles[0];
}

void FMeshDescription::RemoveTriangleLinks(FTriangleID Id)
{
	const FTriangleData& Data = Triangles_[Id];
	for (int32 Corner = 0; Corner < 3; ++Corner)
	{
		VertexInstances_[Data.Instances[Corner]].Triangles.Remove(Id);
		const FEdgeID Edge = GetVertexPairEdge(VertexInstances_[Data.Instances[Corner]].Vertex,
											   VertexInstances_[Data.Instances[(Corner + 1) % 3]].Vertex);
		if (Edge != FEdgeID::Invalid)
			Edges_[Edge].Triangles.Remove(Id);
	}
	RemoveSlot(TriangleElements, Triangles_, TriangleAttributeSet, Id);
}

void FMeshDescription::DeletePolygon(FPolygonID Id)
{
	check(IsPolygonValid(Id));
	for (FTriangleID Triangle : Polygons_[Id].Triangles)
		RemoveTriangleLinks(Triangle);
	PolygonGroups_[Polygons_[Id].Group].Polygons.Remove(Id);
	RemoveSlot(PolygonElements, Polygons_, PolygonAttributeSet, Id);
}

void FMeshDescription::DeleteTriangle(FTriangleID Id)
{
	check(IsTriangleValid(Id));
	const FPolygonID Polygon = Triangles_[Id].Polygon;
	RemoveTriangleLinks(Id);
	Polygons_[Polygon].Triangles.Remove(Id);
	if (Polygons_[Polygon].Triangles.Num() == 0)
	{
		PolygonGroups_[Polygons_[Polygon].Group].Polygons.Remove(Polygon);
		RemoveSlot(PolygonElements, Polygons_, PolygonAttributeSet, Polygon);
	}
}

TArray<FVertexID> FMeshDescription::GetTriangleVertices(FTriangleID Id) const
{
	TArray<FVertexID> Result;
	for (FVertexInstanceID Instance : Triangles_[Id].Instances)
		Result.Add(VertexInstances_[Instance].Vertex);
	return Result;
}

TArray<FVertexID> FMeshDescription::GetPolygonVertices(FPolygonID Id) const
{
	TArray<FVertexID> Result;
	for (FVertexInstanceID Instance : Polygons_[Id].Instances)
		Result.Add(VertexInstances_[Instance].Vertex);
	return Result;
}

namespace
{
void SerializeId(FArchive& Ar, FElementID& Id)
{
	Ar << Id.Value;
}

// A count, then the ids' values back to back as one block.
template <typename IdType> void SerializeIds(FArchive& Ar, TArray<IdType>& Ids)
{
	static_assert(sizeof(IdType) == sizeof(int32) && std::is_trivially_copyable_v<IdType>, "ids are one int32 each");
	int32 Num = Ids.Num();
	Ar << Num;
	if (Ar.IsLoading())
	{
		if (Num < 0 || (Ar.TotalSize() > 0 && int64(Num) * int64(sizeof(int32)) > Ar.TotalSize() - Ar.Tell()))
		{
			Ar.SetError();
			return;
		}
		Ids.SetNum(Num);
	}
	if (Num > 0)
		Ar.Serialize(Ids.GetData(), int64(Num) * int64(sizeof(int32)));
}
} // namespace

// Only the forward links are stored; the back links (a vertex's instances and edges, an instance's and an edge's
// triangles, a group's polygons) are rebuilt on load in ascending id order.
void FMeshDescription::Serialize(FArchive& Ar)
{
	for (FMeshElementContainer* Container :
		 {&VertexElements, &VertexInstanceElements, &EdgeElements, &TriangleElements, &PolygonElements, &PolygonGroupElements})
		Container->Serialize(Ar);
	if (Ar.IsLoading())
	{
		Vertices_.Reset();
		Vertices_.SetNum(VertexElements.GetArraySize());
		VertexInstances_.Reset();
		VertexInstances_.SetNum(VertexInstanceElements.GetArraySize());
		Edges_.Reset();
		Edges_.SetNum(EdgeElements.GetArraySize());
		Triangles_.Reset();
		Triangles_.SetNum(TriangleElements.GetArraySize());
		Polygons_.Reset();
		Polygons_.SetNum(PolygonElements.GetArraySize());
		PolygonGroups_.Reset();
		PolygonGroups_.SetNum(PolygonGroupElements.GetArraySize());
	}
	for (FVertexInstanceData& Data : VertexInstances_)
		SerializeId(Ar, Data.Vertex);
	for (FEdgeData& Data : Edges_)
	{
		SerializeId(Ar, Data.Vertices[0]);
		SerializeId(Ar, Data.Vertices[1]);
	}
	for (FTriangleData& Data : Triangles_)
	{
		for (FVertexInstanceID& Instance : Data.Instances)
			SerializeId(Ar, Instance);
		SerializeId(Ar, Data.Polygon);
	}
	for (FPolygonData& Data : Polygons_)
	{
		SerializeIds(Ar, Data.Instances);
		SerializeIds(Ar, Data.Triangles);
		SerializeId(Ar, Data.Group);
	}
	VertexAttributeSet.Serialize(Ar);
	VertexInstanceAttributeSet.Serialize(Ar);
	EdgeAttributeSet.Serialize(Ar);
	TriangleAttributeSet.Serialize(Ar);
	PolygonAttributeSet.Serialize(Ar);
	PolygonGroupAttributeSet.Serialize(Ar);
	if (Ar.IsLoading())
	{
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
	for (int32 Id = 0; Id < VertexInstances_.Num(); ++Id)
		if (VertexInstanceElements.IsValid(Id) && !VertexElements.IsValid(VertexInstances_[Id].Vertex))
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
	for (int32 Id = 0; Id < Polygons_.Num(); ++Id)
	{
		if (!PolygonElements.IsValid(Id))
			continue;
		if (!PolygonGroupElements.IsValid(Polygons_[Id].Group))
			return false;
		for (const FVertexInstanceID Instance : Polygons_[Id].Instances)
			if (!VertexInstanceElements.IsValid(Instance))
				return false;
		for (const FTriangleID Triangle : Polygons_[Id].Triangles)
			if (!TriangleElements.IsValid(Triangle))
				return false;
	}
	return true;
}

void FMeshDescription::RebuildConnectivity()
{
	const auto InRange = [](const FMeshElementContainer& Container, int32 Id) { return Container.IsValid(Id); };
	for (int32 Id = 0; Id < VertexInstances_.Num(); ++Id)
		if (VertexInstanceElements.IsValid(Id) && InRange(VertexElements, VertexInstances_[Id].Vertex))
			Vertices_[VertexInstances_[Id].Vertex].Instances.Add(FVertexInstanceID(Id));
	for (int32 Id = 0; Id < Edges_.Num(); ++Id)
		if (EdgeElements.IsValid(Id))
			for (FVertexID Vertex : Edges_[Id].Vertices)
				if (InRange(VertexElements, Vertex))
					Vertices_[Vertex].Edges.Add(FEdgeID(Id));
	for (int32 Id = 0; Id < Triangles_.Num(); ++Id)
	{
		if (!TriangleElements.IsValid(Id))
			continue;
		const FTriangleData& Data = Triangles_[Id];
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			const FVertexInstanceID A = Data.Instances[Corner], B = Data.Instances[(Corner + 1) % 3];
			if (!InRange(VertexInstanceElements, A) || !InRange(VertexInstanceElements, B))
				continue;
			VertexInstances_[A].Triangles.Add(FTriangleID(Id));
			const FEdgeID Edge = GetVertexPairEdge(VertexInstances_[A].Vertex, VertexInstances_[B].Vertex);
			if (Edge != FEdgeID::Invalid)
				Edges_[Edge].Triangles.Add(FTriangleID(Id));
		}
	}
	for (int32 Id = 0; Id < Polygons_.Num(); ++Id)
		if (PolygonElements.IsValid(Id) && InRange(PolygonGroupElements, Polygons_[Id].Group))
			PolygonGroups_[Polygons_[Id].Group].Polygons.Add(FPolygonID(Id));
}

bool FMeshDescription::operator==(const FMeshDescription& Other) const
{
	if (!(VertexElements == Other.VertexElements && VertexInstanceElements == Other.VertexInstanceElements &&
		  EdgeElements == Other.EdgeElements && TriangleElements == Other.TriangleElements &&
		  PolygonElements == Other.PolygonElements && PolygonGroupElements == Other.PolygonGroupElements))
		return false;
	for (int32 Id = 0; Id < VertexInstances_.Num(); ++Id)
		if (VertexInstanceElements.IsValid(Id) && !(VertexInstances_[Id].Vertex == Other.VertexInstances_[Id].Vertex))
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
	for (int32 Id = 0; Id < Polygons_.Num(); ++Id)
		if (PolygonElements.IsValid(Id) &&
			(!(Polygons_[Id].Group == Other.Polygons_[Id].Group) || Polygons_[Id].Instances != Other.Polygons_[Id].Instances))
			return false;
	return VertexAttributeSet == Other.VertexAttributeSet && VertexInstanceAttributeSet == Other.VertexInstanceAttributeSet &&
		   EdgeAttributeSet == Other.EdgeAttributeSet && TriangleAttributeSet == Other.TriangleAttributeSet &&
		   PolygonAttributeSet == Other.PolygonAttributeSet && PolygonGroupAttributeSet == Other.PolygonGroupAttributeSet;
}
