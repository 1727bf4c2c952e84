/*
 * Sets up the standard columns of a geometry collection and appends meshes to them. The
 * constructor adds each column to the underlying managed collection and binds a member to it, so
 * writing through a member changes the stored column. Transforms must exist before a mesh is
 * appended; AppendGeometry then grows the vertex, face and geometry groups and links the new
 * geometry to its transform. UV layers are further vertex columns, found by name instead of
 * through a member.
 */
#include "GeometryCollection/GeometryCollection.h"

// The names are also the keys under which the layers are saved, so renaming one would lose that
// layer in existing data. A name missing from the list would leave a default name in its slot.
const FName GeometryCollection::UV::UVLayerNames[GeometryCollection::UV::MAX_NUM_UV_CHANNELS] = {
	FName("UVLayer0"), FName("UVLayer1"), FName("UVLayer2"), FName("UVLayer3"),
	FName("UVLayer4"), FName("UVLayer5"), FName("UVLayer6"), FName("UVLayer7")};
// Must stay equal to FGeometryCollection::VerticesGroup: UV layers grow with the vertices only
// because they are in the same group.
const FName GeometryCollection::UV::VerticesGroupName("Vertices");

const FName FGeometryCollection::TransformGroup("Transform");
const FName FGeometryCollection::GeometryGroup("Geometry");
const FName FGeometryCollection::FacesGroup("Faces");
const FName FGeometryCollection::VerticesGroup("Vertices");
const FName FGeometryCollection::ConvexGroup("Convex");
const FName FGeometryCollection::ConvexHullAttribute("ConvexHull");
const FName FGeometryCollection::TransformToConvexIndicesAttribute("TransformToConvexIndices");
const FName FGeometryCollection::ExternalCollisionsAttribute("ExternalCollisions");

FGeometryCollection::FGeometryCollection()
	: Transform(AddAttribute<FTransform3f>("Transform", TransformGroup)), Parent(AddAttribute<int32>("Parent", TransformGroup)),
	  SimulationType(AddAttribute<int32>("SimulationType", TransformGroup)),
	  TransformToGeometryIndex(AddAttribute<int32>("TransformToGeometryIndex", TransformGroup)),
	  BoneName(AddAttribute<FString>("BoneName", TransformGroup)), FaceStart(AddAttribute<int32>("FaceStart", GeometryGroup)),
	  FaceCount(AddAttribute<int32>("FaceCount", GeometryGroup)),
	  TransformIndex(AddAttribute<int32>("TransformIndex", GeometryGroup)),
	  VertexStart(AddAttribute<int32>("VertexStart", GeometryGroup)),
	  VertexCount(AddAttribute<int32>("VertexCount", GeometryGroup)), Indices(AddAttribute<FIntVector>("Indices", FacesGroup)),
	  MaterialID(AddAttribute<int32>("MaterialID", FacesGroup)), Vertex(AddAttribute<FVector3f>("Vertex", VerticesGroup)),
	  BoneMap(AddAttribute<int32>("BoneMap", VerticesGroup))
{
	// Index columns default to INDEX_NONE because 0 is a real index and would link a new element
	// to the first one.
	Parent.SetDefaultValue(INDEX_NONE);
	TransformToGeometryIndex.SetDefaultValue(INDEX_NONE);
	TransformIndex.SetDefaultValue(INDEX_NONE);
	BoneMap.SetDefaultValue(INDEX_NONE);
	Transform.SetDefaultValue(FTransform3f::Identity);
	// The first UV layer is made here, so a new collection reports one layer.
	AddAttribute<FVector2f>(GeometryCollection::UV::UVLayerNames[0], GeometryCollection::UV::VerticesGroupName);
}

int32 FGeometryCollection::NumUVLayers() const
{
	int32 Count = 0;
	// Counting stops at the first gap: with layers 0, 1 and 3 present the result is 2.
	while (Count < GeometryCollection::UV::MAX_NUM_UV_CHANNELS && FindUVLayer(Count))
		++Count;
	return Count;
}

void FGeometryCollection::SetNumUVLayers(int32 Count)
{
	check(Count >= 0 && Count <= GeometryCollection::UV::MAX_NUM_UV_CHANNELS);
	for (int32 Layer = 0; Layer < Count; ++Layer)
		AddAttribute<FVector2f>(GeometryCollection::UV::UVLayerNames[Layer], GeometryCollection::UV::VerticesGroupName);
}

TManagedArray<FVector2f>* FGeometryCollection::FindUVLayer(int32 Layer)
{
	// The range test comes first because Layer indexes the name table; an invalid layer gives
	// null, like an absent one.
	return Layer >= 0 && Layer < GeometryCollection::UV::MAX_NUM_UV_CHANNELS
			   ? FindAttribute<FVector2f>(GeometryCollection::UV::UVLayerNames[Layer], GeometryCollection::UV::VerticesGroupName)
			   : nullptr;
}

const TManagedArray<FVector2f>* FGeometryCollection::FindUVLayer(int32 Layer) const
{
	return const_cast<FGeometryCollection*>(this)->FindUVLayer(Layer);
}

int32 FGeometryCollection::AppendGeometry(int32 TransformIdx, const TArray<FVector3f>& Vertices,
										  const TArray<FIntVector>& Triangles, const TArray<int32>& MaterialIDs)
{
	// Each triangle needs its own material entry, and the transform must already have been added
	// to its group.
	check(TransformIdx >= 0 && TransformIdx < NumElements(TransformGroup) && MaterialIDs.Num() == Triangles.Num());
	// AddElements returns the old size of the group, which is the index of the first new vertex.
	const int32 FirstVertex = AddElements(Vertices.Num(), VerticesGroup);
	for (int32 Index = 0; Index < Vertices.Num(); ++Index)
	{
		Vertex[FirstVertex + Index] = Vertices[Index];
		BoneMap[FirstVertex + Index] = TransformIdx;
	}
	const int32 FirstFace = AddElements(Triangles.Num(), FacesGroup);
	for (int32 Index = 0; Index < Triangles.Num(); ++Index)
	{
		const FIntVector& T = Triangles[Index];
		// Triangles arrive numbered from 0 within their own mesh. With 100 vertices already
		// stored, (0, 1, 2) becomes (100, 101, 102).
		Indices[FirstFace + Index] = FIntVector(T.X + FirstVertex, T.Y + FirstVertex, T.Z + FirstVertex);
		MaterialID[FirstFace + Index] = MaterialIDs[Index];
	}
	const int32 Geometry = AddElements(1, GeometryGroup);
	FaceStart[Geometry] = FirstFace;
	FaceCount[Geometry] = Triangles.Num();
	VertexStart[Geometry] = FirstVertex;
	VertexCount[Geometry] = Vertices.Num();
	TransformIndex[Geometry] = TransformIdx;
	// The link runs both ways. Appending again to the same transform points it at the newest
	// geometry, while the earlier one still names the transform.
	TransformToGeometryIndex[TransformIdx] = Geometry;
	return Geometry;
}
