// FGeometryCollection: a fractured mesh as a managed-array collection. Transforms form a hierarchy (Parent, -1 for
// a root); a transform may own one geometry, whose faces [FaceStart, FaceStart + FaceCount) index the vertices.
//
// The default attributes are bound to the members below for the collection's lifetime; removing one of them is a
// caller bug.
#pragma once

#include "GeometryCollection/ManagedArrayCollection.h"

namespace GeometryCollection::UV
{
inline constexpr int32 MAX_NUM_UV_CHANNELS = 8;
// Names of the per-vertex UV layers (FVector2f) in VerticesGroupName; layer 0 is the primary layer.
extern CHAOS_API const FName UVLayerNames[MAX_NUM_UV_CHANNELS];
extern CHAOS_API const FName VerticesGroupName;
} // namespace GeometryCollection::UV

// Simulation type of a transform: rigid pieces are the leaves that simulate as bodies.
enum ESimulationTypes : uint8
{
	FST_None = 0,
	FST_Rigid = 1,
	FST_Clustered = 2,
};

class CHAOS_API FGeometryCollection : public FManagedArrayCollection
{
public:
	FGeometryCollection();

	static const FName TransformGroup;
	static const FName GeometryGroup;
	static const FName FacesGroup;
	static const FName VerticesGroup;
	// Convex hulls of the pieces: ConvexHullAttribute (Chaos::FConvexPtr) in ConvexGroup, and per transform the
	// set of its hulls' indices, TransformToConvexIndicesAttribute (TSet<int32>) in TransformGroup. Not added by
	// default.
	static const FName ConvexGroup;
	static const FName ConvexHullAttribute;
	static const FName TransformToConvexIndicesAttribute;
	// Per transform, the collision the engine uses for it in place of its hulls (Chaos::FImplicitObjectPtr, null
	// for none) in TransformGroup. Not added by default.
	static const FName ExternalCollisionsAttribute;

	// Transform group.
	TManagedArray<FTransform3f>& Transform;			// local, relative to the parent
	TManagedArray<int32>& Parent;					// -1 for a root
	TManagedArray<int32>& SimulationType;			// ESimulationTypes
	TManagedArray<int32>& TransformToGeometryIndex; // -1 for none
	TManagedArray<FString>& BoneName;
	// Geometry group.
	TManagedArray<int32>& FaceStart;
	TManagedArray<int32>& FaceCount;
	TManagedArray<int32>& TransformIndex;
	TManagedArray<int32>& VertexStart;
	TManagedArray<int32>& VertexCount;
	// Faces group.
	TManagedArray<FIntVector>& Indices;
	TManagedArray<int32>& MaterialID;
	// Vertices group.
	TManagedArray<FVector3f>& Vertex; // [cm], in the owning transform's frame
	TManagedArray<int32>& BoneMap;	  // owning transform

	int32 NumUVLayers() const;
	// Adds UV layers up to Count (at most MAX_NUM_UV_CHANNELS).
	void SetNumUVLayers(int32 Count);
	TManagedArray<FVector2f>* FindUVLayer(int32 Layer);
	const TManagedArray<FVector2f>* FindUVLayer(int32 Layer) const;

	// Appends a geometry owned by transform TransformIdx: vertices in that transform's frame, triangles indexing
	// them (0-based within the new vertices) with one material id each. Returns the geometry index.
	int32 AppendGeometry(int32 TransformIdx, const TArray<FVector3f>& Vertices, const TArray<FIntVector>& Triangles,
						 const TArray<int32>& MaterialIDs);
};
