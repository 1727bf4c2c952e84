/*
 * Drives the scripting entry points for collision recipes on small box meshes and reads the
 * outcome back from the meshes' body setups. One test carries a preset through a batch apply to a
 * CSV report on disk. The other bakes single shapes onto one mesh several times, so each of its
 * checks builds on the collision the calls before it left. Both share a fixture that clears the
 * editor's undo history before and after a test.
 */
#include "Batch/TWRecipeRunner.h"

#include "Authoring/TWAuthoringData.h"
#include "Core/Decomposition/TWCoACDBinding.h"
#include "Editor.h"
#include "PhysicsEngine/BodySetup.h"
#include "TWRecipeTestMeshes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{
using TWRecipeTestMeshes::MakeBoxMesh;

struct FTWEditorScriptingLibraryTest : testing::Test
{
	void SetUp() override { GEditor->ResetTransaction(FText::FromString(TEXT("Test"))); }
	void TearDown() override { GEditor->ResetTransaction(FText::FromString(TEXT("Test"))); }
};

// Counts line ends rather than lines: "a\r\nb\r\n" gives 2, but "a\r\nb" gives 1, so a last row
// without its line end is missed.
int32 CountLines(const std::string& Text)
{
	int32 Lines = 0;
	for (size_t At = Text.find("\r\n"); At != std::string::npos; At = Text.find("\r\n", At + 2))
	{
		++Lines;
	}
	return Lines;
}
} // namespace

TEST_F(FTWEditorScriptingLibraryTest, APresetAppliedToThreeMeshesGivesThreeRowsThatExportAsCsv)
{
	// The Prop preset decomposes with CoACD.
	if (!TW::GCoACDApi.Decompose)
	{
		ASSERT_TRUE(TW::LoadCoACDModule());
	}
	EXPECT_EQ(UTWEditorScriptingLibrary::CreatePresetRecipe(TEXT("Nope")), nullptr);
	UTWCollisionRecipe* Prop = UTWEditorScriptingLibrary::CreatePresetRecipe(TEXT("Prop"));
	ASSERT_NE(Prop, nullptr);
	EXPECT_EQ(Prop->GetOuter(), GetTransientPackage());
	// A missing recipe and an empty mesh list both give no rows at all, rather than rows that
	// report a failure.
	EXPECT_TRUE(UTWEditorScriptingLibrary::ApplyRecipe({MakeBoxMesh(TEXT("S"), FVector3f(2.0f))}, nullptr).IsEmpty());
	EXPECT_TRUE(UTWEditorScriptingLibrary::ApplyRecipe({}, Prop).IsEmpty());

	const TArray<UStaticMesh*> Meshes = {MakeBoxMesh(TEXT("ScriptA"), FVector3f(3.0f)),
										 MakeBoxMesh(TEXT("ScriptB"), FVector3f(6.0f)),
										 MakeBoxMesh(TEXT("ScriptC"), FVector3f(9.0f, 2.0f, 2.0f))};
	const TArray<FTWBatchAssetResult> Rows = UTWEditorScriptingLibrary::ApplyRecipe(Meshes, Prop);
	ASSERT_EQ(Rows.Num(), 3);
	for (int32 Index = 0; Index < 3; ++Index)
	{
		EXPECT_EQ(Rows[Index].Asset, Meshes[Index]->GetPathName());
		EXPECT_TRUE(Rows[Index].bSuccess) << *Rows[Index].Message;
		EXPECT_GT(Rows[Index].HullCount, 0);
		EXPECT_EQ(Meshes[Index]->GetBodySetup()->AggGeom.GetElementCount(), Rows[Index].HullCount);
	}

	// The process id keeps parallel runs apart. Nothing here creates the folder, so the export has
	// to.
	const std::filesystem::path File =
		std::filesystem::temp_directory_path() / ("TWScriptingReport_" + std::to_string(getpid())) / "Report.csv";
	ASSERT_TRUE(UTWEditorScriptingLibrary::ExportBatchReport(FString(File.string().c_str()), Rows));
	// Binary mode keeps "\r\n" as written, which CountLines relies on.
	std::ifstream Stream(File, std::ios::binary);
	const std::string Csv((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
	// Three rows and the header line make four line ends.
	EXPECT_EQ(CountLines(Csv), 4);
	std::filesystem::remove_all(File.parent_path());
	EXPECT_FALSE(UTWEditorScriptingLibrary::ExportBatchReport(FString(), Rows));
}

TEST_F(FTWEditorScriptingLibraryTest, FitAndBakeWritesOneShapeAndReplacesItsOwnOnTheNextCall)
{
	UStaticMesh* Mesh = MakeBoxMesh(TEXT("FitAndBake"), FVector3f(4.0f, 4.0f, 8.0f));
	Mesh->CreateBodySetup();
	FKSphereElem Authored(3.0f);
	Authored.SetName(TEXT("Authored"));
	Mesh->GetBodySetup()->AggGeom.SphereElems.Add(Authored);

	FString Error;
	ASSERT_TRUE(UTWEditorScriptingLibrary::FitAndBake(Mesh, ETWHullType::Box, FTWFitSettings(), false, Error)) << *Error;
	ASSERT_TRUE(UTWEditorScriptingLibrary::FitAndBake(Mesh, ETWHullType::Capsule, FTWFitSettings(), false, Error)) << *Error;
	// A reference, so the checks after the next bake see the new state.
	const FKAggregateGeom& Geom = Mesh->GetBodySetup()->AggGeom;
	EXPECT_EQ(Geom.BoxElems.Num(), 0) << "the second call replaces the box of the first";
	EXPECT_EQ(Geom.SphylElems.Num(), 1);
	EXPECT_EQ(Geom.SphereElems.Num(), 1) << "an element the plug-in did not write is kept";
	EXPECT_EQ(TW::FindAuthoringData(Mesh)->BakedLinks.Num(), 1);

	// With the flag set to true the authored sphere goes as well: sphere and capsule become one
	// convex element.
	ASSERT_TRUE(UTWEditorScriptingLibrary::FitAndBake(Mesh, ETWHullType::Convex, FTWFitSettings(), true, Error)) << *Error;
	EXPECT_EQ(Geom.GetElementCount(), 1);
	EXPECT_EQ(Geom.ConvexElems.Num(), 1);

	// A copy this time, to compare with after the refused calls.
	const FKAggregateGeom Before = Geom;
	EXPECT_FALSE(UTWEditorScriptingLibrary::FitAndBake(Mesh, ETWHullType::AutoDecompose, FTWFitSettings(), true, Error));
	EXPECT_EQ(Error, TEXT("Auto Decompose requires a decomposition backend, not a single-shape fitter."));
	FTWFitSettings Broken;
	Broken.MaxVertices = 2;
	EXPECT_FALSE(UTWEditorScriptingLibrary::FitAndBake(Mesh, ETWHullType::Convex, Broken, true, Error));
	EXPECT_EQ(Error, TEXT("Fitting requires points and valid finite settings."));
	// Both refused calls asked for replacement, so equality shows that nothing was cleared before
	// the failure.
	EXPECT_TRUE(Geom == Before);
	EXPECT_FALSE(UTWEditorScriptingLibrary::FitAndBake(nullptr, ETWHullType::Box, FTWFitSettings(), false, Error));
	EXPECT_EQ(Error, TEXT("Static Mesh extraction needs a Static Mesh; none was given."));
}
