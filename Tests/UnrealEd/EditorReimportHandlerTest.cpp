/*
 * Imports a mesh from one sample file, reimports it from another and then provokes three failures,
 * recording the notifications around each attempt. The same mesh object is checked throughout: a
 * success replaces its geometry, materials and render data in place, and a failure leaves them as
 * they were. Packages go to a temporary folder mounted as the game's content root, which has to
 * exist before the import.
 */
#include "EditorReimportHandler.h"
#include "Engine/StaticMesh.h"
#include "Import/StaticMeshSourceReader.h"
#include "Misc/PackageName.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace
{
FString Sample(const char* Name)
{
	return FString((std::string(TW_CONTENT_DIR) + "/SampleMeshes/" + Name).c_str());
}
} // namespace

TEST(FReimportManager, ReimportReplacesTheSourceModelBetweenTheNotificationsAndAFailureKeepsTheMesh)
{
	// The process id keeps parallel runs apart, and a folder left by an earlier run with the same
	// id is cleared first.
	const std::filesystem::path Dir =
		std::filesystem::temp_directory_path() / ("TWUnrealEd_Reimport_" + std::to_string(getpid()));
	std::filesystem::remove_all(Dir);
	std::filesystem::create_directories(Dir);
	FPackageName::RegisterMountPoint(TEXT("/Game/"), FString(Dir.string().c_str()) + TEXT("/Content/"));
	FString Error;
	UStaticMesh* Mesh = FStaticMeshSourceReader::ImportStaticMesh(Sample("Crate.obj"), TEXT("/Game/Props/Thing"), Error);
	ASSERT_NE(Mesh, nullptr) << *Error;
	// A bare package is a valid object but not a mesh, for the last failure case.
	UObject* NotAMesh = CreatePackage(TEXT("/Game/Props/NotAMesh"));
	TArray<FString> Events;
	FReimportManager& Manager = *FReimportManager::Instance();
	const FDelegateHandle Pre = Manager.OnPreReimport().AddLambda(
		[&](UObject* Object) { Events.Add(FString::Printf(TEXT("pre %s"), *Object->GetName())); });
	const FDelegateHandle Post = Manager.OnPostReimport().AddLambda(
		[&](UObject* Object, bool bSuccess)
		{ Events.Add(FString::Printf(TEXT("post %s %d"), *Object->GetName(), bSuccess ? 1 : 0)); });

	EXPECT_TRUE(Manager.Reimport(Mesh, false, true, Sample("Doorway.obj")));
	EXPECT_EQ(Mesh->GetMeshDescription(0)->GetNumTriangles(), 40);
	EXPECT_EQ(Mesh->GetStaticMaterials().Num(), 2);
	// The render data was rebuilt as well: 40 triangles with 3 indices each make 120.
	EXPECT_EQ(Mesh->GetRenderData()->LODResources[0].IndexBuffer.GetNumIndices(), 40 * 3);
	// Three failures follow: a file that does not exist, a call that names no file, and an object
	// of the wrong type.
	EXPECT_FALSE(Manager.Reimport(Mesh, false, true, FString((Dir / "gone.obj").string().c_str())));
	EXPECT_FALSE(Manager.Reimport(Mesh));
	EXPECT_FALSE(Manager.Reimport(NotAMesh, false, true, Sample("Doorway.obj")));
	EXPECT_EQ(Mesh->GetMeshDescription(0)->GetNumTriangles(), 40) << "a failed reimport keeps the mesh";
	// Four attempts give four pairs, so the post notification comes after a failure too, with 0
	// for its result. A package's name is its full path, unlike the mesh's short name.
	const TArray<FString> Expected = {TEXT("pre Thing"),
									  TEXT("post Thing 1"),
									  TEXT("pre Thing"),
									  TEXT("post Thing 0"),
									  TEXT("pre Thing"),
									  TEXT("post Thing 0"),
									  TEXT("pre /Game/Props/NotAMesh"),
									  TEXT("post /Game/Props/NotAMesh 0")};
	EXPECT_EQ(Events, Expected) << *FString::Join(Events, TEXT(", "));
	// Both handlers refer to the local Events array, and the manager outlives this test.
	Manager.OnPreReimport().Remove(Pre);
	Manager.OnPostReimport().Remove(Post);
	std::filesystem::remove_all(Dir);
}
