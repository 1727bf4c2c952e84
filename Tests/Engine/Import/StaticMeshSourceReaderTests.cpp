/*
 * Checks that OBJ, glTF and FBX sources turn into the expected mesh description, and that an
 * imported mesh yields matching render data and survives a save and a load. Sources are samples or
 * small files written into a temporary folder, whose Content subfolder is mounted as /Game/. Good
 * input is read with ReadFile or ImportStaticMesh and then measured. Bad input goes to
 * ImportStaticMesh, which must return null with a telling error, and mostly also to the
 * commandlet, which must return 1. The mount is shared by the whole process, so a test sets up its
 * folder before it touches packages.
 */
#include "Engine/StaticMesh.h"
#include "Import/StaticMeshSourceReader.h"
#include "Commandlets/ImportMeshCommandlet.h"
#include "Misc/OutputDeviceCapture.h"
#include "Misc/PackageName.h"
#include "StaticMeshAttributes.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Gives a test an empty folder and points /Game/ at its Content subfolder. The process id in the
// name keeps parallel runs apart, and remove_all comes first because a failed ASSERT returns from
// a test before its own clean-up, which can leave a folder behind. The mount outlives the folder,
// so a test that needs /Game/ has to call this itself.
std::filesystem::path TempDir(const char* Name)
{
	const std::filesystem::path Dir =
		std::filesystem::temp_directory_path() / (std::string("TWEngine_") + Name + "_" + std::to_string(getpid()));
	std::filesystem::remove_all(Dir);
	std::filesystem::create_directories(Dir);
	FPackageName::RegisterMountPoint(TEXT("/Game/"), FString(Dir.string().c_str()) + TEXT("/Content/"));
	return Dir;
}

// The sample folder comes from the macro TW_CONTENT_DIR, which the build has to define as a
// string.
FString Sample(const char* Name)
{
	return FString((std::string(TW_CONTENT_DIR) + "/SampleMeshes/" + Name).c_str());
}
} // namespace

// Runs each sample through ReadFile and compares counts that hold only if shared corners are
// welded: an unwelded cube would have more than 8 vertices. Slots are compared in order as well as
// by name, and there must be one polygon group for each.
TEST(FStaticMeshSourceReader, ImportsObjWithWeldedVerticesOneGroupPerSlotUVsAndNormals)
{
	struct FCase
	{
		const char* File;
		int32 Vertices;
		int32 Triangles;
		TArray<FName> Slots;
	};
	// The numbers can be checked by hand: a closed solid without holes has 2V - 4 triangles. The
	// crate gives 2 * 8 - 4 = 12 and the rock 2 * 162 - 4 = 320. The chair is five solids, so 2 *
	// 44 - 5 * 4 = 68, from 4 * 12 for the legs and 20 for the prism.
	const FCase Cases[] = {
		// The chair's four legs weld to 8 vertices each and its seat with the back, one L-shaped prism, to 12.
		{"Crate.obj", 8, 12, {FName("Wood")}},
		{"Chair.obj", 44, 68, {FName("Wood"), FName("Fabric")}},
		{"Rock.obj", 162, 320, {FName("Rock")}},
	};
	for (const FCase& Case : Cases)
	{
		// Fresh outputs for each sample, so that nothing from the previous one can add to the
		// counts or slots.
		FMeshDescription Mesh;
		TArray<FName> Slots;
		FString Error;
		ASSERT_TRUE(FStaticMeshSourceReader::ReadFile(Sample(Case.File), Mesh, Slots, Error)) << *Error;
		EXPECT_TRUE(Error.IsEmpty());
		EXPECT_EQ(Mesh.GetNumVertices(), Case.Vertices) << Case.File;
		EXPECT_EQ(Mesh.GetNumTriangles(), Case.Triangles) << Case.File;
		EXPECT_EQ(Slots, Case.Slots) << Case.File;
		EXPECT_EQ(Mesh.GetNumPolygonGroups(), Case.Slots.Num());
		// The cast to const picks the const overload of VertexInstanceAttributes, which is the one
		// that yields a const attribute reference.
		const TVertexInstanceAttributesConstRef<FVector3f> Normals =
			static_cast<const FMeshDescription&>(Mesh).VertexInstanceAttributes().GetAttributesRef<FVector3f>(
				MeshAttribute::VertexInstance::Normal);
		// Normals belong to vertex instances, not vertices, so corners welded to one vertex can
		// still carry different normals. Each must have unit length.
		for (const FVertexInstanceID Instance : Mesh.VertexInstances().GetElementIDs())
			EXPECT_NEAR(Normals[Instance].Size(), 1.0f, 1e-4f);
	}

	// The crate stands on the ground: 100 cm cube from z 0 to 100, its top face normal +Z.
	FMeshDescription Crate;
	TArray<FName> Slots;
	FString Error;
	ASSERT_TRUE(FStaticMeshSourceReader::ReadFile(Sample("Crate.obj"), Crate, Slots, Error));
	FStaticMeshAttributes Attributes(Crate);
	// Starts far below any real height, so the first vertex always replaces it.
	float MaxZ = -1e30f;
	for (const FVertexID Vertex : Crate.Vertices().GetElementIDs())
		MaxZ = FMath::Max(MaxZ, Attributes.GetVertexPositions()[Vertex].Z);
	EXPECT_EQ(MaxZ, 100.0f);
}

// Reads a triangle whose corners lie on different file axes, so that unit scale, up axis and
// winding each show in the result.
TEST(FStaticMeshSourceReader, GltfMetresWithYUpBecomeCentimetresWithZUp)
{
	// The buffer layout is 3 positions of 3 floats, 36 bytes, followed by 3 two-byte indices, 6
	// bytes. The offsets and lengths in bufferViews have to follow if the triangle is changed. The
	// output stream is a temporary, so the file is flushed and closed at the end of its statement,
	// before ReadFile opens it.
	const std::filesystem::path Dir = TempDir("Gltf");
	// One triangle (0,0,0) (1,0,0) (0,1,0) in metres, Y up, material "Glass".
	std::ofstream(Dir / "tri.gltf")
		<< R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)"
		   R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1,"material":0}]}],"materials":[{"name":"Glass"}],)"
		   R"("buffers":[{"byteLength":44,"uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA="}],)"
		   R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6}],)"
		   R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},)"
		   R"({"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"}]})";
	FMeshDescription Mesh;
	TArray<FName> Slots;
	FString Error;
	ASSERT_TRUE(FStaticMeshSourceReader::ReadFile(FString((Dir / "tri.gltf").string().c_str()), Mesh, Slots, Error)) << *Error;
	ASSERT_EQ(Mesh.GetNumTriangles(), 1);
	EXPECT_EQ(Slots, TArray<FName>({FName("Glass")}));
	FStaticMeshAttributes Attributes(Mesh);
	// Corner order matters below, so the corners are taken from the triangle and not from the
	// vertex list. The file's (0,1,0) becomes (0,0,100), its Y turned to Z and scaled by 100, and
	// (1,0,0) becomes (100,0,0). With the winding changed, the file's third corner is therefore
	// expected second.
	const TArray<FVertexID> Corners = Mesh.GetTriangleVertices(Mesh.Triangles().GetElementIDs()[0]);
	// The file's counter-clockwise triangle is stored in the engine's winding: its last two corners change places.
	EXPECT_TRUE(Attributes.GetVertexPositions()[Corners[0]].Equals(FVector3f(0, 0, 0), 1e-4f));
	EXPECT_TRUE(Attributes.GetVertexPositions()[Corners[1]].Equals(FVector3f(0, 0, 100), 1e-4f));
	EXPECT_TRUE(Attributes.GetVertexPositions()[Corners[2]].Equals(FVector3f(100, 0, 0), 1e-4f));
	std::filesystem::remove_all(Dir);
}

// Follows one sample through the whole import: asset and package names, material slot, body setup,
// render buffers and bounds, then a save and a load.
TEST(FStaticMeshSourceReader, ImportedMeshBuildsMatchingRenderDataAndSavesBack)
{
	const std::filesystem::path Dir = TempDir("Import");
	FString Error;
	// The package path has no object name, and the asset is expected to take the last part of the
	// path, Stair, as its own.
	UStaticMesh* Mesh = FStaticMeshSourceReader::ImportStaticMesh(Sample("Stair.obj"), TEXT("/Game/Props/Stair"), Error);
	ASSERT_NE(Mesh, nullptr) << *Error;
	EXPECT_EQ(Mesh->GetName(), TEXT("Stair"));
	EXPECT_EQ(Mesh->GetPackage()->GetName(), TEXT("/Game/Props/Stair"));
	ASSERT_EQ(Mesh->GetStaticMaterials().Num(), 1);
	EXPECT_EQ(Mesh->GetStaticMaterials()[0].ImportedMaterialSlotName, FName("Concrete"));
	ASSERT_NE(Mesh->GetBodySetup(), nullptr);
	const FMeshDescription& Description = *Mesh->GetMeshDescription(0);
	const FStaticMeshLODResources& LOD = Mesh->GetRenderData()->LODResources[0];
	ASSERT_EQ(LOD.IndexBuffer.GetNumIndices(), Description.GetNumTriangles() * 3);
	FStaticMeshAttributes Attributes(const_cast<FMeshDescription&>(Description));
	// Counts through the index buffer in step with the loops below. This relies on the render data
	// keeping the description's triangle and corner order, three indices to a triangle. Positions
	// are compared rather than vertex numbers, because a render vertex need not have the same
	// number as the description vertex it came from.
	int32 Corner = 0;
	for (const FTriangleID Triangle : Description.Triangles().GetElementIDs())
		for (const FVertexID Vertex : Description.GetTriangleVertices(Triangle))
			EXPECT_EQ(LOD.VertexBuffers.PositionVertexBuffer.VertexPosition(LOD.IndexBuffer.GetArrayView()[Corner++]),
					  Attributes.GetVertexPositions()[Vertex]);
	EXPECT_EQ(Mesh->GetBoundingBox().Max, FVector(150, 60, 90));

	// A copy, not a reference, so the comparison after loading does not depend on what happens to
	// the live mesh in between.
	const FMeshDescription Expected = Description;
	ASSERT_TRUE(UPackage::SavePackage(Mesh->GetPackage(), Mesh,
									  *FPackageName::LongPackageNameToFilename(TEXT("/Game/Props/Stair")), FSavePackageArgs()));
	// Moves the live mesh out from under its path. LoadObject returns an object already in memory
	// if it finds one at the path, and the comparison below would then prove nothing about the
	// saved file.
	Mesh->Rename(TEXT("OldStair"), GetTransientPackage());
	Mesh->GetPackage()->Rename(TEXT("/Game/Props/OldStairPackage"));
	UStaticMesh* Loaded = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Props/Stair.Stair"));
	ASSERT_NE(Loaded, nullptr);
	ASSERT_NE(Loaded->GetMeshDescription(0), nullptr);
	EXPECT_TRUE(*Loaded->GetMeshDescription(0) == Expected);
	std::filesystem::remove_all(Dir);
}

// Each row has one thing wrong, either in the source or in the package name, and must fail with a
// message about that one thing, leaving no package in memory.
TEST(FStaticMeshSourceReader, BadInputGivesAClearErrorAndNoPackage)
{
	const std::filesystem::path Dir = TempDir("Bad");
	std::ofstream(Dir / "notes.obj") << "this is not a mesh\n";
	std::ofstream(Dir / "empty.obj") << "";
	// In nan.obj the face is sound and one coordinate is not a number. In badindex.obj the first
	// face is good and the second asks for vertex 9 of 3, so one valid face must not be enough for
	// the import to go through.
	std::ofstream(Dir / "nan.obj") << "v 0 0 0\nv nan 0 0\nv 0 1 0\nf 1 2 3\n";
	std::ofstream(Dir / "badindex.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2 9\n";
	// Two triangles over three positions, the second with the index 7: the glTF reader drops that face.
	std::ofstream(Dir / "badindex.gltf")
		<< R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"scene":0,"nodes":[{"mesh":0}],)"
		   R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],)"
		   R"("buffers":[{"byteLength":48,"uri":"data:application/octet-stream;base64,)"
		   R"(AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAABAAcA"}],)"
		   R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":12}],)"
		   R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},)"
		   R"({"bufferView":1,"componentType":5123,"count":6,"type":"SCALAR"}]})";
	struct FCase
	{
		// Held by value because the rows are built from temporary path strings. A plain pointer
		// would dangle once the table is initialised.
		std::string File;
		const char* PackageName;
		const char* Expected;
	};
	// The first six rows pair a bad source with a good package name. The other nine use the good
	// crate, so that only the name can be the cause. The last row differs from a mounted root in
	// letter case alone and must still be refused.
	const FCase Cases[] = {
		{(Dir / "missing.obj").string(), "/Game/Bad/Missing", "does not exist"},
		{(Dir / "notes.obj").string(), "/Game/Bad/Notes", "Source file"},
		{(Dir / "empty.obj").string(), "/Game/Bad/Empty", "Source file"},
		{(Dir / "nan.obj").string(), "/Game/Bad/Nan", "non-finite"},
		{(Dir / "badindex.obj").string(), "/Game/Bad/BadIndexObj", "index out of range"},
		{(Dir / "badindex.gltf").string(), "/Game/Bad/BadIndexGltf", "is damaged: "},
		{Sample("Crate.obj").operator*(), "/Game/Bad/With Space", "contains one of the invalid characters for long package name"},
		{Sample("Crate.obj").operator*(), "/Game/Bad/Semi;colon", "contains one of the invalid characters"},
		{Sample("Crate.obj").operator*(), "/Game/Bad/Quote\"d", "contains one of the invalid characters"},
		{Sample("Crate.obj").operator*(), "/Game/Bad/Star*", "contains one of the invalid characters"},
		{Sample("Crate.obj").operator*(), "/Game/Bad/What?", "contains one of the invalid characters"},
		{Sample("Crate.obj").operator*(), "/Game/Bad/<Angle>", "contains one of the invalid characters"},
		{Sample("Crate.obj").operator*(), "/Game/Bad/Tilde~", "contains one of the invalid characters"},
		{Sample("Crate.obj").operator*(), "/Nowhere/Crate", "is not under a mounted content root"},
		{Sample("Crate.obj").operator*(), "/game/Lower", "does not start with a valid root: the root is '/Game/'"},
	};
	for (const FCase& Case : Cases)
	{
		FString Error;
		EXPECT_EQ(FStaticMeshSourceReader::ImportStaticMesh(FString(Case.File.c_str()), FString(Case.PackageName), Error),
				  nullptr);
		// Expected is a fragment, since the full message may also hold a path that differs from
		// run to run.
		EXPECT_NE(std::string(*Error).find(Case.Expected), std::string::npos) << *Error;
		EXPECT_EQ(FindObject<UPackage>(nullptr, FString(Case.PackageName).operator*()), nullptr) << Case.PackageName;

		// A double quote in the name would end the quoted -Dest value early, so the commandlet
		// would be given a different name from the one under test. This row is checked through
		// ImportStaticMesh alone.
		if (std::string(Case.PackageName).find('"') != std::string::npos)
			continue;
		UImportMeshCommandlet* Commandlet = NewObject<UImportMeshCommandlet>();
		// Both values are quoted because one of the names contains a space, and the folder paths
		// may too.
		const FString Params = FString::Printf(TEXT("-Source=\"%s\" -Dest=\"%s\""), Case.File.c_str(), Case.PackageName);
		EXPECT_EQ(Commandlet->Main(Params), 1) << Case.PackageName;
		// Uses the same name-to-file mapping as the save in the import test, so it looks where a
		// package would have been written.
		EXPECT_FALSE(std::filesystem::exists(std::string(*FPackageName::LongPackageNameToFilename(FString(Case.PackageName)))));
	}
	std::filesystem::remove_all(Dir);
}

TEST(FStaticMeshSourceReader, FbxFileReadsTheSameTrianglesAsItsSource)
{
	// The FBX (ASCII) is written from a sample OBJ by assimp's own exporter, so the two must hold the same geometry.
	const std::filesystem::path Dir = TempDir("Fbx");
	const std::string Fbx = (Dir / "Crate.fbx").string();
	// The importer owns the scene it returns and frees it when destroyed, so it has to stay alive
	// until Export is done.
	Assimp::Importer Importer;
	// Flags of 0 ask for no post-processing, so the exporter gets the scene as parsed from the
	// OBJ.
	const aiScene* Scene = Importer.ReadFile(*Sample("Crate.obj"), 0);
	ASSERT_NE(Scene, nullptr);
	Assimp::Exporter Exporter;
	// "fbxa" is assimp's format id for ASCII FBX.
	ASSERT_EQ(Exporter.Export(Scene, "fbxa", Fbx), AI_SUCCESS) << Exporter.GetErrorString();

	FMeshDescription FromObj;
	FMeshDescription FromFbx;
	TArray<FName> ObjSlots;
	TArray<FName> FbxSlots;
	FString Error;
	ASSERT_TRUE(FStaticMeshSourceReader::ReadFile(Sample("Crate.obj"), FromObj, ObjSlots, Error)) << *Error;
	ASSERT_TRUE(FStaticMeshSourceReader::ReadFile(FString(Fbx.c_str()), FromFbx, FbxSlots, Error)) << *Error;
	EXPECT_EQ(FromFbx.GetNumTriangles(), FromObj.GetNumTriangles());
	EXPECT_EQ(FbxSlots.Num(), ObjSlots.Num());

	// Same size along each axis, whatever axis convention the file declares.
	auto SortedExtent = [](const FMeshDescription& Mesh)
	{
		FStaticMeshAttributes Attributes(const_cast<FMeshDescription&>(Mesh));
		// ForceInit starts the box as empty, so the first point sets both corners. A box that
		// began at the origin would take the origin in as well.
		FBox3f Box(ForceInit);
		for (const FVertexID Vertex : Mesh.Vertices().GetElementIDs())
		{
			Box += Attributes.GetVertexPositions()[Vertex];
		}
		const FVector3f Size = Box.GetSize();
		std::array<float, 3> Sorted = {Size.X, Size.Y, Size.Z};
		std::sort(Sorted.begin(), Sorted.end());
		return Sorted;
	};
	const std::array<float, 3> ObjSize = SortedExtent(FromObj);
	const std::array<float, 3> FbxSize = SortedExtent(FromFbx);
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		// The tolerance is 1 percent of the side, so 1 cm on a side of 100 cm.
		EXPECT_NEAR(FbxSize[Axis], ObjSize[Axis], 1e-2f * ObjSize[Axis]) << Axis;
	}
	std::filesystem::remove_all(Dir);
}

// A repeat has the same corners in the same cyclic order, so 2 3 1 repeats 1 2 3, while 1 3 2
// faces the other way and stays.
TEST(FStaticMeshSourceReader, FacesThatRepeatAnEarlierFaceAreLeftOutWithAWarning)
{
	const std::filesystem::path Dir = TempDir("Repeats");
	// One triangle four times (once with its corners turned), its reverse once, a second triangle, and a quad over
	// other vertices twice (once turned) with its reverse once.
	std::ofstream(Dir / "repeats.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
										  "f 1 2 3\nf 1 2 3\nf 2 3 1\nf 1 2 3\nf 1 3 2\nf 2 4 3\n"
										  "f 5 6 7 8\nf 7 8 5 6\nf 8 7 6 5\n";
	FMeshDescription Mesh;
	TArray<FName> Slots;
	FString Error;
	// Has to exist before ReadFile runs, or the warning would be missed.
	FOutputDeviceCapture Log;
	ASSERT_TRUE(FStaticMeshSourceReader::ReadFile(FString((Dir / "repeats.obj").string().c_str()), Mesh, Slots, Error)) << *Error;
	// Nine faces less four repeats leaves five: the triangles 1 2 3, 1 3 2 and 2 4 3, and the
	// quads 5 6 7 8 and 8 7 6 5. That is 3 + 2 * 2 = 7 triangles.
	EXPECT_EQ(Mesh.GetNumTriangles(), 7);
	EXPECT_EQ(Mesh.GetNumVertices(), 8);
	EXPECT_TRUE(Log.Contains(TEXT("4 faces repeat an earlier face corner for corner and were left out.")))
		<< *FString::Join(Log.GetFormattedLines(), TEXT("\n"));
	std::filesystem::remove_all(Dir);
}

// Repeats are whole faces: a triangle over three corners of an earlier quad (one of the quad's own triangles) and a
// quad that shares a side and a triangle's corners with earlier faces are faces of their own.
TEST(FStaticMeshSourceReader, FacesThatOnlyShareCornersWithEarlierFacesAreKept)
{
	const std::filesystem::path Dir = TempDir("PartRepeats");
	// Only the last face is a repeat, of the earlier 2 5 3. Faces have to be compared before quads
	// are split, or 1 2 3 could match half of the first quad and be dropped.
	std::ofstream(Dir / "parts.obj") << "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 0 0\n"
										"f 1 2 3 4\nf 1 2 3\nf 3 4 1\nf 2 5 3\nf 2 5 3 1\nf 2 5 3\n";
	FMeshDescription Mesh;
	TArray<FName> Slots;
	FString Error;
	FOutputDeviceCapture Log;
	ASSERT_TRUE(FStaticMeshSourceReader::ReadFile(FString((Dir / "parts.obj").string().c_str()), Mesh, Slots, Error)) << *Error;
	// Two quads and three triangles remain, which is 5 polygons and 2 * 2 + 3 = 7 triangles.
	EXPECT_EQ(Mesh.GetNumPolygons(), 5);
	EXPECT_EQ(Mesh.GetNumTriangles(), 7);
	EXPECT_TRUE(Log.Contains(TEXT("1 faces repeat an earlier face corner for corner and were left out.")))
		<< *FString::Join(Log.GetFormattedLines(), TEXT("\n"));
	std::filesystem::remove_all(Dir);
}

// Refusals name the real cause, in the importer's words: not "does not exist" for what exists, not assimp's internal
// validation text, not a bad vertex index for a byte that ends the text.
TEST(FStaticMeshSourceReader, RefusalsNameTheRealCause)
{
	const std::filesystem::path Dir = TempDir("Causes");
	std::filesystem::create_directory(Dir / "Folder.obj");
	// A link may be made before its target exists, which is what lets the two point at each other.
	std::filesystem::create_symlink(Dir / "LoopB.obj", Dir / "LoopA.obj");
	std::filesystem::create_symlink(Dir / "LoopA.obj", Dir / "LoopB.obj");
	// Opening a FIFO for reading normally blocks until something opens it for writing. The reader
	// has to look at the file type before opening, or this case would hang instead of failing.
	ASSERT_EQ(mkfifo((Dir / "Fifo.obj").c_str(), 0644), 0);
	const std::string Triangle = "v 0 0 0\nv 100 0 0\nv 0 100 0\nf 1 2 3\n";
	// Starts with the little-endian byte order mark. Each ASCII character then becomes its own
	// byte followed by a zero byte. The braces matter: they build a string of two characters,
	// where parentheses would mean a count and a fill character.
	std::string Utf16 = "\xFF\xFE";
	for (const char C : Triangle)
		Utf16 += std::string{C, '\0'};
	std::ofstream(Dir / "Utf16.obj", std::ios::binary) << Utf16;
	// The triangle text is 8 + 10 + 10 + 8 = 36 bytes. Cutting it to 35 drops the last newline and
	// puts the NUL at offset 35, counted from 0, which is the number the message must give. A
	// change to the text moves it.
	std::ofstream(Dir / "Nul.obj", std::ios::binary) << Triangle.substr(0, 35) + std::string(1, '\0') + "\n";
	std::ofstream(Dir / "Garbage.obj", std::ios::binary) << "\x01\x9c\xfe\x42\x17\x88\xaa\x0f\x33 qz\n\x7f\x80\n";
	// A complete face comes first, so the refusal has to come from the one-corner face and not
	// from a lack of geometry.
	std::ofstream(Dir / "Malformed.obj") << "v 0 0 0\nv 100 0 0\nv 0 100 0\nf 1 2 3\nf 2\n";
	struct FCase
	{
		const char* File;
		const TCHAR* Expected;
	};
	const FCase Cases[] = {
		{"Folder.obj", TEXT("is a folder, not a file.")},
		{"LoopA.obj", TEXT("is a symbolic link that leads back to itself.")},
		{"Fifo.obj", TEXT("is a FIFO, not a file.")},
		{"Utf16.obj", TEXT("is UTF-16 text; an OBJ file is read as UTF-8 or ASCII.")},
		{"Nul.obj", TEXT("has a NUL byte at byte 35; an OBJ file is text.")},
		{"Garbage.obj", TEXT("could not be read as a mesh: it holds no mesh: no face with three or more corners was found")},
		{"Malformed.obj", TEXT("could not be read as a mesh: a face has fewer than three corners")},
	};
	// Wordings that would hide the cause or come from inside assimp. None may appear, even beside
	// the right text.
	const TCHAR* const Unclear[] = {TEXT("does not exist"), TEXT("Validation failed"), TEXT("vertex index out of range"),
									TEXT("aiFace"), TEXT("aiMesh")};
	for (const FCase& Case : Cases)
	{
		const FString File((Dir / Case.File).c_str());
		FString Error;
		// The same package name serves all rows, since a refused import must not create it.
		EXPECT_EQ(FStaticMeshSourceReader::ImportStaticMesh(File, TEXT("/Game/Causes/Mesh"), Error), nullptr) << Case.File;
		EXPECT_TRUE(Error.Contains(Case.Expected)) << Case.File << ": " << *Error;
		for (const TCHAR* Text : Unclear)
		{
			EXPECT_FALSE(Error.Contains(Text)) << Case.File << ": " << *Error;
		}
		// Created after the direct import, so what it captures comes from the commandlet's run.
		FOutputDeviceCapture Log;
		UImportMeshCommandlet* Commandlet = NewObject<UImportMeshCommandlet>();
		EXPECT_EQ(Commandlet->Main(FString::Printf(TEXT("-Source=\"%s\" -Dest=/Game/Causes/Mesh"), *File)), 1) << Case.File;
		EXPECT_TRUE(Log.Contains(Case.Expected)) << Case.File << ": " << *FString::Join(Log.GetFormattedLines(), TEXT("\n"));
	}
	std::filesystem::remove_all(Dir);
}
