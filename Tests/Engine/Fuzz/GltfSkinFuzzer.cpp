// Reads mutated binary glTF files through the skinned-mesh reader: the skin-weight check walks the file's JSON,
// buffer views and accessors before assimp reads it. The seed is a valid one-triangle skin on two joints. Every
// input must read or fail with its reason: no crash, no sanitizer report, no uncaught exception, no check.
#include "Import/SkeletalMeshSourceReader.h"
#include "Rendering/SkeletalMeshLODImporterData.h"

#include <clocale>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
std::filesystem::path GltfFuzzFile;

void WriteGltfFuzzFile(const std::filesystem::path& Path, const char* Data, size_t Size)
{
	std::ofstream(Path, std::ios::binary | std::ios::trunc).write(Data, std::streamsize(Size));
}

template <typename T> void AppendGltfFuzzValues(std::string& Bytes, std::initializer_list<T> Values)
{
	for (const T Value : Values)
	{
		Bytes.append(reinterpret_cast<const char*>(&Value), sizeof(T));
	}
}

// Three vertices a metre apart, weighted to the joints "root" and "tip", one triangle, identity bind matrices.
std::string MakeGltfFuzzSeed()
{
	std::string Buffer;
	AppendGltfFuzzValues<float>(Buffer, {0, 0, 0, 1, 0, 0, 0, 1, 0});
	AppendGltfFuzzValues<uint8_t>(Buffer, {0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0});
	AppendGltfFuzzValues<float>(Buffer, {0.5f, 0.5f, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
	AppendGltfFuzzValues<uint16_t>(Buffer, {0, 1, 2, 0});
	for (int Joint = 0; Joint < 2; ++Joint)
	{
		AppendGltfFuzzValues<float>(Buffer, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
	}
	std::string Json = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0, 2]}],
"nodes": [{"name": "root", "children": [1]}, {"name": "tip", "translation": [0, 1, 0]}, {"name": "Body", "mesh": 0, "skin": 0}],
"skins": [{"joints": [0, 1], "inverseBindMatrices": 4}],
"meshes": [{"primitives": [{"attributes": {"POSITION": 0, "JOINTS_0": 1, "WEIGHTS_0": 2}, "indices": 3}]}],
"buffers": [{"byteLength": 232}],
"bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 12},
 {"buffer": 0, "byteOffset": 48, "byteLength": 48}, {"buffer": 0, "byteOffset": 96, "byteLength": 6},
 {"buffer": 0, "byteOffset": 104, "byteLength": 128}],
"accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
 {"bufferView": 1, "componentType": 5121, "count": 3, "type": "VEC4"},
 {"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC4"},
 {"bufferView": 3, "componentType": 5123, "count": 3, "type": "SCALAR"},
 {"bufferView": 4, "componentType": 5126, "count": 2, "type": "MAT4"}]})";
	Json.resize((Json.size() + 3) / 4 * 4, ' ');
	std::string File;
	AppendGltfFuzzValues<uint32_t>(
		File, {0x46546C67u, 2u, uint32_t(12 + 8 + Json.size() + 8 + Buffer.size()), uint32_t(Json.size()), 0x4E4F534Au});
	File += Json;
	AppendGltfFuzzValues<uint32_t>(File, {uint32_t(Buffer.size()), 0x004E4942u});
	File += Buffer;
	return File;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv)
{
	std::setlocale(LC_ALL, "C");
	const std::filesystem::path Root = std::filesystem::temp_directory_path() / ("TWGltfSkinFuzz_" + std::to_string(getpid()));
	std::filesystem::create_directories(Root);
	GltfFuzzFile = Root / "Fuzz.glb";
	const std::string Seed = MakeGltfFuzzSeed();
	// An empty corpus folder on the command line gets the valid file as its seed.
	for (int Index = 1; Index < *Argc; ++Index)
	{
		const std::filesystem::path Arg((*Argv)[Index]);
		std::error_code Ec;
		if ((*Argv)[Index][0] != '-' && std::filesystem::is_directory(Arg, Ec) && std::filesystem::is_empty(Arg, Ec))
			WriteGltfFuzzFile(Arg / "ValidSkin.glb", Seed.data(), Seed.size());
	}
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	WriteGltfFuzzFile(GltfFuzzFile, reinterpret_cast<const char*>(Data), Size);
	FSkeletalMeshImportData Imported;
	FString Error;
	(void)FSkeletalMeshSourceReader::ReadFile(FString(GltfFuzzFile.string().c_str()), Imported, Error);
	return 0;
}
