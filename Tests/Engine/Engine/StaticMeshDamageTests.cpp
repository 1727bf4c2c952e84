// Static Mesh packages whose mesh description is damaged fail to load with an error instead of loading empty, and a
// package written by the earlier, value-by-value writer still loads, with the bytes this writer writes.
#include "Engine/StaticMesh.h"
#include "Import/StaticMeshSourceReader.h"
#include "Misc/OutputDeviceCapture.h"
#include "Misc/PackageName.h"
#include "StaticMeshAttributes.h"
#include "StaticMeshResources.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <unistd.h>

namespace
{
// Binary mode keeps the bytes exact. A file that can't be opened gives an empty string, not an
// error.
std::string ReadFile(const std::filesystem::path& Path)
{
	std::ifstream In(Path, std::ios::binary);
	std::ostringstream Ss;
	Ss << In.rdbuf();
	return Ss.str();
}

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// before a load reads it. The directory must already exist, and a failed write is not reported.
void WriteFile(const std::filesystem::path& Path, const std::string& Bytes)
{
	std::ofstream(Path, std::ios::binary | std::ios::trunc) << Bytes;
}

// Text with the package /Game/Rock (and its bulk file) renamed to Name.
std::string AsPackage(std::string Text, const std::string& Name)
{
	// The trailing dot and the quotes limit the match to whole names. With the name NanRock,
	// "/Game/Rock.Rock" becomes "/Game/NanRock.Rock": the object keeps its name, which is why the
	// tests load "/Game/<name>.Rock". The search resumes after the inserted text, so a replacement
	// is never matched again.
	for (const auto& [From, To] : {std::pair<std::string, std::string>{"/Game/Rock.", "/Game/" + Name + "."},
								   std::pair<std::string, std::string>{"\"Rock.ubulk\"", "\"" + Name + ".ubulk\""}})
		for (size_t At = Text.find(From); At != std::string::npos; At = Text.find(From, At + To.size()))
			Text.replace(At, From.size(), To);
	return Text;
}

// Where the first source model's description bytes start in the bulk file.
size_t DescriptionOffset(const std::string& PackageText)
{
	// Takes the file's first object to be the mesh and needs at least one source model stored in
	// the bulk file.
	const nlohmann::json Doc = nlohmann::json::parse(PackageText);
	return Doc["Objects"][0]["Properties"]["SourceModels"][0]["MeshDescriptionBulkData"]["BulkOffset"].get<size_t>();
}
// Rock.obj imported and saved as /Game/Rock under Dir's Content, which becomes the /Game/ root; an earlier /Game/Rock
// in memory is moved away first.
UStaticMesh* ImportAndSaveRock(const std::filesystem::path& Dir)
{
	std::filesystem::remove_all(Dir);
	FPackageName::RegisterMountPoint(TEXT("/Game/"), FString(Dir.string().c_str()) + TEXT("/Content/"));
	if (UPackage* Earlier = FindObject<UPackage>(nullptr, TEXT("/Game/Rock")))
	{
		Earlier->Rename(TEXT("/Temp/EarlierRock"));
	}
	FString Error;
	UStaticMesh* Rock = FStaticMeshSourceReader::ImportStaticMesh(
		FString((std::string(TW_CONTENT_DIR) + "/SampleMeshes/Rock.obj").c_str()), TEXT("/Game/Rock"), Error);
	// A fatal assertion can't be used in a function that returns a value, so failure is reported
	// here and the callers stop on the null result.
	EXPECT_NE(Rock, nullptr) << *Error;
	if (Rock)
	{
		EXPECT_TRUE(UPackage::SavePackage(Rock->GetPackage(), Rock, *FPackageName::LongPackageNameToFilename(TEXT("/Game/Rock")),
										  FSavePackageArgs()));
	}
	return Rock;
}
} // namespace

TEST(UStaticMesh, ADamagedMeshDescriptionFailsTheLoadWithAnError)
{
	// The process id keeps test processes running at the same time out of each other's
	// directories.
	const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("TWEngine_Damage_" + std::to_string(getpid()));
	UStaticMesh* Rock = ImportAndSaveRock(Dir);
	ASSERT_NE(Rock, nullptr);
	// The same mesh with one vertex moved to NaN: saving writes it, loading refuses it.
	FMeshDescription* Description = Rock->GetMeshDescription(0);
	// Rock.uasset is already on disk at this point, so the edit reaches only the NanRock file
	// saved next.
	FStaticMeshAttributes(*Description).GetVertexPositions()[FVertexID(3)] =
		FVector3f(std::numeric_limits<float>::quiet_NaN(), 0, 0);
	ASSERT_TRUE(UPackage::SavePackage(Rock->GetPackage(), Rock, (Dir / "Content" / "NanRock.uasset").string().c_str(),
									  FSavePackageArgs()));
	// Frees the name /Game/Rock, so the load at the end of the test reads the file instead of
	// finding this mesh in memory.
	Rock->GetPackage()->Rename(TEXT("/Temp/SavedRock"));
	const std::string Text = ReadFile(Dir / "Content" / "Rock.uasset");
	const std::string Bulk = ReadFile(Dir / "Content" / "Rock.ubulk");
	const size_t Offset = DescriptionOffset(Text);
	// PutInt32 writes without a bounds check, so the start of the description has to lie inside
	// the bulk data.
	ASSERT_LT(Offset + 8, Bulk.size());
	{
		const std::string NanText = ReadFile(Dir / "Content" / "NanRock.uasset");
		// The package was still called /Game/Rock when it was saved under this filename, so its
		// text is changed to match the path it is loaded by.
		WriteFile(Dir / "Content" / "NanRock.uasset", AsPackage(NanText, "NanRock"));
	}

	struct FCase
	{
		// Serves as both the file name and the package name.
		const char* Name;
		// Null means the damaged package is already on disk and must not be overwritten.
		std::function<void(std::string&)> Damage;
		const TCHAR* Problem;
	};
	// Everything is captured by value because the returned function outlives this call. At counts
	// from the start of the description, not of the file: PutInt32(0, -1) turns the description's
	// first four bytes into FF.
	auto PutInt32 = [Offset](size_t At, int32 Value) { return [=](std::string& B) { std::memcpy(&B[Offset + At], &Value, 4); }; };
	// The damage ranges from the whole bulk file, through everything from the description onwards,
	// to just its first four bytes. NanRock is different: its bytes are well formed and only a
	// value is bad, so a different message is expected.
	const FCase Cases[] = {
		{"GarbageBulk", [](std::string& B) { std::fill(B.begin(), B.end(), char(0xA5)); }, TEXT("is damaged")},
		{"NegativeCount", PutInt32(0, -1), TEXT("is damaged")},
		{"HugeCount", PutInt32(0, std::numeric_limits<int32>::max()), TEXT("is damaged")},
		{"ZeroedDescription", [Offset](std::string& B) { std::fill(B.begin() + Offset, B.end(), char(0)); }, TEXT("is damaged")},
		{"NanRock", nullptr, TEXT("non-finite vertex coordinates")},
	};
	for (const FCase& Case : Cases)
	{
		if (Case.Damage)
		{
			// A fresh copy for each case, so one case's damage does not carry over to the next.
			std::string Damaged = Bulk;
			Case.Damage(Damaged);
			WriteFile(Dir / "Content" / (std::string(Case.Name) + ".uasset"), AsPackage(Text, Case.Name));
			WriteFile(Dir / "Content" / (std::string(Case.Name) + ".ubulk"), Damaged);
		}
		// Created inside the loop and before the load, so a message from an earlier case can't
		// satisfy this one.
		FOutputDeviceCapture Log;
		const FString Path = FString::Printf(TEXT("/Game/%s.Rock"), Case.Name);
		// The load is asked not to warn, yet both messages checked below must still reach the log.
		EXPECT_EQ(StaticLoadObject(UStaticMesh::StaticClass(), nullptr, *Path, nullptr, LOAD_NoWarn), nullptr) << Case.Name;
		EXPECT_TRUE(Log.Contains(Case.Problem)) << Case.Name << ": " << *FString::Join(Log.GetFormattedLines(), TEXT("\n"));
		EXPECT_TRUE(Log.Contains(TEXT("Failed to load"))) << Case.Name;
	}
	// The undamaged package still loads.
	UStaticMesh* Loaded = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Rock.Rock"));
	ASSERT_NE(Loaded, nullptr);
	ASSERT_NE(Loaded->GetMeshDescription(0), nullptr);
	EXPECT_EQ(Loaded->GetMeshDescription(0)->GetNumTriangles(), 320);
	std::filesystem::remove_all(Dir);
}

// OldFormRock was saved by the build before descriptions wrote their arrays as blocks, and before the importer stored
// the file's faces in the engine's winding: it loads with the fresh import's vertices and triangles (their corners in
// the other turn), and saving it again writes the same bulk bytes.
TEST(UStaticMesh, APackageSavedByTheValueByValueWriterLoadsAndSavesTheSameBytes)
{
	const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("TWEngine_OldForm_" + std::to_string(getpid()));
	std::filesystem::remove_all(Dir);
	std::filesystem::create_directories(Dir / "Content" / "DenseOldForm");
	const std::filesystem::path Fixtures(TW_ENGINE_FIXTURES_DIR);
	const std::string OldBulk = ReadFile(Fixtures / "OldFormRock.ubulk");
	// A missing fixture reads as empty, so the test stops here with a clear cause.
	ASSERT_FALSE(OldBulk.empty());
	WriteFile(Dir / "Content" / "DenseOldForm" / "Rock.uasset", ReadFile(Fixtures / "OldFormRock.uasset"));
	WriteFile(Dir / "Content" / "DenseOldForm" / "Rock.ubulk", OldBulk);
	FPackageName::RegisterMountPoint(TEXT("/Game/"), FString(Dir.string().c_str()) + TEXT("/Content/"));
	UStaticMesh* Loaded = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/DenseOldForm/Rock.Rock"));
	ASSERT_NE(Loaded, nullptr);
	ASSERT_NE(Loaded->GetMeshDescription(0), nullptr);

	FString Error;
	UStaticMesh* Fresh = FStaticMeshSourceReader::ImportStaticMesh(
		FString((std::string(TW_CONTENT_DIR) + "/SampleMeshes/Rock.obj").c_str()), TEXT("/Game/Fresh/Rock"), Error);
	ASSERT_NE(Fresh, nullptr) << *Error;
	FMeshDescription& Old = *Loaded->GetMeshDescription(0);
	FMeshDescription& New = *Fresh->GetMeshDescription(0);
	ASSERT_EQ(Old.GetNumVertices(), New.GetNumVertices());
	ASSERT_EQ(Old.GetNumTriangles(), New.GetNumTriangles());
	FStaticMeshAttributes OldAttributes(Old), NewAttributes(New);
	// The new mesh's ids index the old mesh as well, so the two must agree id by id and not just
	// in their counts. Positions are compared exactly, without a tolerance.
	for (const FVertexID Vertex : New.Vertices().GetElementIDs())
	{
		ASSERT_EQ(OldAttributes.GetVertexPositions()[Vertex], NewAttributes.GetVertexPositions()[Vertex]);
	}
	for (const FTriangleID Triangle : New.Triangles().GetElementIDs())
	{
		const TArray<FVertexID> OldCorners = Old.GetTriangleVertices(Triangle);
		const TArray<FVertexID> NewCorners = New.GetTriangleVertices(Triangle);
		ASSERT_EQ(OldCorners.Num(), 3);
		ASSERT_EQ(NewCorners.Num(), 3);
		// For new corners (a, b, c) this accepts (a, c, b), (b, a, c) and (c, b, a), the three
		// rotations of the reversed triangle. A triangle with the same winding, such as (b, c, a),
		// is rejected.
		const bool bSameTriangleOtherTurn = (OldCorners[0] == NewCorners[0] && OldCorners[1] == NewCorners[2] &&
											 OldCorners[2] == NewCorners[1]) ||
											(OldCorners[0] == NewCorners[1] && OldCorners[1] == NewCorners[0] &&
											 OldCorners[2] == NewCorners[2]) ||
											(OldCorners[0] == NewCorners[2] && OldCorners[1] == NewCorners[1] &&
											 OldCorners[2] == NewCorners[0]);
		ASSERT_TRUE(bSameTriangleOtherTurn) << Triangle.GetValue();
	}
	// Overwrites the copy in the temporary directory, so the comparison below reads newly written
	// bytes against the fixture bytes held in memory.
	ASSERT_TRUE(UPackage::SavePackage(Loaded->GetPackage(), Loaded,
									  *FPackageName::LongPackageNameToFilename(TEXT("/Game/DenseOldForm/Rock")), FSavePackageArgs()));
	// Compared as a plain condition so that a failure does not print the binary contents.
	EXPECT_TRUE(ReadFile(Dir / "Content" / "DenseOldForm" / "Rock.ubulk") == OldBulk);
	// Both packages give up their /Game/ names, so later lookups of those paths do not find these
	// meshes.
	Loaded->GetPackage()->Rename(TEXT("/Temp/OldFormRock"));
	Fresh->GetPackage()->Rename(TEXT("/Temp/FreshRock"));
	std::filesystem::remove_all(Dir);
}

// Packages that still load, but without some of their geometry: every such load says what it dropped.
TEST(UStaticMesh, ALoadThatDropsSourceModelsSaysWhichOnes)
{
	const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("TWEngine_Dropped_" + std::to_string(getpid()));
	UStaticMesh* Rock = ImportAndSaveRock(Dir);
	ASSERT_NE(Rock, nullptr);
	Rock->GetPackage()->Rename(TEXT("/Temp/DroppedRock"));
	const std::string Text = ReadFile(Dir / "Content" / "Rock.uasset");
	const std::string Bulk = ReadFile(Dir / "Content" / "Rock.ubulk");

	using nlohmann::json;
	struct FCase
	{
		const char* Name;
		// Edits the package's JSON only; the bulk file is written unchanged for every case.
		std::function<void(json& SourceModels)> Damage;
		const TCHAR* Message;
		int32 Triangles; // of LOD 0 after the load, 0 when it has none
	};
	// In EmptyModelFirst the intact model moves from index 0 to index 1. Because the models after
	// an empty one lose their geometry too, the expected count is 0 even though a good description
	// is still in the file.
	const FCase Cases[] = {
		{"TooManySourceModels",
		 [](json& M) {
			 // The array is built from copies of M[0] before M is replaced. All ten entries point
			 // at the same bulk record, so LOD 0 keeps its 320 triangles after the last two are
			 // dropped.
			 M = json::array({M[0], M[0], M[0], M[0], M[0], M[0], M[0], M[0], M[0], M[0]});
		 },
		 TEXT("the file holds 10 source models; the 2 beyond the first 8 were dropped"), 320},
		{"ZeroSizeBulkRecord",
		 [](json& M) {
			 M[0]["MeshDescriptionBulkData"] = {{"BulkOffset", 0}, {"BulkSize", 0}, {"Count", 0}};
		 },
		 TEXT("source model 0 has no mesh description (its record is empty)"), 0},
		{"EmptyInlineDescription", [](json& M) { M[0]["MeshDescriptionBulkData"] = json::array(); },
		 TEXT("source model 0 has no mesh description (its record is empty)"), 0},
		{"EmptyModelFirst", [](json& M) { M.insert(M.begin(), json::object()); },
		 TEXT("source model 0 has no mesh description (its record is empty); it and the source models after it load "
			  "without geometry"),
		 0},
	};
	for (const FCase& Case : Cases)
	{
		// Parsed anew for each case, so the edits do not add up.
		json Doc = json::parse(AsPackage(Text, Case.Name));
		Case.Damage(Doc["Objects"][0]["Properties"]["SourceModels"]);
		WriteFile(Dir / "Content" / (std::string(Case.Name) + ".uasset"), Doc.dump());
		WriteFile(Dir / "Content" / (std::string(Case.Name) + ".ubulk"), Bulk);
		FOutputDeviceCapture Log;
		UStaticMesh* Loaded = LoadObject<UStaticMesh>(nullptr, *FString::Printf(TEXT("/Game/%s.Rock"), Case.Name));
		// Unlike damaged descriptions, these packages must load; the loss shows only in the log
		// and in the triangle count.
		ASSERT_NE(Loaded, nullptr) << Case.Name << ": " << *FString::Join(Log.GetFormattedLines(), TEXT("\n"));
		EXPECT_TRUE(Log.Contains(Case.Message)) << Case.Name << ": " << *FString::Join(Log.GetFormattedLines(), TEXT("\n"));
		const FStaticMeshRenderData* RenderData = Loaded->GetRenderData();
		// Missing render data and an empty LOD list both count as 0 triangles. An intact rock has
		// 960 indices, which gives 320.
		const int32 Triangles = RenderData && RenderData->LODResources.Num() > 0
									? int32(RenderData->LODResources[0].IndexBuffer.GetNumIndices() / 3)
									: 0;
		EXPECT_EQ(Triangles, Case.Triangles) << Case.Name;
		EXPECT_LE(Loaded->GetNumSourceModels(), 8) << Case.Name;
	}
	std::filesystem::remove_all(Dir);
}
