// The sample meshes of Content/SampleMeshes as the files hold them and as the recipes see them: every shell closed,
// each edge joining two faces once in each direction, wound counter-clockwise seen from outside in the file's
// right-handed frame; the Walkable preset succeeds on each sample and refuses the meshes whose boxes meet along edges.
#include "Batch/TWRecipeRunner.h"
#include "Core/Decomposition/TWSampleMeshes.h"
#include "Recipes/TWCollisionRecipe.h"
#include "Core/Decomposition/TWCoACDTestSupport.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <vector>

namespace
{
// The file's positions welded by exact value and its faces fanned into triangles, in file order.
struct FObjTriangles
{
	std::vector<std::array<double, 3>> Points;
	std::vector<std::array<int, 3>> Triangles;
};

FObjTriangles ReadObjTriangles(const std::string& Path)
{
	FObjTriangles Out;
	std::vector<int> Welded;
	std::map<std::array<double, 3>, int> ByPosition;
	std::ifstream In(Path);
	EXPECT_TRUE(In.good()) << Path;
	for (std::string Line; std::getline(In, Line);)
	{
		std::istringstream Words(Line);
		std::string Kind;
		Words >> Kind;
		if (Kind == "v")
		{
			std::array<double, 3> P{};
			Words >> P[0] >> P[1] >> P[2];
			const auto Found = ByPosition.emplace(P, int(Out.Points.size()));
			if (Found.second)
			{
				Out.Points.push_back(P);
			}
			Welded.push_back(Found.first->second);
		}
		else if (Kind == "f")
		{
			std::vector<int> Corners;
			for (std::string Corner; Words >> Corner;)
			{
				Corners.push_back(Welded.at(size_t(std::stoi(Corner.substr(0, Corner.find('/'))) - 1)));
			}
			for (size_t K = 1; K + 1 < Corners.size(); ++K)
			{
				Out.Triangles.push_back({Corners[0], Corners[K], Corners[K + 1]});
			}
		}
	}
	return Out;
}

// Directed edges used more than once, and directed edges whose reverse no triangle uses.
void CountEdgeFaults(const FObjTriangles& Mesh, int& OutRepeated, int& OutUnpaired)
{
	std::map<std::pair<int, int>, int> Uses;
	for (const std::array<int, 3>& T : Mesh.Triangles)
	{
		for (int K = 0; K < 3; ++K)
		{
			++Uses[{T[K], T[(K + 1) % 3]}];
		}
	}
	OutRepeated = 0;
	OutUnpaired = 0;
	for (const auto& [Edge, Count] : Uses)
	{
		OutRepeated += Count > 1 ? 1 : 0;
		OutUnpaired += Uses.count({Edge.second, Edge.first}) == 0 ? 1 : 0;
	}
}

// The signed volume of each shell (triangles joined through shared corners), in the order of first appearance.
std::vector<double> ShellVolumes(const FObjTriangles& Mesh)
{
	std::vector<int> Parent(Mesh.Points.size());
	std::iota(Parent.begin(), Parent.end(), 0);
	auto Find = [&Parent](int X)
	{
		while (Parent[X] != X)
		{
			X = Parent[X] = Parent[Parent[X]];
		}
		return X;
	};
	for (const std::array<int, 3>& T : Mesh.Triangles)
	{
		Parent[Find(T[0])] = Find(T[1]);
		Parent[Find(T[1])] = Find(T[2]);
	}
	std::map<int, size_t> ShellOfRoot;
	std::vector<double> Volumes;
	for (const std::array<int, 3>& T : Mesh.Triangles)
	{
		const auto Shell = ShellOfRoot.emplace(Find(T[0]), Volumes.size());
		if (Shell.second)
		{
			Volumes.push_back(0.0);
		}
		const std::array<double, 3>&A = Mesh.Points[T[0]], &B = Mesh.Points[T[1]], &C = Mesh.Points[T[2]];
		Volumes[Shell.first->second] += (A[0] * (B[1] * C[2] - B[2] * C[1]) - A[1] * (B[0] * C[2] - B[2] * C[0]) +
										 A[2] * (B[0] * C[1] - B[1] * C[0])) /
										6.0;
	}
	return Volumes;
}

FTWCollisionResult RunWalkable(const FTWMesh& Mesh)
{
	UTWCollisionRecipe* Recipe = UTWCollisionRecipe::CreatePresetRecipe(GetTransientPackage(), TEXT("Walkable"));
	return FTWRecipeRunner::RunRecipe(Mesh, Recipe->Steps, FTWCancellationToken());
}

std::string SampleFile(const char* Name)
{
	return std::string(TW_CONTENT_DIR) + "/SampleMeshes/" + Name + ".obj";
}
} // namespace

TEST(TWSampleContent, EveryShellIsClosedAndWoundOutwardInTheFile)
{
	for (const char* Name : TWGenerationTest::SampleMeshNames)
	{
		const FObjTriangles Mesh = ReadObjTriangles(SampleFile(Name));
		ASSERT_FALSE(Mesh.Triangles.empty()) << Name;
		int Repeated = 0;
		int Unpaired = 0;
		CountEdgeFaults(Mesh, Repeated, Unpaired);
		EXPECT_EQ(Repeated, 0) << Name << ": edges used twice the same way (a shared edge or a flipped face)";
		EXPECT_EQ(Unpaired, 0) << Name << ": border edges";
		for (const double Volume : ShellVolumes(Mesh))
		{
			EXPECT_GT(Volume, 0.0) << Name << ": a shell wound inwards";
		}
	}
}

TEST(TWSampleContent, TheEarlierSamplesBreakTheEdgeRuleTheWayTheWalkableRefusalReports)
{
	// Boxes meeting along whole edges: after welding, those edges are used twice in each direction.
	const struct
	{
		const char* Name;
		int SharedEdges;
	} Cases[] = {{"NonManifoldChair", 1}, {"NonManifoldDoorway", 2}, {"NonManifoldStair", 4}};
	for (const auto& Case : Cases)
	{
		const FObjTriangles Mesh = ReadObjTriangles(std::string(TW_DECOMPOSITION_FIXTURES_DIR) + "/" + Case.Name + ".obj");
		int Repeated = 0;
		int Unpaired = 0;
		CountEdgeFaults(Mesh, Repeated, Unpaired);
		EXPECT_EQ(Repeated, 2 * Case.SharedEdges) << Case.Name;
		EXPECT_EQ(Unpaired, 0) << Case.Name;
	}
}

TEST(TWSampleContent, WalkableSucceedsOnEverySampleAndRefusesEdgesOfFourFaces)
{
	TWCoACDTest::EnsureSolverBound();
	for (const char* Name : TWGenerationTest::SampleMeshNames)
	{
		FTWMesh Mesh;
		FString Error;
		ASSERT_TRUE(TWGenerationTest::LoadSampleMesh(Name, Mesh, Error)) << Name << ": " << *Error;
		const FTWCollisionResult Result = RunWalkable(Mesh);
		EXPECT_TRUE(Result.Error.IsEmpty()) << Name << ": " << *Result.Error;
		EXPECT_FALSE(Result.Shapes.IsEmpty()) << Name;
	}
	for (const char* Name : {"NonManifoldChair", "NonManifoldDoorway", "NonManifoldStair"})
	{
		FTWMesh Mesh;
		FString Error;
		const FString File((std::string(TW_DECOMPOSITION_FIXTURES_DIR) + "/" + Name + ".obj").c_str());
		ASSERT_TRUE(TWGenerationTest::LoadMeshFile(File, Name, Mesh, Error)) << Name << ": " << *Error;
		const FTWCollisionResult Result = RunWalkable(Mesh);
		EXPECT_TRUE(Result.Error.Contains(TEXT("Mesh has a non-manifold edge or inconsistent triangle winding.")))
			<< Name << ": " << *Result.Error;
		EXPECT_TRUE(Result.Shapes.IsEmpty()) << Name;
	}
}
