/*
 * Turns one extracted mesh into the tree, fingerprint, neighbour lists, samples and id map that
 * hull edits query.
 */
#include "Editing/TWAuthoringSource.h"

#include "Core/Geometry/TWMesh.h"
#include "Core/Queries/TWTriangleTree.h"

FTWAuthoringSource::FTWAuthoringSource() : AuthoringMesh(MakeUnique<FTWMesh>()) {}

// Defined here because TUniquePtr needs the complete mesh and tree types to delete them.
FTWAuthoringSource::~FTWAuthoringSource() = default;

bool FTWAuthoringSource::Build(FTWMesh&& Mesh, FString& OutError)
{
	*AuthoringMesh = MoveTemp(Mesh);
	TriangleTree = MakeUnique<FTWTriangleTree>();
	// On failure the steps below are skipped, so SharedAuthoringMesh is not set.
	if (!TriangleTree->Build(*AuthoringMesh, OutError))
	{
		return false;
	}
	SetupFingerprint = TW::MakeMeshFingerprint(*AuthoringMesh);
	AuthoringMesh->BuildTriangleNeighbors(TriangleNeighbors);
	TriangleSamples = TW::BuildTriangleSampleMap(*AuthoringMesh);
	SharedAuthoringMesh = MakeShared<const FTWMesh>(*AuthoringMesh);
	for (int32 Triangle = 0; Triangle < AuthoringMesh->Triangles.Num(); ++Triangle)
	{
		// Add replaces an existing key: if triangles 4 and 9 share source id 7, the map keeps 7 to
		// 9.
		SourceTriangleIndex.Add(AuthoringMesh->GetSourceTriangleId(Triangle), Triangle);
	}
	return true;
}

TArray<int32> FTWAuthoringSource::GetSourceTriangleIds() const
{
	TArray<int32> Ids;
	Ids.Reserve(AuthoringMesh->Triangles.Num());
	for (int32 Triangle = 0; Triangle < AuthoringMesh->Triangles.Num(); ++Triangle)
	{
		Ids.Add(AuthoringMesh->GetSourceTriangleId(Triangle));
	}
	return Ids;
}
