// FSkeletalMeshModel: the imported model of a skeletal mesh, one LOD model per LOD.
#pragma once

#include "Rendering/SkeletalMeshLODModel.h"
#include "Serialization/Archive.h"

class ENGINE_API FSkeletalMeshModel
{
public:
	TArray<FSkeletalMeshLODModel> LODModels;

	bool operator==(const FSkeletalMeshModel& Other) const { return LODModels == Other.LODModels; }
	friend ENGINE_API FArchive& operator<<(FArchive& Ar, FSkeletalMeshModel& Model) { return Ar << Model.LODModels; }
};
