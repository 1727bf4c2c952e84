// Loads mutated Static Mesh packages. An input is the package file, a NUL byte, then the bulk-data file; the seed is
// a valid package of a small mesh. Every input must load or fail with a logged error: no crash, no sanitizer
// report, no uncaught exception, no check.
#include "Engine/StaticMesh.h"
#include "Misc/PackageName.h"
#include "StaticMeshAttributes.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
// Set once by LLVMFuzzerInitialize before MakeSeed runs, and mounted as /Game/. The seed's save
// and the files of each run all go through this one folder.
std::filesystem::path ContentDir;

// A file that can't be opened gives an empty string, not an error, so a package saved without a
// bulk file still makes a seed.
std::string ReadFile(const std::filesystem::path& Path)
{
	std::ifstream In(Path, std::ios::binary);
	std::ostringstream Ss;
	Ss << In.rdbuf();
	return Ss.str();
}

// The stream is a temporary, so the file is flushed and closed before the next statement can load
// it. Truncating drops the tail of a longer earlier input.
void WriteFile(const std::filesystem::path& Path, const char* Data, size_t Size)
{
	std::ofstream(Path, std::ios::binary | std::ios::trunc).write(Data, std::streamsize(Size));
}

// A cube of 12 triangles with UVs, saved as /Game/Fuzz; returns the package file, a NUL and the bulk file.
std::string MakeSeed()
{
	UPackage* Package = CreatePackage(TEXT("/Game/Fuzz"));
	UStaticMesh* Mesh = NewObject<UStaticMesh>(Package, TEXT("Fuzz"), RF_Public | RF_Standalone);
	FMeshDescription& Description = *Mesh->CreateMeshDescription(0);
	FStaticMeshAttributes Attributes(Description);
	Attributes.Register();
	FVertexID Corners[8];
	for (int32 Index = 0; Index < 8; ++Index)
	{
		// Each bit of the index picks one axis: corner 5 is binary 101, which lies at (100, 0,
		// 100).
		Corners[Index] = Description.CreateVertex();
		Attributes.GetVertexPositions()[Corners[Index]] =
			FVector3f(float(Index & 1) * 100, float((Index >> 1) & 1) * 100, float((Index >> 2) & 1) * 100);
	}
	const FPolygonGroupID Group = Description.CreatePolygonGroup();
	Attributes.GetPolygonGroupMaterialSlotNames()[Group] = FName("Cube");
	// Corner indices run round each side so that (V1 - V0) x (V2 - V0) points out of the cube. A
	// quad is cut along its first and third corner: {0, 2, 3, 1} becomes (0, 2, 3) and (0, 3, 1).
	const int32 Faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
	for (const auto& Face : Faces)
		for (const auto& Tri : {std::array<int32, 3>{Face[0], Face[1], Face[2]}, std::array<int32, 3>{Face[0], Face[2], Face[3]}})
		{
			TArray<FVertexInstanceID> Instances;
			for (int32 Corner : Tri)
			{
				// Every triangle corner gets its own instance, 36 in all on 8 shared vertices, so
				// UVs can be set per corner.
				Instances.Add(Description.CreateVertexInstance(Corners[Corner]));
				Attributes.GetVertexInstanceUVs().Set(Instances.Last(), 0, FVector2f(float(Corner & 1), float(Corner >> 1)));
			}
			Description.CreateTriangle(Group, Instances);
		}
	Mesh->CommitMeshDescription(0);
	Mesh->SetStaticMaterials({FStaticMaterial(FName("Cube"), FName("Cube"))});
	Mesh->Build();
	Mesh->CreateBodySetup();
	UPackage::SavePackage(Package, Mesh, *FPackageName::LongPackageNameToFilename(TEXT("/Game/Fuzz")), FSavePackageArgs());
	// Frees the name /Game/Fuzz after the save. Otherwise the first run would find this package in
	// memory and not read the input's files.
	Package->Rename(TEXT("/Temp/FuzzSeed"));
	Package->MarkAsGarbage();
	std::string Seed = ReadFile(ContentDir / "Fuzz.uasset");
	// LLVMFuzzerTestOneInput cuts at the first NUL, so the two files come back whole only while
	// the package file itself holds no NUL byte.
	Seed.push_back('\0');
	Seed += ReadFile(ContentDir / "Fuzz.ubulk");
	return Seed;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv)
{
	std::setlocale(LC_ALL, "C");
	const std::filesystem::path Root = std::filesystem::temp_directory_path() / ("TWPackageFuzz_" + std::to_string(getpid()));
	ContentDir = Root / "Content";
	std::filesystem::create_directories(ContentDir);
	FPackageName::RegisterMountPoint(TEXT("/Game/"), FString(ContentDir.string().c_str()));
	// Needs the folder and the mount point above, since the seed is saved through /Game/ and read
	// back from ContentDir.
	const std::string Seed = MakeSeed();
	// An empty corpus folder on the command line gets the valid package as its seed.
	for (int Index = 1; Index < *Argc; ++Index)
	{
		const std::filesystem::path Arg((*Argv)[Index]);
		std::error_code Ec;
		// Arguments starting with '-' are fuzzer flags. With an error code, a path that doesn't
		// exist gives false where the plain overloads would throw.
		if ((*Argv)[Index][0] != '-' && std::filesystem::is_directory(Arg, Ec) && std::filesystem::is_empty(Arg, Ec))
			WriteFile(Arg / "ValidStaticMesh", Seed.data(), Seed.size());
	}
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const char* Bytes = reinterpret_cast<const char*>(Data);
	// For "ab", NUL, "cd" the split is 2. Without a NUL it equals Size, and the whole input is the
	// package file.
	size_t Split = 0;
	while (Split < Size && Bytes[Split] != '\0')
		++Split;
	WriteFile(ContentDir / "Fuzz.uasset", Bytes, Split);
	// The clamp keeps the offset inside the input: 5 bytes split at 2 leave 2 bytes from offset 3,
	// while 5 bytes without a NUL leave 0 bytes from offset 5.
	WriteFile(ContentDir / "Fuzz.ubulk", Bytes + std::min(Split + 1, Size), Size - std::min(Split + 1, Size));
	if (UPackage* Package = LoadPackage(nullptr, TEXT("/Game/Fuzz"), LOAD_NoWarn))
	{
		if (UStaticMesh* Mesh = FindObject<UStaticMesh>(Package, TEXT("Fuzz")))
			if (const FMeshDescription* Description = Mesh->GetMeshDescription(0))
				(void)Description->GetNumTriangles();
		// A null name asks for a generated one, which frees /Game/Fuzz so that the next input is
		// read from its files and not found in memory.
		Package->Rename(nullptr, nullptr, REN_NonTransactional | REN_DontCreateRedirectors);
		TArray<UObject*> Inner;
		GetObjectsWithOuter(Package, Inner, true);
		for (UObject* Object : Inner)
			Object->MarkAsGarbage();
		Package->MarkAsGarbage();
	}
	static int32 Runs = 0;
	// Collecting on every run would be slow, and never collecting would let the discarded packages
	// pile up. No flags are passed, so RF_Standalone doesn't keep an object alive.
	if (++Runs % 256 == 0)
		CollectGarbage(RF_NoFlags);
	return 0;
}
