// Rigid pieces of a Geometry Collection as plug-in meshes, each in the frame of its own global transform, with the
// collection's face and vertex indices as source ids so that stored paint refers to faces of the collection.
#pragma once

#include "CoreMinimal.h"
#include "Core/Geometry/TWMesh.h"

class FGeometryCollection;

struct FTWCollectionPiece
{
	int32 TransformIndex = INDEX_NONE; // in the collection's transform group
	// The piece's global transform: its local transform composed with those of all its ancestors. Identity until
	// extracted.
	FTransform Transform;
	// Vertices in the piece's frame, one triangle per face of the piece's geometry in face order; material slots are
	// the faces' material ids, polygroups the face attribute "PolyGroup" (else the geometry index), UV islands from
	// the first UV layer (empty without one).
	FTWMesh Mesh;
};

namespace TW
{
// Validates the whole hierarchy (cycles, parents, finite transforms with unit rotations and non-zero scale), then
// extracts the selected transforms (distinct, ascending; empty means every rigid transform with geometry). OutPieces
// is replaced only on success; OutError is emptied first and holds the reason on failure. Reads the collection only:
// any thread that owns a consistent copy may call it.
bool ExtractGeometryCollectionPieces(const FGeometryCollection& Collection, TArrayView<const int32> SelectedTransforms,
									 TArray<FTWCollectionPiece>& OutPieces, FString& OutError);
} // namespace TW
