// Feeds arbitrary bytes to the readers of saved bulk data: a reference skeleton with an imported skeletal model, and
// a Geometry Collection with shared implicit objects. Every read must end with the archive's error flag or a
// consistent result, never a crash, a hang or a leak.
#include "GeometryCollection/GeometryCollection.h"
#include "Rendering/SkeletalMeshModel.h"
#include "ReferenceSkeleton.h"
#include "Serialization/MemoryReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	TArray<uint8> Bytes;
	Bytes.Append(Data, static_cast<int32>(Size));
	{
		FReferenceSkeleton Skeleton;
		FSkeletalMeshModel Model;
		FMemoryReader Reader(Bytes, true);
		Reader << Skeleton << Model;
		if (!Reader.IsError())
			for (const FSkeletalMeshLODModel& LOD : Model.LODModels)
			{
				// A model that loads keeps its ranges, so reading every vertex and index stays in bounds.
				TArray<FSoftSkinVertex> Vertices;
				LOD.GetVertices(Vertices);
				for (const uint32 Index : LOD.IndexBuffer)
					if (Index >= static_cast<uint32>(Vertices.Num()))
						std::abort();
			}
	}
	{
		FGeometryCollection Collection;
		FMemoryReader Reader(Bytes, true);
		Collection.Serialize(Reader);
	}
	return 0;
}
