#include "TarnwickCoACDModule.h"

#include "Batch/TWBenchmarkMeshes.h"
#include "Decomposition.h"
#include "SolverParams.h"
#include "SolverTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

using namespace tw_coacd;

namespace
{
// A mesh as the solver's table takes it: flat coordinate and index arrays.
struct FBenchmarkMesh
{
	std::string Name;
	std::vector<double> Vertices;
	std::vector<int32> Indices;

	int32 NumVertices() const { return static_cast<int32>(Vertices.size() / 3); }
	void AddVertex(double X, double Y, double Z) { Vertices.insert(Vertices.end(), {X, Y, Z}); }
	void AddTriangle(int32 A, int32 B, int32 C) { Indices.insert(Indices.end(), {A, B, C}); }
};

FBenchmarkMesh Flatten(std::string Name, const FTWMesh& Source)
{
	FBenchmarkMesh Mesh;
	Mesh.Name = std::move(Name);
	for (const FVector3d& Vertex : Source.Vertices)
	{
		Mesh.AddVertex(Vertex.X, Vertex.Y, Vertex.Z);
	}
	for (const FIntVector3& Triangle : Source.Triangles)
	{
		Mesh.AddTriangle(Triangle.X, Triangle.Y, Triangle.Z);
	}
	return Mesh;
}

struct FNotes
{
	std::vector<std::string> Texts;

	static void Message(void* User, const char* Text) { static_cast<FNotes*>(User)->Texts.push_back(Text); }
};

// The solver's table, taken from a module object of its own.
const Api& SolverApi()
{
	static const Api Table = []()
	{
		FTarnwickCoACDModule Module;
		Api Result{};
		Module.GetApi(&Result);
		return Result;
	}();
	return Table;
}

FBenchmarkMesh FromPart(std::string Name, const PartMesh& Part)
{
	FBenchmarkMesh Mesh;
	Mesh.Name = std::move(Name);
	for (const Vec3& P : Part.Points)
	{
		Mesh.AddVertex(P[0] * 100.0, P[1] * 100.0, P[2] * 100.0);
	}
	for (const Triangle& T : Part.Triangles)
	{
		Mesh.AddTriangle(T[0], T[1], T[2]);
	}
	return Mesh;
}

FBenchmarkMesh Find(const std::string& Name)
{
	const TMap<FName, FTWMesh> Meshes = TW::Benchmark::BuildGoldenMeshes();
	const FTWMesh* Mesh = Meshes.Find(FName(UTF8_TO_TCHAR(Name.c_str())));
	if (!Mesh)
	{
		ADD_FAILURE() << Name;
		return {};
	}
	return Flatten(Name, *Mesh);
}

Settings DraftSettings()
{
	return Settings{0.1, 12, 500, 20, 20, 3, 42};
}

struct FSolve
{
	int32 Code = 0;
	Result Out{};
	FNotes Notes;

	FSolve() { std::memset(&Out, 0, sizeof(Out)); }
	~FSolve() { SolverApi().FreeResult(&Out); }
	FSolve(const FSolve&) = delete;
	FSolve& operator=(const FSolve&) = delete;
};

void Solve(const FBenchmarkMesh& Mesh, const Settings& InSettings, int32_t Threads, FSolve& Out)
{
	const InputMesh Input{Mesh.Vertices.data(), static_cast<uint64>(Mesh.NumVertices()), Mesh.Indices.data(),
						  static_cast<uint64>(Mesh.Indices.size() / 3)};
	Callbacks Calls{};
	Calls.User = &Out.Notes;
	Calls.Message = &FNotes::Message;
	TWSolverTest::FThreadParallelFor Pool{Threads};
	const ParallelOptions Options = Pool.Options(Threads);
	Out.Code = SolverApi().DecomposeParallel(&Input, &InSettings, &Calls, Threads > 1 ? &Options : nullptr, &Out.Out);
}

// FNV-1a over every hull's coordinates and indices, in order.
uint64_t HashHulls(const Result& Out)
{
	uint64_t Hash = 1469598103934665603ull;
	const auto Mix = [&Hash](const void* Data, size_t Size)
	{
		const unsigned char* Bytes = static_cast<const unsigned char*>(Data);
		for (size_t Index = 0; Index < Size; ++Index)
		{
			Hash = (Hash ^ Bytes[Index]) * 1099511628211ull;
		}
	};
	for (uint64 H = 0; H < Out.HullCount; ++H)
	{
		const Hull& Piece = Out.Hulls[H];
		Mix(Piece.Vertices, sizeof(double) * 3 * Piece.VertexCount);
		Mix(Piece.Indices, sizeof(int32) * 3 * Piece.TriangleCount);
	}
	return Hash;
}

PartMesh ToPart(const Hull& Piece)
{
	PartMesh Part;
	for (uint64 V = 0; V < Piece.VertexCount; ++V)
	{
		Part.Points.push_back({Piece.Vertices[3 * V], Piece.Vertices[3 * V + 1], Piece.Vertices[3 * V + 2]});
	}
	for (uint64 T = 0; T < Piece.TriangleCount; ++T)
	{
		Part.Triangles.push_back({Piece.Indices[3 * T], Piece.Indices[3 * T + 1], Piece.Indices[3 * T + 2]});
	}
	return Part;
}

double LargestExtent(const FBenchmarkMesh& Mesh)
{
	double Min[3] = {1e300, 1e300, 1e300}, Max[3] = {-1e300, -1e300, -1e300};
	for (size_t Index = 0; Index < Mesh.Vertices.size(); ++Index)
	{
		Min[Index % 3] = std::min(Min[Index % 3], Mesh.Vertices[Index]);
		Max[Index % 3] = std::max(Max[Index % 3], Mesh.Vertices[Index]);
	}
	return std::max({Max[0] - Min[0], Max[1] - Min[1], Max[2] - Min[2]});
}
} // namespace

TEST(TWDecomposition, ClosedMeshesBecomeConvexHullsCoveringTheSurface)
{
	std::vector<FBenchmarkMesh> Meshes = {Find("Cube"), FromPart("LBlock", TWSolverTest::MakeLBlock(0.5)),
										  Flatten("Torus", TW::Benchmark::MakeTorus(40, 12)), Find("HollowPipe"), Find("Chair")};
	Meshes[2].Name = "Torus";
	const Settings Draft = DraftSettings();
	for (const FBenchmarkMesh& Mesh : Meshes)
	{
		FSolve Run;
		Solve(Mesh, Draft, 4, Run);
		ASSERT_EQ(Run.Code, 1) << Mesh.Name << ": " << Run.Out.Message;
		const bool bBudgetNote = !Run.Notes.Texts.empty();
		EXPECT_TRUE(Run.Out.HullCount <= static_cast<uint64>(Draft.MaxHulls) || bBudgetNote) << Mesh.Name;
		std::vector<PartMesh> Hulls;
		const double Scale = LargestExtent(Mesh);
		for (uint64 H = 0; H < Run.Out.HullCount; ++H)
		{
			Hulls.push_back(ToPart(Run.Out.Hulls[H]));
			EXPECT_TRUE(TWSolverTest::IsClosed(Hulls.back())) << Mesh.Name << " hull " << H;
			EXPECT_TRUE(TWSolverTest::IsConvexOutward(Hulls.back(), 1e-6 * Scale)) << Mesh.Name << " hull " << H;
		}
		// Thresholds are relative to half the largest extent (the solver's normalised frame).
		const double Allowed = Draft.Threshold * Scale * 0.5;
		for (size_t V = 0; V < Mesh.Vertices.size(); V += 3)
		{
			const Vec3 P{Mesh.Vertices[V], Mesh.Vertices[V + 1], Mesh.Vertices[V + 2]};
			double Best = 1e300;
			for (const PartMesh& Hull : Hulls)
			{
				Best = std::min(Best, TWSolverTest::DistanceOutsideHull(P, Hull));
			}
			EXPECT_LE(Best, Allowed) << Mesh.Name << " vertex " << V / 3;
		}
	}
	const FBenchmarkMesh Cube = Find("Cube");
	FSolve Single;
	Solve(Cube, Draft, 1, Single);
	EXPECT_EQ(Single.Out.HullCount, 1u);
}

TEST(TWDecomposition, OutputRepeatsForEveryThreadCountAndRun)
{
	const Settings Draft = DraftSettings();
	for (const char* Name : {"Chair", "MugWithHandle", "Bowl"})
	{
		const FBenchmarkMesh Mesh = Find(Name);
		uint64_t Reference = 0;
		uint64 ReferenceHulls = 0;
		for (const int32_t Threads : {1, 2, 4, 8, 1, 8})
		{
			FSolve Run;
			Solve(Mesh, Draft, Threads, Run);
			ASSERT_EQ(Run.Code, 1) << Name << ": " << Run.Out.Message;
			const uint64_t Hash = HashHulls(Run.Out);
			if (Reference == 0)
			{
				Reference = Hash;
				ReferenceHulls = Run.Out.HullCount;
			}
			EXPECT_EQ(Hash, Reference) << Name << " with " << Threads << " threads";
			EXPECT_EQ(Run.Out.HullCount, ReferenceHulls) << Name << " with " << Threads << " threads";
		}
	}
}

TEST(TWDecomposition, NonManifoldInputIsRefused)
{
	FBenchmarkMesh Open = Find("Cube");
	Open.Indices.resize(Open.Indices.size() - 3);
	// One corner of a cube pushed out through the opposite face: closed, connected and self-intersecting.
	FBenchmarkMesh Crossing = Find("Cube");
	Crossing.Vertices[0] = 60;
	Crossing.Vertices[1] = 10;
	Crossing.Vertices[2] = 10;
	for (const FBenchmarkMesh* Mesh : {&Open, &Crossing})
	{
		FSolve Run;
		Solve(*Mesh, DraftSettings(), 1, Run);
		EXPECT_EQ(Run.Code, 0);
		EXPECT_STREQ(Run.Out.Message, "The mesh is not a 2-manifold!");
	}
}

namespace
{
// A tetrahedron 0.02 wide at the low corner of the bounds, wound outwards, with one point at (1, 1, 1) that no
// triangle uses. The point widens the part's bounds and its hull, so the part is concave; the candidate planes lie
// 0.09 apart, the lowest 0.07 above the tetrahedron, so every one of them leaves the side of the point without
// triangles and without points.
PartMesh MakeTetrahedronWithStrayPoint()
{
	PartMesh Part;
	Part.Load({{-0.89, -0.89, -0.89}, {-0.87, -0.89, -0.89}, {-0.89, -0.87, -0.89}, {-0.89, -0.89, -0.87}, {1.0, 1.0, 1.0}},
			  {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}});
	return Part;
}

// The L-block scaled to 0.02: every extent is below the candidates' margins, so the search has no plane to offer.
PartMesh MakeTinyLBlock()
{
	PartMesh Part = TWSolverTest::MakeLBlock(0.5);
	for (Vec3& P : Part.Points)
	{
		P = {P[0] * 0.02, P[1] * 0.02, P[2] * 0.02};
	}
	Part.Bounds = {0.0, 0.02, 0.0, 0.02, 0.0, 0.02};
	return Part;
}
} // namespace

// Parts that no cut can make smaller: a cut that leaves one side empty sends only the other piece on, and a piece
// too small for any candidate plane is kept whole with its hull, however concave it is. The loop ends on both.
TEST(TWDecomposition, PartsThatCutsCannotShrinkAreKeptWhole)
{
	struct FCase
	{
		const char* Name;
		PartMesh Part;
		double Threshold;
		size_t ExpectedCorners; // of the hull of the triangles' corners
		double ExpectedVolume;
	};
	const FCase Cases[] = {
		{"tetrahedron with a stray point", MakeTetrahedronWithStrayPoint(), 0.05, 4, 0.02 * 0.02 * 0.02 / 6.0},
		// The hull of the L outline is the unit square less half the notch.
		{"L-block smaller than the candidate margins", MakeTinyLBlock(), 0.001, 10, 0.875 * 0.02 * 0.02 * 0.02},
	};
	for (const FCase& Case : Cases)
	{
		SolverParams Params;
		Params.Threshold = Case.Threshold;
		Params.Seed = 42;
		TWSolverTest::FScopedSolveContext Solve;
		const std::vector<PartMesh> Hulls = DecomposeParts(Case.Part, Params);
		ASSERT_EQ(Hulls.size(), 1u) << Case.Name;
		EXPECT_EQ(Hulls[0].Points.size(), Case.ExpectedCorners) << Case.Name;
		EXPECT_TRUE(TWSolverTest::IsClosed(Hulls[0])) << Case.Name;
		EXPECT_TRUE(TWSolverTest::IsConvexOutward(Hulls[0], 1e-9)) << Case.Name;
		EXPECT_NEAR(Hulls[0].Volume(), Case.ExpectedVolume, 1e-3 * Case.ExpectedVolume) << Case.Name;
	}
}

// A single closed shell whose apex comes Gap (in the solver's normalised frame) beyond the middle of one of its own
// edges, in the plane of a face holding that edge, while a plane separates the two in double precision. Within the
// 1e-6 snap of the manifold check's triangle test the apex counts as touching the face, so the solve is refused as
// not a 2-manifold; a little further away the shell is solved.
TEST(TWDecomposition, ShellWhoseApexNearlyTouchesItsOwnEdgeIsRefusedOnlyWithinTheSnap)
{
	struct FCase
	{
		double Gap;
		bool bSolved;
	};
	const FCase Cases[] = {{2e-6, false}, {1e-4, true}};
	for (const FCase& Case : Cases)
	{
		const PartMesh Shell = TWSolverTest::MakeShellWithApexBesideItsEdge(Case.Gap);
		ASSERT_TRUE(TWSolverTest::IsClosed(Shell));
		ASSERT_GT(Shell.Volume(), 0.0);
		// The top-face triangle (3, 8, 7) that holds the edge lies below the apex's leaning face.
		for (const int32_t Corner : {3, 8, 7})
		{
			ASSERT_LT(TWSolverTest::AboveLeaningFace(Shell.Points[Corner], Case.Gap), 0.0) << "corner " << Corner;
		}
		for (int32_t Corner = 11; Corner <= 14; ++Corner)
		{
			ASSERT_GT(TWSolverTest::AboveLeaningFace(Shell.Points[Corner], Case.Gap), -1e-12) << "corner " << Corner;
		}
		FSolve Run;
		Solve(FromPart("ShellWithApexBesideItsEdge", Shell), DraftSettings(), 1, Run);
		if (Case.bSolved)
		{
			EXPECT_EQ(Run.Code, 1) << "gap " << Case.Gap << ": " << Run.Out.Message;
			EXPECT_GE(Run.Out.HullCount, 1u) << "gap " << Case.Gap;
		}
		else
		{
			EXPECT_EQ(Run.Code, 0) << "gap " << Case.Gap;
			EXPECT_STREQ(Run.Out.Message, "The mesh is not a 2-manifold!") << "gap " << Case.Gap;
		}
	}
}
