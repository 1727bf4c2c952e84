// FTWTriangleSampleTable: the samples of a mesh's triangles by source triangle id, one per id (the later triangle's
// when two share one, as TW::BuildTriangleSampleMap keeps them), sorted by id. Editors share one immutable table per
// extracted mesh with the undo records of their paint edits, which refer to its samples instead of copying them.
// Look-ups index the array directly when the ids are 0 to Num - 1 and search it otherwise. Safe to read on any thread.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWTriangleSample.h"

struct FTWMesh;

class FTWTriangleSampleTable
{
public:
	FTWTriangleSampleTable() = default;
	// Samples in any order; of two with one id the later stays.
	explicit FTWTriangleSampleTable(TArray<FTWTriangleSample> InSamples);
	// The samples of TW::BuildTriangleSamples.
	explicit FTWTriangleSampleTable(const FTWMesh& Mesh);

	// The sample of the source triangle Id, or null.
	const FTWTriangleSample* Find(int32 Id) const
	{
		if (bDense)
		{
			return Id >= 0 && Id < Samples.Num() ? Samples.GetData() + Id : nullptr;
		}
		return FindSparse(Id);
	}
	// Whether Sample is the table's sample of its triangle carried at Weight (the form painted samples take).
	bool IsMeshSampleAt(const FTWTriangleSample& Sample, float Weight) const
	{
		const FTWTriangleSample* Mesh = Find(Sample.SourceTriangleId);
		// A sample of the table itself needs no comparison of its geometry.
		return Mesh && (Mesh == &Sample ? Sample.PaintWeight == Weight : HasGeometryAt(*Mesh, Sample, Weight));
	}
	int32 Num() const { return Samples.Num(); }

private:
	// Whether Sample has Mesh's centroid and normal and carries Weight: the seven comparisons of ==, joined without a
	// branch between them.
	static bool HasGeometryAt(const FTWTriangleSample& Mesh, const FTWTriangleSample& Sample, float Weight)
	{
		return (Sample.PaintWeight == Weight) & (Mesh.Centroid.X == Sample.Centroid.X) & (Mesh.Centroid.Y == Sample.Centroid.Y) &
			   (Mesh.Centroid.Z == Sample.Centroid.Z) & (Mesh.Normal.X == Sample.Normal.X) & (Mesh.Normal.Y == Sample.Normal.Y) &
			   (Mesh.Normal.Z == Sample.Normal.Z);
	}
	// Find for a table whose ids are not 0 to Num - 1: a binary search.
	const FTWTriangleSample* FindSparse(int32 Id) const;

	TArray<FTWTriangleSample> Samples;
	bool bDense = false;
};
