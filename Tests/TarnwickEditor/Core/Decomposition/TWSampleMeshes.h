// The sample meshes of Content/SampleMeshes (chair, crate, rock, stair, doorway) as FTWMesh, read the way the editor
// reads them: imported into a Static Mesh and extracted from its source model. Game thread; needs TW_CONTENT_DIR.
#pragma once

#include "Core/Mesh/TWMeshAdapter.h"
#include "Core/Mesh/TWStaticMeshFixtures.h"
#include "Engine/StaticMesh.h"
#include "Import/StaticMeshSourceReader.h"

#include <string>

namespace TWGenerationTest
{
inline const char* const SampleMeshNames[] = {"Chair", "Crate", "Rock", "Stair", "Doorway"};

// The mesh file imported into a Static Mesh named Name and extracted from its source model. False with the reader's
// or the extraction's message.
inline bool LoadMeshFile(const FString& File, const char* Name, FTWMesh& OutMesh, FString& OutError)
{
	FMeshDescription Description;
	TArray<FName> Slots;
	if (!FStaticMeshSourceReader::ReadFile(File, Description, Slots, OutError))
	{
		return false;
	}
	UStaticMesh* Mesh = TWStaticMeshFixtures::NewMesh(*FString(Name));
	Mesh->CreateMeshDescription(0, MoveTemp(Description));
	TArray<FStaticMaterial> Materials;
	for (const FName& Slot : Slots)
	{
		Materials.Add(FStaticMaterial(Slot, Slot));
	}
	Mesh->SetStaticMaterials(Materials);
	Mesh->CommitMeshDescription(0);
	Mesh->Build();
	return FTWMeshAdapter::ExtractStaticMesh(Mesh, OutMesh, OutError, 0);
}

// False with the reader's or the extraction's message.
inline bool LoadSampleMesh(const char* Name, FTWMesh& OutMesh, FString& OutError)
{
	return LoadMeshFile(FString((std::string(TW_CONTENT_DIR) + "/SampleMeshes/" + Name + ".obj").c_str()), Name, OutMesh,
						OutError);
}
} // namespace TWGenerationTest
