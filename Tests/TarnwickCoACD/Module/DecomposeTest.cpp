/*
 * Tests the entry points that split a closed triangle mesh into convex hulls: results, progress,
 * cancellation, refusals and memory ownership. A typical test wraps a mesh in FInput, starts from
 * DefaultSettings, calls the solver with a zeroed Result and compares return code, message and
 * hulls. FCallbackRecorder supplies the callbacks, logs progress and messages, and can cancel at a
 * chosen call. A Result that holds hulls has to go through FreeResult before the solver takes it
 * again.
 */
#include "CoACDEntryPoints.h"

#include "SolverTestCallbacks.h"
#include "SolverTestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

namespace
{
using TWTest::FCallbackRecorder;
using TWTest::FSolverMesh;

// A valid baseline that tests copy and adjust. The values are positional, so they depend on the
// field order of tw_coacd::Settings.
const tw_coacd::Settings DefaultSettings{0.05, 8, 500, 10, 20, 2, 1234};

// Keeps the flat arrays of a mesh alive for the solver.
struct FInput
{
	std::vector<double> Vertices;
	std::vector<int32_t> Indices;
	tw_coacd::InputMesh Mesh{};

	explicit FInput(const FSolverMesh& Source) : Vertices(Source.FlatVertices()), Indices(Source.FlatIndices()) { Bind(); }
	// Mesh borrows the two vectors, so Bind has to run again after anything that resizes them.
	// Counts are in triples: a box's 24 doubles make 8 vertices.
	void Bind() { Mesh = {Vertices.data(), Vertices.size() / 3, Indices.data(), Indices.size() / 3}; }
};

bool IsAllZero(const tw_coacd::Result& Result)
{
	// Looks at raw bytes, padding included, so a record passes when it has been cleared as a whole
	// and not just field by field.
	const unsigned char* Bytes = reinterpret_cast<const unsigned char*>(&Result);
	for (size_t Index = 0; Index < sizeof(Result); ++Index)
	{
		if (Bytes[Index] != 0)
		{
			return false;
		}
	}
	return true;
}

// Every hull is well formed, 16-byte aligned and lies within the given box.
void ExpectHullsWithin(const tw_coacd::Hull* Hulls, uint64 Count, const tw_coacd::Vec3& Min, const tw_coacd::Vec3& Max)
{
	for (uint64 H = 0; H < Count; ++H)
	{
		const tw_coacd::Hull& Hull = Hulls[H];
		EXPECT_GE(Hull.VertexCount, 4u);
		EXPECT_GE(Hull.TriangleCount, 4u);
		EXPECT_EQ(reinterpret_cast<uintptr_t>(Hull.Vertices) % 16, 0u);
		EXPECT_EQ(reinterpret_cast<uintptr_t>(Hull.Indices) % 16, 0u);
		for (uint64 V = 0; V < Hull.VertexCount * 3; ++V)
		{
			// Coordinates are flat x, y, z triples, so V % 3 picks the axis: V = 7 is the y of
			// vertex 2. The slack of 1e-5 absorbs rounding.
			EXPECT_GE(Hull.Vertices[V], Min[V % 3] - 1e-5);
			EXPECT_LE(Hull.Vertices[V], Max[V % 3] + 1e-5);
		}
		for (uint64 I = 0; I < Hull.TriangleCount * 3; ++I)
		{
			EXPECT_GE(Hull.Indices[I], 0);
			EXPECT_LT(uint64(Hull.Indices[I]), Hull.VertexCount);
		}
	}
}

void ExpectMonotoneFromZeroToOne(const std::vector<TWTest::FProgressStep>& Progress)
{
	// Guards front() and back() below against an empty list. A failed ASSERT leaves this helper
	// but not the test that called it.
	ASSERT_GE(Progress.size(), 2u);
	EXPECT_EQ(Progress.front().Fraction, 0.0);
	EXPECT_EQ(Progress.front().Stage, "Validating input");
	EXPECT_EQ(Progress.back().Fraction, 1.0);
	EXPECT_EQ(Progress.back().Stage, "Complete");
	for (size_t Index = 1; Index < Progress.size(); ++Index)
	{
		EXPECT_GE(Progress[Index].Fraction, Progress[Index - 1].Fraction) << Progress[Index].Stage;
		EXPECT_LE(Progress[Index].Fraction, 1.0);
	}
}

// The fraction at which a stage was first reported, or -1.
double FractionOf(const std::vector<TWTest::FProgressStep>& Progress, const std::string& Stage, int32 Occurrence = 0)
{
	for (const TWTest::FProgressStep& Step : Progress)
	{
		// Occurrence is lowered only on a matching stage, because && skips its right side
		// otherwise. With Occurrence 1 the first match compares 1 with 0 and goes on, and the
		// second one returns.
		if (Step.Stage == Stage && Occurrence-- == 0)
		{
			return Step.Fraction;
		}
	}
	return -1.0;
}
} // namespace

TEST(TarnwickCoACDDecompose, ClosedCubeBecomesHullsWithProgressRisingToOne)
{
	// Unequal sides and a position off the origin make hulls left in some normalized space fall
	// outside the box.
	FInput Input(TWTest::MakeBox({-1, 2, 0}, {1, 3, 5}));
	FCallbackRecorder Recorder;
	const tw_coacd::Callbacks Callbacks = Recorder.Make();
	tw_coacd::Result Result{};
	ASSERT_EQ(tw_coacd::Decompose(&Input.Mesh, &DefaultSettings, &Callbacks, &Result), tw_coacd::DecomposeSucceeded)
		<< Result.Message;
	EXPECT_STREQ(Result.Message, "");
	ASSERT_NE(Result.Hulls, nullptr);
	ASSERT_GE(Result.HullCount, 1u);
	EXPECT_LE(Result.HullCount, uint64(DefaultSettings.MaxHulls));
	ExpectHullsWithin(Result.Hulls, Result.HullCount, {-1, 2, 0}, {1, 3, 5});

	ExpectMonotoneFromZeroToOne(Recorder.Progress);
	// One shell owns the first 0.9 of the range, and its stages begin at 0.05, 0.15, 0.8 and 0.95
	// of that: 0.9 * 0.05 = 0.045, up to 0.9 * 0.95 = 0.855.
	EXPECT_NEAR(FractionOf(Recorder.Progress, "Validating manifold mesh"), 0.045, 1e-12);
	EXPECT_NEAR(FractionOf(Recorder.Progress, "Decomposing mesh"), 0.135, 1e-12);
	EXPECT_NEAR(FractionOf(Recorder.Progress, "Merging convex pieces"), 0.72, 1e-12);
	EXPECT_NEAR(FractionOf(Recorder.Progress, "Preparing convex pieces"), 0.855, 1e-12);
	EXPECT_TRUE(Recorder.Messages.empty());

	tw_coacd::FreeResult(&Result);
	EXPECT_TRUE(IsAllZero(Result));
	tw_coacd::FreeResult(&Result);
	tw_coacd::FreeResult(nullptr);
	EXPECT_TRUE(IsAllZero(Result));
}

TEST(TarnwickCoACDDecompose, DisjointShellsAreSolvedSmallestFirstAndReturnedInInputOrder)
{
	// The larger shell comes first in the input but is solved last, with what the small one left of the budget.
	FSolverMesh Mesh = TWTest::MakeSubdividedCube(2);
	Mesh.Append(TWTest::MakeBox({5, 0, 0}, {5.5, 0.5, 0.5}));
	FInput Input(Mesh);
	FCallbackRecorder Recorder;
	const tw_coacd::Callbacks Callbacks = Recorder.Make();
	tw_coacd::Settings Settings = DefaultSettings;
	// Two shells and two hulls leave exactly one each. The small box uses one, and the cube has to
	// manage with the other.
	Settings.MaxHulls = 2;
	tw_coacd::Result Result{};
	ASSERT_EQ(tw_coacd::Decompose(&Input.Mesh, &Settings, &Callbacks, &Result), tw_coacd::DecomposeSucceeded) << Result.Message;
	ASSERT_EQ(Result.HullCount, 2u);
	ExpectHullsWithin(Result.Hulls, 1, {0, 0, 0}, {1, 1, 1});
	ExpectHullsWithin(Result.Hulls + 1, 1, {5, 0, 0}, {5.5, 0.5, 0.5});

	ASSERT_EQ(Recorder.Messages.size(), 1u);
	EXPECT_EQ(Recorder.Messages[0], "Disconnected closed components are decomposed independently; intersections between "
									"separate shells remain part of the collision union.");
	ExpectMonotoneFromZeroToOne(Recorder.Progress);
	EXPECT_NEAR(FractionOf(Recorder.Progress, "Validating manifold mesh", 0), 0.0225, 1e-12);
	// Two shells split the 0.9 evenly, so the second window starts at 0.45. Its stages are half as
	// long: 0.45 + 0.045 / 2 = 0.4725, and 0.45 + 0.855 / 2 = 0.8775 for the check below.
	EXPECT_NEAR(FractionOf(Recorder.Progress, "Validating manifold mesh", 1), 0.4725, 1e-12);
	EXPECT_NEAR(FractionOf(Recorder.Progress, "Preparing convex pieces", 1), 0.8775, 1e-12);
	tw_coacd::FreeResult(&Result);

	Settings.MaxHulls = 1;
	EXPECT_EQ(tw_coacd::Decompose(&Input.Mesh, &Settings, nullptr, &Result), tw_coacd::DecomposeFailed);
	EXPECT_STREQ(Result.Message, "The hull budget is smaller than the number of connected components; increase MaxHulls "
								 "or combine the source geometry.");
	EXPECT_EQ(Result.Hulls, nullptr);
	EXPECT_EQ(Result.HullCount, 0u);
}

TEST(TarnwickCoACDDecompose, CancellationReturnsTwoAndKeepsNothing)
{
	FSolverMesh TwoShells = TWTest::MakeSubdividedCube(4);
	TwoShells.Append(TWTest::MakeBox({3, 0, 0}, {4, 1, 1}));
	FInput Input(TwoShells);
	// From the very first consultation (before any input is examined) to late in the solve.
	for (const int32 CancelAt : {1, 2, 3, 5, 8, 13, 21})
	{
		FCallbackRecorder Recorder;
		// The solve has to consult the callback at least 21 times for the last case to be
		// cancelled, so a much simpler mesh could break this test.
		Recorder.CancelAtCall = CancelAt;
		const tw_coacd::Callbacks Callbacks = Recorder.Make();
		tw_coacd::Result Result{};
		EXPECT_EQ(tw_coacd::Decompose(&Input.Mesh, &DefaultSettings, &Callbacks, &Result), tw_coacd::DecomposeCancelled)
			<< CancelAt;
		EXPECT_STREQ(Result.Message, "Collision generation was cancelled.");
		EXPECT_EQ(Result.Hulls, nullptr);
		EXPECT_EQ(Result.HullCount, 0u);
	}

	FCallbackRecorder Immediately;
	Immediately.CancelAtCall = 1;
	const tw_coacd::Callbacks Callbacks = Immediately.Make();
	tw_coacd::Result Result{};
	// Null mesh and settings would fail with a message of their own, so the cancelled code shows
	// that the callback is asked before the arguments are checked.
	EXPECT_EQ(tw_coacd::Decompose(nullptr, nullptr, &Callbacks, &Result), tw_coacd::DecomposeCancelled);
}

TEST(TarnwickCoACDDecompose, InvalidInputFailsWithItsMessage)
{
	struct FCase
	{
		const char* Name;
		std::function<void(FInput&, tw_coacd::Settings&)> Break;
		const char* Message;
	};
	// The count cases change the numbers in Mesh and leave the arrays alone, so the refusal has to
	// come before the arrays are read.
	const char* Shape = "Expected a non-empty closed triangle mesh with 32-bit indices.";
	const char* BadSettings = "Invalid decomposition settings.";
	// Comparisons with NaN are false, so a check that asks whether a value is below or above its
	// range would let it through.
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	const double Inf = std::numeric_limits<double>::infinity();
	// In the overflow case both coordinates are finite, x of vertex 0 and x of vertex 7 (21 / 3),
	// but their distance of 3.4e308 exceeds the largest double, about 1.8e308.
	const std::vector<FCase> Cases = {
		{"null vertices", [](FInput& I, tw_coacd::Settings&) { I.Mesh.Vertices = nullptr; }, Shape},
		{"null indices", [](FInput& I, tw_coacd::Settings&) { I.Mesh.Indices = nullptr; }, Shape},
		{"three vertices", [](FInput& I, tw_coacd::Settings&) { I.Mesh.VertexCount = 3; }, Shape},
		{"three triangles", [](FInput& I, tw_coacd::Settings&) { I.Mesh.TriangleCount = 3; }, Shape},
		{"too many vertices", [](FInput& I, tw_coacd::Settings&) { I.Mesh.VertexCount = 2147483648ull; }, Shape},
		{"too many triangles", [](FInput& I, tw_coacd::Settings&) { I.Mesh.TriangleCount = 2147483648ull; }, Shape},
		{"zero threshold", [](FInput&, tw_coacd::Settings& S) { S.Threshold = 0.0; }, BadSettings},
		{"NaN threshold", [NaN](FInput&, tw_coacd::Settings& S) { S.Threshold = NaN; }, BadSettings},
		{"threshold above 1", [](FInput&, tw_coacd::Settings& S) { S.Threshold = 1.0000001; }, BadSettings},
		{"zero hulls", [](FInput&, tw_coacd::Settings& S) { S.MaxHulls = 0; }, BadSettings},
		{"65537 hulls", [](FInput&, tw_coacd::Settings& S) { S.MaxHulls = 65537; }, BadSettings},
		{"zero resolution", [](FInput&, tw_coacd::Settings& S) { S.Resolution = 0; }, BadSettings},
		{"huge resolution", [](FInput&, tw_coacd::Settings& S) { S.Resolution = 1000001; }, BadSettings},
		{"513 nodes", [](FInput&, tw_coacd::Settings& S) { S.MctsNodes = 513; }, BadSettings},
		{"zero iterations", [](FInput&, tw_coacd::Settings& S) { S.MctsIterations = 0; }, BadSettings},
		{"depth 17", [](FInput&, tw_coacd::Settings& S) { S.MctsMaxDepth = 17; }, BadSettings},
		{"NaN coordinate", [NaN](FInput& I, tw_coacd::Settings&) { I.Vertices[7] = NaN; }, "Mesh contains a non-finite vertex."},
		{"infinite coordinate", [Inf](FInput& I, tw_coacd::Settings&) { I.Vertices[0] = -Inf; },
		 "Mesh contains a non-finite vertex."},
		{"all vertices in one place",
		 [](FInput& I, tw_coacd::Settings&) { std::fill(I.Vertices.begin(), I.Vertices.end(), 2.0); },
		 "Mesh has zero or unrepresentable extent."},
		{"extent overflows", [](FInput& I, tw_coacd::Settings&) { I.Vertices[0] = -1.7e308, I.Vertices[21] = 1.7e308; },
		 "Mesh has zero or unrepresentable extent."},
		{"negative index", [](FInput& I, tw_coacd::Settings&) { I.Indices[5] = -1; },
		 "Mesh contains an out-of-range triangle index."},
		{"index past the end", [](FInput& I, tw_coacd::Settings&) { I.Indices[35] = 8; },
		 "Mesh contains an out-of-range triangle index."},
		{"repeated index", [](FInput& I, tw_coacd::Settings&) { I.Indices[4] = I.Indices[3]; },
		 "Mesh contains a triangle with repeated indices."},
		{"collinear triangle",
		 [](FInput& I, tw_coacd::Settings&)
		 {
			 I.Vertices.insert(I.Vertices.end(), {0.5, 0.0, 0.0});
			 I.Indices.insert(I.Indices.end(), {0, 8, 1});
			 // The inserts may have moved both arrays, and Mesh still counts 8 vertices instead of
			 // 9. Without this the new index 8 would be refused as out of range.
			 I.Bind();
		 },
		 "Mesh contains a degenerate triangle at its normalized scale."},
	};
	for (const FCase& Case : Cases)
	{
		FInput Input(TWTest::MakeBox({0, 0, 0}, {1, 1, 1}));
		tw_coacd::Settings Settings = DefaultSettings;
		Case.Break(Input, Settings);
		tw_coacd::Result Result{};
		EXPECT_EQ(tw_coacd::Decompose(&Input.Mesh, &Settings, nullptr, &Result), tw_coacd::DecomposeFailed) << Case.Name;
		EXPECT_STREQ(Result.Message, Case.Message) << Case.Name;
		EXPECT_EQ(Result.Hulls, nullptr);
		EXPECT_EQ(Result.HullCount, 0u);
	}

	FInput Cube(TWTest::MakeBox({0, 0, 0}, {1, 1, 1}));
	tw_coacd::Result Result{};
	EXPECT_EQ(tw_coacd::Decompose(nullptr, &DefaultSettings, nullptr, &Result), tw_coacd::DecomposeFailed);
	EXPECT_STREQ(Result.Message, "Input and settings are required.");
	// Result is passed on unfreed through these calls: a failure that leaves a message but no
	// hulls does not count as a filled record.
	EXPECT_EQ(tw_coacd::Decompose(&Cube.Mesh, nullptr, nullptr, &Result), tw_coacd::DecomposeFailed);
	EXPECT_STREQ(Result.Message, "Input and settings are required.");

	// A double-sided quad passes the triangle checks but encloses nothing.
	FSolverMesh Sheet;
	Sheet.Points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
	// The last two triangles repeat the first two with reversed winding, so their signed volumes
	// cancel. Four vertices and four triangles also meet the minimum counts.
	Sheet.Triangles = {{0, 1, 2}, {0, 2, 3}, {0, 2, 1}, {0, 3, 2}};
	FInput SheetInput(Sheet);
	EXPECT_EQ(tw_coacd::Decompose(&SheetInput.Mesh, &DefaultSettings, nullptr, &Result), tw_coacd::DecomposeFailed);
	EXPECT_STREQ(Result.Message, "A connected component has no reliably measurable enclosed volume.");
}

TEST(TarnwickCoACDDecompose, AcceptsTheLimitsOfItsRanges)
{
	FSolverMesh Tetrahedron;
	// Four vertices and four triangles are the fewest accepted, as three of either is refused.
	// Threshold 1.0 and 65536 hulls below are likewise the last values before the refusals in the
	// invalid-input table.
	Tetrahedron.Points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
	Tetrahedron.Triangles = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
	FInput Input(Tetrahedron);
	tw_coacd::Settings Settings = DefaultSettings;
	Settings.Threshold = 1.0;
	Settings.MaxHulls = 65536;
	Settings.Seed = 0xFFFFFFFFu;
	tw_coacd::Result Result{};
	EXPECT_EQ(tw_coacd::Decompose(&Input.Mesh, &Settings, nullptr, &Result), tw_coacd::DecomposeSucceeded) << Result.Message;
	EXPECT_GE(Result.HullCount, 1u);
	tw_coacd::FreeResult(&Result);
}

TEST(TarnwickCoACDDecompose, ChecksParallelOptionsBeforeTheInput)
{
	// Runs the jobs one after the other on the calling thread, so a declared concurrency of 4 does
	// not oblige the callback to use threads.
	static auto InlineParallelFor = [](void*, uint32 Count, tw_coacd::WorkFunction Work, void* Job) -> int32
	{
		for (uint32 Index = 0; Index < Count; ++Index)
		{
			Work(Job, int32(Index));
		}
		return 0;
	};
	struct FCase
	{
		// The first number is the declared size of the structure: 16 is refused, while 24 and the
		// larger 32 are accepted. The 257 case supplies a callback, so the concurrency alone is at
		// fault.
		tw_coacd::ParallelOptions Options;
		int32 Code;
		const char* Message;
	};
	const FCase Cases[] = {
		{{16, 1, nullptr, nullptr}, 0, "Unsupported parallel options: the structure is smaller than this library's."},
		{{24, 0, nullptr, nullptr}, 0, "The declared concurrency must be between 1 and 256."},
		{{24, 257, nullptr, InlineParallelFor}, 0, "The declared concurrency must be between 1 and 256."},
		{{24, 2, nullptr, nullptr}, 0, "A declared concurrency above 1 needs a parallel-for callback."},
		{{24, 1, nullptr, nullptr}, 1, ""},
		{{32, 4, nullptr, InlineParallelFor}, 1, ""},
	};
	FInput Input(TWTest::MakeBox({0, 0, 0}, {1, 1, 1}));
	for (const FCase& Case : Cases)
	{
		tw_coacd::Result Result{};
		EXPECT_EQ(tw_coacd::DecomposeParallel(&Input.Mesh, &DefaultSettings, nullptr, &Case.Options, &Result), Case.Code)
			<< Case.Message;
		EXPECT_STREQ(Result.Message, Case.Message);
		tw_coacd::FreeResult(&Result);
	}
	// Parallel options are checked even before the mesh is looked at.
	tw_coacd::Result Result{};
	EXPECT_EQ(tw_coacd::DecomposeParallel(nullptr, nullptr, nullptr, &Cases[0].Options, &Result), 0);
	EXPECT_STREQ(Result.Message, Cases[0].Message);
}

TEST(TarnwickCoACDDecompose, RefusesAFilledResultAndAcceptsItAfterFreeResult)
{
	FInput Input(TWTest::MakeBox({0, 0, 0}, {1, 1, 1}));
	EXPECT_EQ(tw_coacd::Decompose(&Input.Mesh, &DefaultSettings, nullptr, nullptr), tw_coacd::DecomposeFailed);

	tw_coacd::Result Result{};
	ASSERT_EQ(tw_coacd::Decompose(&Input.Mesh, &DefaultSettings, nullptr, &Result), tw_coacd::DecomposeSucceeded);
	tw_coacd::Hull* const Hulls = Result.Hulls;
	const uint64 Count = Result.HullCount;
	EXPECT_EQ(tw_coacd::Decompose(&Input.Mesh, &DefaultSettings, nullptr, &Result), tw_coacd::DecomposeFailed);
	EXPECT_STREQ(Result.Message, "Free the previous result before reuse.");
	// The refusal replaces the message but must keep the hulls, since this record holds the
	// pointer needed to free them.
	EXPECT_EQ(Result.Hulls, Hulls);
	EXPECT_EQ(Result.HullCount, Count);

	tw_coacd::FreeResult(&Result);
	EXPECT_TRUE(IsAllZero(Result));
	EXPECT_EQ(tw_coacd::Decompose(&Input.Mesh, &DefaultSettings, nullptr, &Result), tw_coacd::DecomposeSucceeded);
	tw_coacd::FreeResult(&Result);

	// A stray count without hulls is not an empty record either.
	Result.HullCount = 1;
	EXPECT_EQ(tw_coacd::Decompose(&Input.Mesh, &DefaultSettings, nullptr, &Result), tw_coacd::DecomposeFailed);
	EXPECT_STREQ(Result.Message, "Free the previous result before reuse.");
}

TEST(TarnwickCoACDDecompose, NestedSolveOnTheSameThreadIsRefusedAndTheOuterSolveGoesOn)
{
	FInput Input(TWTest::MakeBox({0, 0, 0}, {1, 1, 1}));
	FCallbackRecorder Recorder;
	// -1 matches neither expected code, so the checks at the end fail if the callback never gets
	// to the nested calls.
	int32 NestedCode = -1;
	std::string NestedMessage;
	int32 OtherThreadCode = -1;
	Recorder.OnProgress = [&]
	{
		// Acts while the log holds two steps, early in the outer solve. The inner calls pass no
		// callbacks, so they add nothing to Recorder and cannot trigger this hook again.
		if (Recorder.Progress.size() != 2)
		{
			return;
		}
		tw_coacd::Result Nested{};
		NestedCode = tw_coacd::Decompose(&Input.Mesh, &DefaultSettings, nullptr, &Nested);
		NestedMessage = Nested.Message;
		// The outer solve waits inside its callback meanwhile, so success here shows that the
		// refusal goes by thread and not by process.
		std::thread Other(
			[&]
			{
				tw_coacd::Result OnOtherThread{};
				OtherThreadCode = tw_coacd::Decompose(&Input.Mesh, &DefaultSettings, nullptr, &OnOtherThread);
				tw_coacd::FreeResult(&OnOtherThread);
			});
		Other.join();
	};
	const tw_coacd::Callbacks Callbacks = Recorder.Make();
	tw_coacd::Result Result{};
	EXPECT_EQ(tw_coacd::Decompose(&Input.Mesh, &DefaultSettings, &Callbacks, &Result), tw_coacd::DecomposeSucceeded);
	EXPECT_EQ(NestedCode, tw_coacd::DecomposeFailed);
	EXPECT_EQ(NestedMessage, "Reentrant CoACD callbacks are not supported.");
	EXPECT_EQ(OtherThreadCode, tw_coacd::DecomposeSucceeded);
	// The outer solve kept its progress window and ran to completion.
	ExpectMonotoneFromZeroToOne(Recorder.Progress);
	// The same fraction as for an undisturbed single shell, so neither inner call shifted the
	// outer progress.
	EXPECT_NEAR(FractionOf(Recorder.Progress, "Preparing convex pieces"), 0.855, 1e-12);
	tw_coacd::FreeResult(&Result);
}
