/*
 * Loads the module through the engine's module manager, takes the solver's function table from it,
 * runs one solve through that table and unloads the module. A module object hands its table out on
 * the first request and refuses the next. The table and the module reference are used only before
 * the unload.
 */
#include "Modules/ModuleManager.h"
#include "TarnwickCoACDModule.h"

#include "SolverTestMeshes.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(FTarnwickCoACDModule, HandsOutItsTableOnceThroughTheModuleManager)
{
	IModuleInterface* Loaded = FModuleManager::Get().LoadModule(TEXT("TarnwickCoACD"));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_TRUE(FModuleManager::Get().IsModuleLoaded(TEXT("TarnwickCoACD")));
	FTarnwickCoACDModule& Module = *static_cast<FTarnwickCoACDModule*>(Loaded);

	tw_coacd::Api Table{};
	ASSERT_TRUE(Module.GetApi(&Table));
	ASSERT_NE(Table.Decompose, nullptr);
	ASSERT_NE(Table.DecomposeParallel, nullptr);
	ASSERT_NE(Table.FreeResult, nullptr);

	tw_coacd::Api Second;
	// The fill pattern makes a write by the refused call show up, even a write of zeros, so the
	// caller's table must stay as it was byte for byte.
	std::memset(&Second, 0xAB, sizeof(Second));
	tw_coacd::Api Untouched = Second;
	EXPECT_FALSE(Module.GetApi(&Second));
	EXPECT_EQ(std::memcmp(&Second, &Untouched, sizeof(Second)), 0);

	// The table is usable: a closed cube decomposes and its result goes back through FreeResult.
	const TWTest::FSolverMesh Cube = TWTest::MakeBox({0, 0, 0}, {1, 1, 1});
	const std::vector<double> Vertices = Cube.FlatVertices();
	const std::vector<int32_t> Indices = Cube.FlatIndices();
	// The mesh borrows both arrays, so they must outlive the solve. Its counts are points and
	// triangles, not array elements.
	const tw_coacd::InputMesh Mesh{Vertices.data(), Cube.Points.size(), Indices.data(), Cube.Triangles.size()};
	const tw_coacd::Settings Settings{0.05, 4, 500, 10, 20, 2, 1234};
	tw_coacd::Result Result{};
	EXPECT_EQ(Table.Decompose(&Mesh, &Settings, nullptr, &Result), tw_coacd::DecomposeSucceeded) << Result.Message;
	EXPECT_GE(Result.HullCount, 1u);
	Table.FreeResult(&Result);
	EXPECT_EQ(Result.Hulls, nullptr);

	EXPECT_TRUE(FModuleManager::Get().UnloadModule(TEXT("TarnwickCoACD")));
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(TEXT("TarnwickCoACD")));
}

TEST(FTarnwickCoACDModule, KeepsTheEngineModuleBehaviour)
{
	FTarnwickCoACDModule Module;
	EXPECT_TRUE(Module.SupportsDynamicReloading());
	EXPECT_TRUE(Module.SupportsAutomaticShutdown());
	EXPECT_FALSE(Module.IsGameModule());
	tw_coacd::Api Table{};
	EXPECT_TRUE(Module.GetApi(&Table));
	EXPECT_FALSE(Module.GetApi(&Table));
}
