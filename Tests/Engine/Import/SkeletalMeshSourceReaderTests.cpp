/*
 * Feeds small hand-made model files to the skeletal source reader and the import commandlet, and
 * checks the meshes, skeletons and error texts that come back. Most cases start from one skinned
 * strip: MakeSkinnedStripBuffer lays out its binary data, MakeSkinnedStripJson describes it, and
 * the two are joined as text with a base64 URI or as a binary file. Builder arguments or a text
 * replacement put a fault into an otherwise good file. SkinnedTempDir has to run first, since it
 * creates the directory and maps /Game/ to it. The buffer's order and the JSON's offsets must
 * change together.
 */
#include "AnimationRuntime.h"
#include "Animation/Skeleton.h"
#include "Commandlets/ImportMeshCommandlet.h"
#include "Engine/SkeletalMesh.h"
#include "Import/SkeletalMeshSourceReader.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Rendering/SkeletalMeshLODImporterData.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Gives a test its own empty directory, named after the test and the process, and points /Game/ at
// it. The caller removes the directory at its end; leftovers of an earlier run with the same name
// are cleared here.
std::filesystem::path SkinnedTempDir(const char* Name)
{
	const std::filesystem::path Dir =
		std::filesystem::temp_directory_path() / (std::string("TWSkinnedImport_") + Name + "_" + std::to_string(getpid()));
	std::filesystem::remove_all(Dir);
	// The directory must exist before WriteSourceFile, because an ofstream does not create missing
	// folders.
	std::filesystem::create_directories(Dir);
	FPackageName::RegisterMountPoint(TEXT("/Game/"), FString(Dir.string().c_str()) + TEXT("/Content/"));
	return Dir;
}

// Turns three bytes into four characters of 6 bits. A short last group counts its absent bytes as
// zero and is filled up with '='. The single byte 0x4D gives the chunk 0x4D0000, whose parts 19,
// 16, 0 and 0 become TQ==. The strip's 432 bytes divide by three and need no filling.
std::string Base64(const std::vector<uint8>& Bytes)
{
	static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	std::string Out;
	for (size_t At = 0; At < Bytes.size(); At += 3)
	{
		const uint32 Chunk = (uint32(Bytes[At]) << 16) | (At + 1 < Bytes.size() ? uint32(Bytes[At + 1]) << 8 : 0) |
							 (At + 2 < Bytes.size() ? uint32(Bytes[At + 2]) : 0);
		Out += Alphabet[(Chunk >> 18) & 63];
		Out += Alphabet[(Chunk >> 12) & 63];
		Out += At + 1 < Bytes.size() ? Alphabet[(Chunk >> 6) & 63] : '=';
		Out += At + 2 < Bytes.size() ? Alphabet[Chunk & 63] : '=';
	}
	return Out;
}

// Adds the bytes of the values in the machine's own order, which matches glTF on a little-endian
// host. Callers spell out T because it fixes the stored width: plain literals such as 0 and 1
// would otherwise be taken as int.
template <typename T> void Append(std::vector<uint8>& Bytes, std::initializer_list<T> Values)
{
	for (const T Value : Values)
	{
		const size_t At = Bytes.size();
		Bytes.resize(At + sizeof(T));
		// Copies bytes instead of writing through a cast pointer, since At need not be aligned for
		// T.
		std::memcpy(Bytes.data() + At, &Value, sizeof(T));
	}
}

// The binary buffer of the skinned strip (below): positions, joints, weights, indices and inverse bind matrices.
std::vector<uint8> MakeSkinnedStripBuffer(uint16 SpineJointOfRow1, uint16 LastCorner, float SpineWeightOfRow1)
{
	// The order and sizes must match the buffer views in the JSON: positions 6 * 12 = 72 bytes,
	// joints 6 * 8 = 48, weights 6 * 16 = 96, indices 12 * 2 = 24 and matrices 3 * 64 = 192, which
	// makes 432. The views therefore start at 0, 72, 120, 216 and 240.
	std::vector<uint8> Buffer;
	// Writes two vertices per row, so row 1 is vertices 2 and 3. The error texts that speak of
	// vertex 2 depend on this.
	for (int32 Row = 0; Row < 3; ++Row)
		Append<float>(Buffer, {-0.1f, float(Row), 0.0f, 0.1f, float(Row), 0.0f});
	// Four joint slots per vertex. These number the skin's joint list, not the nodes: 0 is root, 1
	// spine and 2 head.
	for (int32 Row = 0; Row < 3; ++Row)
		for (int32 Column = 0; Column < 2; ++Column)
			Append<uint16>(Buffer, {uint16(Row == 2 ? 2 : 0), uint16(Row == 1 ? SpineJointOfRow1 : 0), 0, 0});
	for (int32 Row = 0; Row < 3; ++Row)
		for (int32 Column = 0; Column < 2; ++Column)
			Append<float>(Buffer, {Row == 1 ? 0.3f : 1.0f, Row == 1 ? SpineWeightOfRow1 : 0.0f, 0.0f, 0.0f});
	// Two triangles between rows 0 and 1 and two between rows 1 and 2. With LastCorner 4 the last
	// one is 2, 5, 4; a 9 would point past the six vertices.
	Append<uint16>(Buffer, {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, LastCorner});
	// Sixteen values column by column, with the translation in the last four. A joint at height
	// Joint needs the inverse move, so head, joint 2, gets -2 in Y.
	for (int32 Joint = 0; Joint < 3; ++Joint)
		Append<float>(Buffer, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -float(Joint), 0, 1});
	EXPECT_EQ(Buffer.size(), 432u);
	return Buffer;
}

// The strip's JSON with BufferMembers after the buffer's byte length (its uri, or nothing in a binary file).
std::string MakeSkinnedStripJson(const std::string& BufferMembers)
{
	// Nodes are numbered in list order from Armature as 0, so the skin's joints 1, 2 and 3 are
	// root, spine and head. The damaged-weights test searches this text for exact fragments, so a
	// change in spacing or member order here must be repeated there.
	return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
"nodes": [
 {"name": "Armature", "children": [1, 4]},
 {"name": "root", "children": [2]},
 {"name": "spine", "translation": [0, 1, 0], "children": [3]},
 {"name": "head", "translation": [0, 1, 0]},
 {"name": "Body", "mesh": 0, "skin": 0}],
"skins": [{"joints": [1, 2, 3], "inverseBindMatrices": 4}],
"materials": [{"name": "Cloth"}],
"meshes": [{"primitives": [{"attributes": {"POSITION": 0, "JOINTS_0": 1, "WEIGHTS_0": 2}, "indices": 3, "material": 0}]}],
"buffers": [{"byteLength": 432)" +
		   BufferMembers + R"(}],
"bufferViews": [
 {"buffer": 0, "byteOffset": 0, "byteLength": 72},
 {"buffer": 0, "byteOffset": 72, "byteLength": 48},
 {"buffer": 0, "byteOffset": 120, "byteLength": 96},
 {"buffer": 0, "byteOffset": 216, "byteLength": 24},
 {"buffer": 0, "byteOffset": 240, "byteLength": 192}],
"accessors": [
 {"bufferView": 0, "componentType": 5126, "count": 6, "type": "VEC3", "min": [-0.1, 0, 0], "max": [0.1, 2, 0]},
 {"bufferView": 1, "componentType": 5123, "count": 6, "type": "VEC4"},
 {"bufferView": 2, "componentType": 5126, "count": 6, "type": "VEC4"},
 {"bufferView": 3, "componentType": 5123, "count": 12, "type": "SCALAR"},
 {"bufferView": 4, "componentType": 5126, "count": 3, "type": "MAT4"}]})";
}

// A skinned strip in glTF (metres, Y up): an "Armature" node holding the joints root -> spine -> head, one metre
// apart along Y, and the mesh node "Body". Six vertices in three rows of two (y = 0, 1, 2; x = -0.1, 0.1), four
// triangles in material "Cloth". Row 0 is weighted to root, row 1 to root and spine with 0.3 each (the weights do
// not sum to one), row 2 to head. SpineJointOfRow1 and SpineWeightOfRow1 replace row 1's second joint index and
// weight, LastCorner the last index of the triangle list.
std::string MakeSkinnedStrip(uint16 SpineJointOfRow1 = 1, uint16 LastCorner = 4, float SpineWeightOfRow1 = 0.3f)
{
	// The added members begin with a comma and end with the closing quote, so they fit right
	// behind the byte length.
	return MakeSkinnedStripJson(R"(, "uri": "data:application/octet-stream;base64,)" +
								Base64(MakeSkinnedStripBuffer(SpineJointOfRow1, LastCorner, SpineWeightOfRow1)) + "\"");
}

// The same strip as a binary glTF: the JSON chunk and the buffer as the binary chunk.
std::string MakeSkinnedStripGlb(float SpineWeightOfRow1)
{
	// No uri is given, because buffer 0 of a binary file is its binary chunk.
	std::string Json = MakeSkinnedStripJson("");
	// Chunks must be a multiple of four bytes long, and JSON is padded with spaces: 1001
	// characters would become 1004. The 432-byte buffer fits already.
	Json.resize((Json.size() + 3) / 4 * 4, ' ');
	const std::vector<uint8> Buffer = MakeSkinnedStripBuffer(1, 4, SpineWeightOfRow1);
	std::vector<uint8> File;
	// The file header takes 12 bytes and a chunk header 8, so the total length counts one file
	// header, two chunk headers and both contents. The last two values already open the JSON chunk
	// with its length and type.
	Append<uint32>(File, {0x46546C67u, 2u, uint32(12 + 8 + Json.size() + 8 + Buffer.size()), uint32(Json.size()), 0x4E4F534Au});
	File.insert(File.end(), Json.begin(), Json.end());
	Append<uint32>(File, {uint32(Buffer.size()), 0x004E4942u});
	File.insert(File.end(), Buffer.begin(), Buffer.end());
	return std::string(File.begin(), File.end());
}

// Binary mode keeps line ends and zero bytes as they are, which the binary glTF needs. The stream
// is a temporary, so the file is closed before the path is returned.
FString WriteSourceFile(const std::filesystem::path& Path, const std::string& Text)
{
	std::ofstream(Path, std::ios::binary) << Text;
	return FString(Path.string().c_str());
}

// LOD vertex -> (bone, weight) of its influences, in slot order.
TArray<TPair<FName, uint16>> InfluencesOf(const USkeletalMesh& Mesh, int32 Vertex)
{
	const FSkelMeshSection& Section = Mesh.GetImportedModel()->LODModels[0].Sections[0];
	TArray<TPair<FName, uint16>> Result;
	const FSoftSkinVertex& Soft = Section.SoftVertices[Vertex];
	// Stops at the first zero weight, which relies on used slots being filled from the front.
	for (int32 Slot = 0; Slot < MAX_TOTAL_INFLUENCES && Soft.InfluenceWeights[Slot]; ++Slot)
		Result.Add({Mesh.GetRefSkeleton().GetBoneName(Section.BoneMap[Soft.InfluenceBones[Slot]]), Soft.InfluenceWeights[Slot]});
	return Result;
}
} // namespace

// Imports the undamaged strip and checks the axis change from Y up in metres to Z up in
// centimetres, the bones, the weights and the skeleton asset created beside the mesh.
TEST(FSkeletalMeshSourceReader, ImportsSkinnedGltfWithItsBonesSectionAndNormalisedWeights)
{
	const std::filesystem::path Dir = SkinnedTempDir("Gltf");
	const FString File = WriteSourceFile(Dir / "Strip.gltf", MakeSkinnedStrip());
	ASSERT_TRUE(FSkeletalMeshSourceReader::HasSkinnedMesh(File));
	FString Error;
	USkeletalMesh* Mesh = FSkeletalMeshSourceReader::ImportSkeletalMesh(File, TEXT("/Game/Skinned/Strip"), Error);
	ASSERT_NE(Mesh, nullptr) << *Error;
	EXPECT_EQ(Mesh->GetPathName(), TEXT("/Game/Skinned/Strip.Strip"));

	// The skeleton starts at the joints' common ancestor, so the Armature node is not a bone.
	const FReferenceSkeleton& Skeleton = Mesh->GetRefSkeleton();
	ASSERT_EQ(Skeleton.GetNum(), 3);
	EXPECT_EQ(Skeleton.GetBoneName(0), FName("root"));
	EXPECT_EQ(Skeleton.GetBoneName(1), FName("spine"));
	EXPECT_EQ(Skeleton.GetBoneName(2), FName("head"));
	EXPECT_EQ(Skeleton.GetParentIndex(2), 1);
	// One metre up Y is 100 cm up Z.
	EXPECT_TRUE(Skeleton.GetRefBonePose()[1].GetTranslation().Equals(FVector(0, 0, 100), 1e-4));
	TArray<FTransform> ComponentPose;
	FAnimationRuntime::FillUpComponentSpaceTransforms(Mesh->GetRefSkeleton(), Mesh->GetRefSkeleton().GetRefBonePose(),
													  ComponentPose);
	EXPECT_TRUE(ComponentPose[2].GetTranslation().Equals(FVector(0, 0, 200), 1e-4));
	// The axis change must not remain as a rotation in the bones; the head stays unrotated in
	// component space.
	EXPECT_TRUE(ComponentPose[2].GetRotation().Equals(FQuat::Identity, 1e-6));

	const FSkeletalMeshLODModel& LOD = Mesh->GetImportedModel()->LODModels[0];
	ASSERT_EQ(LOD.Sections.Num(), 1);
	EXPECT_EQ(LOD.Sections[0].NumTriangles, 4u);
	// Six vertices for twelve corners: corners that share a source vertex are not split.
	EXPECT_EQ(LOD.NumVertices, 6u);
	ASSERT_EQ(Mesh->GetMaterials().Num(), 1);
	EXPECT_EQ(Mesh->GetMaterials()[0].ImportedMaterialSlotName, FName("Cloth"));
	// Vertex positions in centimetres with Z up; weights normalised.
	bool bFoundTop = false;
	// Finds a vertex's row from its height, so the order of the vertices does not matter: Z 200 /
	// 100 gives row 2.
	for (int32 Vertex = 0; Vertex < 6; ++Vertex)
	{
		const FVector3f P = LOD.Sections[0].SoftVertices[Vertex].Position;
		const int32 Row = FMath::RoundToInt(P.Z / 100.0f);
		EXPECT_NEAR(P.Y, 0.0f, 1e-4f);
		EXPECT_NEAR(FMath::Abs(P.X), 10.0f, 1e-4f);
		// Without this flag a strip that came in without its top row could still pass the checks
		// on the other rows.
		bFoundTop |= Row == 2;
		const TArray<TPair<FName, uint16>> Influences = InfluencesOf(*Mesh, Vertex);
		if (Row == 1)
		{
			ASSERT_EQ(Influences.Num(), 2) << Vertex;
			EXPECT_EQ(Influences[0].Value + Influences[1].Value, 65535);
			// Weights of 0.3 and 0.3 become one half each. Since 65535 is odd they cannot be
			// equal, so 32767 beside 32768 is accepted either way round.
			EXPECT_LE(FMath::Abs(Influences[0].Value - Influences[1].Value), 1);
		}
		else
		{
			ASSERT_EQ(Influences.Num(), 1) << Vertex;
			EXPECT_EQ(Influences[0].Key, FName(Row == 0 ? "root" : "head"));
			EXPECT_EQ(Influences[0].Value, 65535);
		}
	}
	EXPECT_TRUE(bFoundTop);
	ASSERT_NE(Mesh->GetSkeleton(), nullptr);
	// The skeleton gets its own package, named after the mesh's with _Skeleton added.
	EXPECT_EQ(Mesh->GetSkeleton()->GetPathName(), TEXT("/Game/Skinned/Strip_Skeleton.Strip_Skeleton"));
	EXPECT_TRUE(Mesh->GetSkeleton()->GetReferenceSkeleton() == Skeleton);
	std::filesystem::remove_all(Dir);
}

// Runs the whole command line path, then moves the imported objects aside and loads the mesh from
// what the commandlet saved.
TEST(UImportMeshCommandlet, ImportsASkinnedFileAsASkeletalMeshAndSkeletonThatLoadBackEqual)
{
	const std::filesystem::path Dir = SkinnedTempDir("Commandlet");
	const FString File = WriteSourceFile(Dir / "Walker.gltf", MakeSkinnedStrip());
	UImportMeshCommandlet* Commandlet = NewObject<UImportMeshCommandlet>();
	// The quotes keep a source path with spaces in one piece. A result of 0 means success.
	ASSERT_EQ(Commandlet->Main(FString::Printf(TEXT("-Source=\"%s\" -Dest=/Game/Imported/Walker"), *File)), 0);
	USkeletalMesh* Imported = FindObject<USkeletalMesh>(nullptr, TEXT("/Game/Imported/Walker.Walker"));
	ASSERT_NE(Imported, nullptr);
	// Copied by value so that the comparison does not depend on the imported mesh after it is
	// renamed.
	const FReferenceSkeleton ExpectedSkeleton = Imported->GetRefSkeleton();
	const FSkeletalMeshModel ExpectedModel = *Imported->GetImportedModel();
	// Both packages must be fetched before the renames. Afterwards GetPackage would return the
	// transient package, and the saved names would stay occupied.
	UPackage* Package = Imported->GetPackage();
	UPackage* SkeletonPackage = Imported->GetSkeleton()->GetPackage();
	Imported->GetSkeleton()->Rename(TEXT("OldWalkerSkeleton"), GetTransientPackage());
	Imported->Rename(TEXT("OldWalker"), GetTransientPackage());
	Package->Rename(TEXT("/Game/Imported/OldWalkerPackage"));
	SkeletonPackage->Rename(TEXT("/Game/Imported/OldWalkerSkeletonPackage"));

	// With the old names free, this has to read the saved file; the pointer check below confirms
	// it.
	USkeletalMesh* Loaded = LoadObject<USkeletalMesh>(nullptr, TEXT("/Game/Imported/Walker.Walker"));
	ASSERT_NE(Loaded, nullptr);
	ASSERT_NE(Loaded, Imported);
	EXPECT_TRUE(Loaded->GetRefSkeleton() == ExpectedSkeleton);
	EXPECT_TRUE(*Loaded->GetImportedModel() == ExpectedModel);
	ASSERT_NE(Loaded->GetSkeleton(), nullptr);
	EXPECT_EQ(Loaded->GetSkeleton()->GetReferenceSkeleton().GetNum(), 3);
	std::filesystem::remove_all(Dir);
}

// Four unusable sources must be reported as having no skinned mesh and must fail to import. A good
// source with a bad package name must fail as well.
TEST(FSkeletalMeshSourceReader, UnusableFilesFailWithTheirReasonAndCreateNoPackage)
{
	const std::filesystem::path Dir = SkinnedTempDir("Bad");
	struct FCase
	{
		const char* What;
		FString File;
		// Just the beginning is compared, because the rest of the message holds the temporary path
		// and the cause.
		const TCHAR* ErrorStart;
	};
	// The files are written while this array is built. The missing one gets a path but no file,
	// and the OBJ has a triangle but no skin.
	const FCase Cases[] = {
		{"missing file", FString((Dir / "Missing.gltf").string().c_str()), TEXT("Source file '")},
		{"not a mesh", WriteSourceFile(Dir / "Text.gltf", "{ this is not json"), TEXT("Source file '")},
		{"static mesh only", WriteSourceFile(Dir / "Static.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"), TEXT("Source file '")},
		// The glTF reader drops the face whose corner 9 lies past the six vertices and only warns.
		{"face index out of range", WriteSourceFile(Dir / "BadIndex.gltf", MakeSkinnedStrip(1, 9)), TEXT("Source file '")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_FALSE(FSkeletalMeshSourceReader::HasSkinnedMesh(Case.File)) << Case.What;
		FString Error;
		EXPECT_EQ(FSkeletalMeshSourceReader::ImportSkeletalMesh(Case.File, TEXT("/Game/Bad/Result"), Error), nullptr)
			<< Case.What;
		EXPECT_TRUE(Error.StartsWith(Case.ErrorStart)) << Case.What << ": " << *Error;
		// Here the face is the fault, so the message must call the file damaged and not merely
		// report that it found no skin.
		if (std::strcmp(Case.What, "face index out of range") == 0)
		{
			EXPECT_TRUE(Error.Contains(TEXT("is damaged: "))) << *Error;
		}
	}
	// The source is good here, so the error can come from the package name alone.
	FString Error;
	EXPECT_EQ(
		FSkeletalMeshSourceReader::ImportSkeletalMesh(WriteSourceFile(Dir / "Good.gltf", MakeSkinnedStrip()), TEXT("NoSlash"), Error),
		nullptr);
	EXPECT_EQ(Error, TEXT("'NoSlash' is not a valid package name (expected /Game/Path/Name)."));
	// Checked once for the whole loop, as the cases share this package name.
	EXPECT_EQ(FindObject<UPackage>(nullptr, TEXT("/Game/Bad/Result")), nullptr);
	std::filesystem::remove_all(Dir);
}

// Writes an FBX file from the glTF strip through assimp, so no FBX file has to be kept with the
// tests, and reads it back as plain import data.
TEST(FSkeletalMeshSourceReader, ReadsTheSkinOfAnFbxFileWrittenByAssimp)
{
	const std::filesystem::path Dir = SkinnedTempDir("Fbx");
	const std::string Gltf = (Dir / "Strip.gltf").string();
	WriteSourceFile(Gltf, MakeSkinnedStrip());
	Assimp::Importer Importer;
	// Flags of 0 ask for no post-processing, so the exporter gets the scene as it was read.
	const aiScene* Scene = Importer.ReadFile(Gltf, 0);
	ASSERT_NE(Scene, nullptr) << Importer.GetErrorString();
	const std::string Fbx = (Dir / "Strip.fbx").string();
	Assimp::Exporter Exporter;
	// The format id fbxa selects the text form of FBX.
	ASSERT_EQ(Exporter.Export(Scene, "fbxa", Fbx), AI_SUCCESS) << Exporter.GetErrorString();

	// ReadFile stops at the import data, so this test needs neither a package nor a built mesh.
	FSkeletalMeshImportData Data;
	FString Error;
	ASSERT_TRUE(FSkeletalMeshSourceReader::ReadFile(FString(Fbx.c_str()), Data, Error)) << *Error;
	TArray<FString> Names;
	for (const SkeletalMeshImportData::FBone& Bone : Data.RefBonesBinary)
		Names.Add(Bone.Name);
	// At least three, not exactly three: the FBX may bring further nodes as bones above the
	// joints. The head must still come last.
	ASSERT_GE(Names.Num(), 3);
	EXPECT_EQ(Names.Last(), TEXT("head"));
	EXPECT_EQ(Data.Faces.Num(), 4);
	EXPECT_EQ(Data.Materials.Num(), 1);
	// The strip stands up Z as in the glTF; every point keeps its weights: rows 0 and 2 one bone, row 1 two.
	float Top = 0.0f;
	for (const FVector3f& Point : Data.Points)
		Top = FMath::Max(Top, Point.Z);
	// Top divides the heights below, so zero must end the test here.
	ASSERT_GT(Top, 0.0f);
	TArray<int32> InfluencesOfPoint;
	InfluencesOfPoint.Init(0, Data.Points.Num());
	// Zero weights are left out, as they do not bind a point to a bone.
	for (const SkeletalMeshImportData::FRawBoneInfluence& Influence : Data.Influences)
		if (Influence.Weight > 0.0f)
			++InfluencesOfPoint[Influence.VertexIndex];
	for (int32 Point = 0; Point < Data.Points.Num(); ++Point)
	{
		// Measures against the highest point instead of a fixed size, so the file's unit scale
		// does not matter. With Top at 200, a point at Z 100 gives 100 / 200 * 2 = row 1.
		const int32 Row = FMath::RoundToInt(Data.Points[Point].Z / Top * 2.0f);
		EXPECT_EQ(InfluencesOfPoint[Point], Row == 1 ? 2 : 1) << Point;
		EXPECT_NEAR(Data.Points[Point].Y, 0.0f, 1e-4f) << Point;
	}
	std::filesystem::remove_all(Dir);
}

// Writes strips with one fault in the skin data and expects an error that names it and no package.
// The cases with a null reason differ only in ways that must still import.
TEST(FSkeletalMeshSourceReader, DamagedGltfSkinWeightsAreRefusedBeforeAssimpDropsThem)
{
	const std::filesystem::path Dir = SkinnedTempDir("BadWeights");
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	const float Infinity = std::numeric_limits<float>::infinity();
	// Replaces the first match in its own copy of the text. If the fragment is not found, the
	// expectation fails at once and the text comes back unchanged, instead of replace throwing.
	auto Replaced = [](std::string Text, const std::string& From, const std::string& To)
	{
		const size_t At = Text.find(From);
		EXPECT_NE(At, std::string::npos) << From;
		return At == std::string::npos ? Text : Text.replace(At, From.size(), To);
	};
	// Must equal the start of the weights accessor in MakeSkinnedStripJson character for
	// character. The view number keeps it from matching the positions, which use the same
	// component type and count.
	const std::string WeightsAccessor = R"({"bufferView": 2, "componentType": 5126, "count": 6,)";
	struct FCase
	{
		const char* What;
		std::string FileName;
		std::string Text;
		// A fragment is enough, since the message begins with the file's path.
		const TCHAR* Reason; // nullptr: imports
	};
	// A count of 7 needs 7 * 16 = 112 bytes of a 96-byte view. The offset 4294967296 is 2 to the
	// power 32 and would become 0 if cut to 32 bits, so it would seem to fit. 1.0000001f is the
	// next float above one and passes, while 1e+30 does not.
	const FCase Cases[] = {
		{"joint past the skin", "Joint.gltf", MakeSkinnedStrip(7),
		 TEXT("vertex 2 of WEIGHTS_0 of mesh '0' weights joint 7 of a skin with 3 joints.")},
		{"not a number", "NaN.gltf", MakeSkinnedStrip(1, 4, NaN),
		 TEXT("vertex 2 of WEIGHTS_0 of mesh '0' has the skin weight nan; a weight is a number from 0 to 1.")},
		{"infinite", "Inf.gltf", MakeSkinnedStrip(1, 4, Infinity), TEXT("has the skin weight inf;")},
		{"negative", "Negative.gltf", MakeSkinnedStrip(1, 4, -0.25f), TEXT("has the skin weight -0.25;")},
		{"far above one", "Huge.gltf", MakeSkinnedStrip(1, 4, 1e30f), TEXT("has the skin weight 1e+30;")},
		{"not a number in a binary file", "NaN.glb", MakeSkinnedStripGlb(NaN), TEXT("has the skin weight nan;")},
		{"more weights than the view holds", "Count.gltf",
		 Replaced(MakeSkinnedStrip(), WeightsAccessor, R"({"bufferView": 2, "componentType": 5126, "count": 7,)"),
		 TEXT("accessor 2 (WEIGHTS_0 of mesh '0') does not fit its buffer view 2 and buffer 0.")},
		{"an offset past the view", "Offset.gltf",
		 Replaced(MakeSkinnedStrip(), WeightsAccessor,
				  R"({"bufferView": 2, "byteOffset": 4294967296, "componentType": 5126, "count": 6,)"),
		 TEXT("does not fit its buffer view 2")},
		{"a buffer shorter than it says", "Short.gltf",
		 Replaced(MakeSkinnedStrip(), R"("byteLength": 432,)", R"("byteLength": 100000,)"),
		 TEXT("buffer 0 holds 432 bytes of its 100000.")},
		{"weights of a joint type", "Type.gltf",
		 Replaced(MakeSkinnedStrip(), WeightsAccessor, R"({"bufferView": 2, "componentType": 5125, "count": 6,)"),
		 TEXT("is not a VEC4 of a component type a skin may use")},
		{"a skin the node does not have", "Skin.gltf",
		 Replaced(MakeSkinnedStrip(), R"("mesh": 0, "skin": 0)", R"("mesh": 0, "skin": 5)"),
		 TEXT("skin 5 does not exist or lists no joints.")},
		// Assimp dereferences the bind matrices of a skin that has none, and reads past too few.
		{"a skin without bind matrices", "NoBind.gltf", Replaced(MakeSkinnedStrip(), R"(, "inverseBindMatrices": 4)", ""),
		 TEXT("skin 0 has no inverse bind matrices.")},
		{"fewer bind matrices than joints", "FewBind.gltf",
		 Replaced(MakeSkinnedStrip(), R"("count": 3, "type": "MAT4")", R"("count": 2, "type": "MAT4")"),
		 TEXT("the inverse bind matrices of skin 0 hold 2 matrices for 3 joints.")},
		// A byte lost from the JSON chunk of a binary file (the next chunk's first byte moves in): assimp's lenient
		// reader took the text and crashed. Here the text is broken in place, so the chunk lengths still fit:
		{"a JSON chunk that does not parse", "Cut.glb",
		 Replaced(MakeSkinnedStripGlb(0.3f), R"("inverseBindMatrices": 4)", R"("inverseBindMatrices"; 4)"),
		 TEXT("its JSON does not parse.")},
		// A joint past the skin with no weight moves nothing.
		{"zero weight on a joint past the skin", "ZeroJoint.gltf", MakeSkinnedStrip(7, 4, 0.0f), nullptr},
		{"a weight a rounding step above one", "Round.gltf", MakeSkinnedStrip(1, 4, 1.0000001f), nullptr},
		{"binary file", "Good.glb", MakeSkinnedStripGlb(0.3f), nullptr},
	};
	for (const FCase& Case : Cases)
	{
		const FString File = WriteSourceFile(Dir / Case.FileName, Case.Text);
		FString Error;
		// The extension is part of the name because NaN.gltf and NaN.glb share a base name; they
		// become NaN_gltf and NaN_glb. A package left by one case therefore cannot be mistaken for
		// another's.
		const FString Package =
			FString(TEXT("/Game/BadWeights/")) + FPaths::GetBaseFilename(File) + TEXT("_") + FPaths::GetExtension(File);
		USkeletalMesh* Mesh = FSkeletalMeshSourceReader::ImportSkeletalMesh(File, Package, Error);
		// These files must import, so there is no error text to check.
		if (!Case.Reason)
		{
			EXPECT_NE(Mesh, nullptr) << Case.What << ": " << *Error;
			continue;
		}
		EXPECT_EQ(Mesh, nullptr) << Case.What;
		EXPECT_TRUE(Error.StartsWith(FString::Printf(TEXT("Source file '%s' is damaged: "), *File)))
			<< Case.What << ": " << *Error;
		EXPECT_TRUE(Error.Contains(Case.Reason)) << Case.What << ": " << *Error;
		// A refusal must come before the package is created, or an empty package would remain
		// under this name.
		EXPECT_EQ(FindObject<UPackage>(nullptr, *Package), nullptr) << Case.What;
	}
	std::filesystem::remove_all(Dir);
}
