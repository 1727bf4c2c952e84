/*
 * Runs collision generation on small meshes and checks the shapes, notes, warnings and errors it
 * returns, along with its progress calls, cancellation, backend fallbacks and retries. Many tests
 * put scripted backends into the process-wide registry through FRegistryScope and select them by
 * name in the settings, so the solver's answer is known and its runs can be counted. Others use
 * the built-in Primitives backend to check real shapes, and one calls the clearance sampling step
 * directly on a generation state. As the registry is shared, a scope has to stay alive for as long
 * as its backends are needed, and tests that hold one must not run at the same time in one
 * process.
 */
#include "Core/Decomposition/TWGenerateCollision.h"

#include "Authoring/TWDecompositionSettings.h"
#include "Core/Decomposition/TWDecompositionBackendRegistry.h"
#include "Core/Decomposition/TWGenerationState.h"
#include "Core/Decomposition/TWGenerationTestMeshes.h"
#include "Core/Queries/TWPreparedShape.h"
#include "Core/Queries/TWQueryTestShapes.h"
#include "Core/Queries/TWWalkableClearance.h"
#include "TWCancellationToken.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <limits>

using namespace TWGenerationTest;

namespace
{
using FAnswer = std::function<FTWCollisionResult(const FTWDecompositionRequest&)>;

// A backend whose answer a test scripts; counts its runs.
class FGenerationScriptedBackend final : public ITWDecompositionBackend
{
public:
	FGenerationScriptedBackend(FName InName, FAnswer InAnswer, bool bInAvailable)
		: Name(InName), Answer(MoveTemp(InAnswer)), bAvailable(bInAvailable)
	{
	}
	FName GetName() const override { return Name; }
	FText GetDisplayName() const override { return FText::FromName(Name); }
	bool IsAvailable() const override { return bAvailable; }
	bool PassesListFilter() const override { return true; }
	FTWCollisionResult Decompose(const FTWDecompositionRequest& Request) const override
	{
		++Runs;
		return Answer(Request);
	}

	// Mutable because Decompose is const, and atomic so that the count holds whichever thread runs
	// the backend. Tests set it back to 0 between runs.
	mutable std::atomic<int32> Runs{0};

private:
	FName Name;
	FAnswer Answer;
	bool bAvailable;
};

// Registers scripted backends in the process-wide registry for one test and restores the registry afterwards.
class FRegistryScope
{
public:
	// Takes out each name the test touched, then registers the backend that stood there before. A
	// null entry marks a name that was unknown at first, so it is only removed. This also runs
	// when a failed ASSERT leaves the test early.
	~FRegistryScope()
	{
		for (const auto& [Name, Backend] : Saved)
		{
			FTWDecompositionBackendRegistry::Get().Unregister(Name);
			if (Backend)
			{
				FTWDecompositionBackendRegistry::Get().Register(Backend.ToSharedRef());
			}
		}
	}
	// The returned reference is valid only while the registry holds the backend: until the same
	// name is added or removed again, or the scope ends.
	FGenerationScriptedBackend& Add(const TCHAR* Name, FAnswer Answer, bool bAvailable = true)
	{
		Remove(Name);
		const TSharedRef<FGenerationScriptedBackend, ESPMode::ThreadSafe> Backend =
			MakeShared<FGenerationScriptedBackend, ESPMode::ThreadSafe>(FName(Name), MoveTemp(Answer), bAvailable);
		FTWDecompositionBackendRegistry::Get().Register(Backend);
		return *Backend;
	}
	void Remove(const TCHAR* Name)
	{
		// Only the first touch of a name is saved. When a test adds Scripted twice, a second save
		// would keep the first scripted backend and the destructor would bring that one back.
		if (!Saved.Contains(FName(Name)))
		{
			// Find gives null for an unknown name, and the null is stored on purpose, as the
			// destructor needs the name to remove it.
			Saved.Add(FName(Name), FTWDecompositionBackendRegistry::Get().Find(Name));
		}
		FTWDecompositionBackendRegistry::Get().Unregister(Name);
	}

private:
	TMap<FName, TSharedPtr<ITWDecompositionBackend, ESPMode::ThreadSafe>> Saved;
};

FTWShape HullOf(const FTWMesh& Mesh)
{
	return TWQueryTest::MakeConvex(Mesh.Vertices);
}

// Answers with one hull around the mesh in the request, which is the mesh after any preparation.
// It ignores the settings, so limits are enforced by the generator alone.
FAnswer Succeeds()
{
	return [](const FTWDecompositionRequest& Request)
	{
		FTWCollisionResult Result;
		Result.Shapes.Add(HullOf(*Request.Mesh));
		return Result;
	};
}

// The solver statuses a scripted failure carries.
enum class EFailure : uint8
{
	// Sets neither status flag, so the failure goes back to the caller without a try on Native.
	Plain,
	NotManifold,
	ComponentsExceedHullBudget,
};

FAnswer Fails(const TCHAR* Error, EFailure Status = EFailure::Plain)
{
	// Error is captured as a bare pointer, so it must point to text that outlives the backend,
	// such as the literals used here.
	return [Error, Status](const FTWDecompositionRequest&)
	{
		FTWCollisionResult Result;
		Result.Error = Error;
		// These flags, not the error text, decide whether Native takes over.
		Result.bSolverInputNotManifold = Status == EFailure::NotManifold;
		Result.bSolverComponentsExceedHullBudget = Status == EFailure::ComponentsExceedHullBudget;
		return Result;
	};
}

struct FProgressLog
{
	TArray<TPair<double, FString>> Calls;
	FTWGenerationProgress Function()
	{
		// The function holds this log's address, so the log must stay in place for as long as
		// generation may report progress.
		return [this](double Fraction, const FString& Text) { Calls.Add({Fraction, Text}); };
	}
};

// An empty Ids list means the whole mesh, not an empty selection.
FTWCollisionResult Generate(const FTWMesh& Mesh, const FTWDecompositionSettings& Settings, const TArray<int32>& Ids = {},
							const FTWCancellationToken& Token = FTWCancellationToken())
{
	return TW::GenerateCollision(Mesh, Ids, Settings, Token, FTWGenerationProgress());
}

// A cancelled run gives back no partial work: the shapes, warnings and notes gathered before the
// stop must be gone, and so must the backend's name.
void ExpectCancelled(const FTWCollisionResult& Result, const FString& Context)
{
	EXPECT_TRUE(Result.bCancelled) << *Context;
	EXPECT_EQ(Result.Error, TEXT("Collision generation was cancelled or exceeded its time budget.")) << *Context;
	EXPECT_TRUE(Result.Shapes.IsEmpty() && Result.Warnings.IsEmpty() && Result.Notes.IsEmpty()) << *Context;
	EXPECT_EQ(Result.BackendUsed, NAME_None) << *Context;
}

const FTWMesh& Cube()
{
	// Static, so the reference stays valid after the call; the generation state built in the
	// sampling test needs that, since it borrows its mesh.
	static const FTWMesh Mesh = MakeCube(FVector3d::ZeroVector, 20.0);
	return Mesh;
}
} // namespace

TEST(TWGenerateCollision, SettingsAreCheckedAtAndPastEachLimit)
{
	// NaN compares false with every number, so a check that only asks whether a value is below the
	// minimum or above the maximum would let it through.
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	const double Inf = std::numeric_limits<double>::infinity();
	using FChange = std::function<void(FTWDecompositionSettings&)>;
	struct FCase
	{
		const char* Name;
		FChange Change;
		bool bAccepted;
	};
	// Each integer limit is tried on both sides: 1 to 1024 hulls, 4 to 255 vertices, 100 to
	// 1000000 samples, 1 to 10000 iterations and a depth of 1 to 10 are accepted. Threshold must
	// lie above 0 and may reach 1, while the two tolerances and the minimum volume may be 0 but
	// not negative.
	const FCase Cases[] = {
		{"MaxHulls 0", [](auto& S) { S.MaxHulls = 0; }, false},
		{"MaxHulls 1", [](auto& S) { S.MaxHulls = 1; }, true},
		{"MaxHulls 1024", [](auto& S) { S.MaxHulls = 1024; }, true},
		{"MaxHulls 1025", [](auto& S) { S.MaxHulls = 1025; }, false},
		{"MaxVertices 3", [](auto& S) { S.MaxVertices = 3; }, false},
		{"MaxVertices 4", [](auto& S) { S.MaxVertices = 4; }, true},
		{"MaxVertices 255", [](auto& S) { S.MaxVertices = 255; }, true},
		{"MaxVertices 256", [](auto& S) { S.MaxVertices = 256; }, false},
		{"Threshold 0", [](auto& S) { S.Threshold = 0.0; }, false},
		{"Threshold NaN", [NaN](auto& S) { S.Threshold = NaN; }, false},
		{"Threshold 1", [](auto& S) { S.Threshold = 1.0; }, true},
		{"Threshold 1.0001", [](auto& S) { S.Threshold = 1.0001; }, false},
		{"SampleResolution 99", [](auto& S) { S.SampleResolution = 99; }, false},
		{"SampleResolution 100", [](auto& S) { S.SampleResolution = 100; }, true},
		{"SampleResolution 1000000", [](auto& S) { S.SampleResolution = 1000000; }, true},
		{"SampleResolution 1000001", [](auto& S) { S.SampleResolution = 1000001; }, false},
		{"SearchIterations 0", [](auto& S) { S.SearchIterations = 0; }, false},
		{"SearchIterations 1", [](auto& S) { S.SearchIterations = 1; }, true},
		{"SearchIterations 10000", [](auto& S) { S.SearchIterations = 10000; }, true},
		{"SearchIterations 10001", [](auto& S) { S.SearchIterations = 10001; }, false},
		{"SearchDepth 0", [](auto& S) { S.SearchDepth = 0; }, false},
		{"SearchDepth 1", [](auto& S) { S.SearchDepth = 1; }, true},
		{"SearchDepth 10", [](auto& S) { S.SearchDepth = 10; }, true},
		{"SearchDepth 11", [](auto& S) { S.SearchDepth = 11; }, false},
		{"PrimitiveTolerance -0.1", [](auto& S) { S.PrimitiveTolerance = -0.1; }, false},
		{"PrimitiveTolerance inf", [Inf](auto& S) { S.PrimitiveTolerance = Inf; }, false},
		{"tolerances 0", [](auto& S) { S.PrimitiveTolerance = S.MergeTolerance = S.MinVolume = 0.0; }, true},
		{"MergeTolerance -1", [](auto& S) { S.MergeTolerance = -1.0; }, false},
		{"MergeTolerance inf", [Inf](auto& S) { S.MergeTolerance = Inf; }, false},
		{"MinVolume -1", [](auto& S) { S.MinVolume = -1.0; }, false},
		{"MinVolume NaN", [NaN](auto& S) { S.MinVolume = NaN; }, false},
		{"NegativeSpaceRadius 0", [](auto& S) { S.NegativeSpaceRadius = 0.0; }, false},
	};
	FRegistryScope Scope;
	// The scripted backend answers at once, so accepting a setting such as 1000000 samples costs
	// no real solve.
	Scope.Add(TEXT("Scripted"), Succeeds());
	for (const FCase& Case : Cases)
	{
		FTWDecompositionSettings Settings;
		Settings.BackendName = TEXT("Scripted");
		Case.Change(Settings);
		const FTWCollisionResult Result = Generate(Cube(), Settings);
		if (Case.bAccepted)
		{
			EXPECT_TRUE(Result.IsUsable()) << Case.Name << ": " << *Result.Error;
		}
		else
		{
			EXPECT_EQ(Result.Error, TEXT("Invalid decomposition settings.")) << Case.Name;
			EXPECT_TRUE(Result.Shapes.IsEmpty() && Result.Warnings.IsEmpty() && Result.Notes.IsEmpty()) << Case.Name;
			// Settings are rejected before a backend is chosen, so no name is reported.
			EXPECT_EQ(Result.BackendUsed, NAME_None) << Case.Name;
		}
	}
}

TEST(TWGenerateCollision, BackendChoiceFollowsProtectionSubstitutesAndFallbacks)
{
	const TCHAR* const NotManifold = TEXT("The mesh is not a 2-manifold!");
	struct FCase
	{
		const char* Name;
		const TCHAR* BackendName;
		bool bProtect;
		std::function<void(FRegistryScope&)> Setup;
		const TCHAR* BackendUsed; // nullptr: the request fails
		const TCHAR* Error;
		const TCHAR* Note;
		const TCHAR* FirstWarning;
	};
	// Each row scripts just the backends its path can reach. The lower-case vantor row shows that
	// the name is matched whatever its case, and that CoACD is put in its place before the lookup,
	// since the error names CoACD and not the backend asked for.
	const FCase Cases[] = {
		{"protection runs Native", TEXT("CoACD"), true, [](FRegistryScope& S) { S.Add(TEXT("Native"), Succeeds()); },
		 TEXT("Native"), TEXT(""), TEXT("Native Unreal was used to protect sampled navigation space."), nullptr},
		{"protection asking for Native adds no note", TEXT("Native"), true,
		 [](FRegistryScope& S) { S.Add(TEXT("Native"), Succeeds()); }, TEXT("Native"), TEXT(""), nullptr, nullptr},
		{"Vantor runs CoACD", TEXT("Vantor"), false, [](FRegistryScope& S) { S.Add(TEXT("CoACD"), Succeeds()); }, TEXT("CoACD"),
		 TEXT(""), nullptr, TEXT("Vantor is unavailable. CoACD CPU was used for this request.")},
		{"Vantor without CoACD", TEXT("vantor"), false, [](FRegistryScope& S) { S.Remove(TEXT("CoACD")); }, nullptr,
		 TEXT("Decomposition backend 'CoACD' is unavailable."), nullptr, nullptr},
		{"unknown name", TEXT("NoSuchBackend"), false, [](FRegistryScope&) {}, nullptr,
		 TEXT("Decomposition backend 'NoSuchBackend' is unavailable."), nullptr, nullptr},
		{"unavailable backend", TEXT("Offline"), false, [](FRegistryScope& S) { S.Add(TEXT("Offline"), Succeeds(), false); },
		 nullptr, TEXT("Decomposition backend 'Offline' is unavailable."), nullptr, nullptr},
		{"Native takes over a non-manifold solver failure", TEXT("CoACD"), false,
		 [NotManifold](FRegistryScope& S)
		 {
			 S.Add(TEXT("CoACD"), Fails(NotManifold, EFailure::NotManifold));
			 S.Add(TEXT("Native"), Succeeds());
		 },
		 TEXT("Native"), TEXT(""), nullptr,
		 TEXT("CoACD could not decompose this mesh (The mesh is not a 2-manifold!), so Native Unreal was used.")},
		{"Native takes over when the solver has more shells than hulls", TEXT("CoACD"), false,
		 [](FRegistryScope& S)
		 {
			 S.Add(TEXT("CoACD"), Fails(TEXT("The hull budget is smaller than the number of connected components; increase "
											 "MaxHulls or combine the source geometry."),
										EFailure::ComponentsExceedHullBudget));
			 S.Add(TEXT("Native"), Succeeds());
		 },
		 TEXT("Native"), TEXT(""), nullptr,
		 TEXT("CoACD could not decompose this mesh (The hull budget is smaller than the number of connected components; "
			  "increase MaxHulls or combine the source geometry.), so Native Unreal was used.")},
		{"a failing Native keeps the first failure", TEXT("CoACD"), false,
		 [NotManifold](FRegistryScope& S)
		 {
			 S.Add(TEXT("CoACD"), Fails(NotManifold, EFailure::NotManifold));
			 S.Add(TEXT("Native"), Fails(TEXT("native failed")));
		 },
		 nullptr, NotManifold, nullptr, nullptr},
		{"other solver failures are returned as they are", TEXT("CoACD"), false,
		 [](FRegistryScope& S)
		 {
			 S.Add(TEXT("CoACD"), Fails(TEXT("Wrong clip proposal!")));
			 S.Add(TEXT("Native"), Succeeds());
		 },
		 nullptr, TEXT("Wrong clip proposal!"), nullptr, nullptr},
		{"the fallback follows the status, not the wording", TEXT("CoACD"), false,
		 [](FRegistryScope& S)
		 {
			 // Nearly the wording of the hull-budget failure above, but with the plain status, so
			 // the working Native backend must stay unused.
			 S.Add(TEXT("CoACD"), Fails(TEXT("The hull budget is smaller than the number of connected components.")));
			 S.Add(TEXT("Native"), Succeeds());
		 },
		 nullptr, TEXT("The hull budget is smaller than the number of connected components."), nullptr, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		// One scope for each row, so a backend scripted or removed for one row is undone before
		// the next.
		FRegistryScope Scope;
		Case.Setup(Scope);
		FTWDecompositionSettings Settings;
		Settings.BackendName = Case.BackendName;
		Settings.bProtectNegativeSpace = Case.bProtect;
		const FTWCollisionResult Result = Generate(Cube(), Settings);
		EXPECT_EQ(Result.Error, FString(Case.Error)) << Case.Name;
		if (Case.BackendUsed)
		{
			EXPECT_TRUE(Result.IsUsable()) << Case.Name;
			EXPECT_EQ(Result.BackendUsed, FName(Case.BackendUsed)) << Case.Name;
		}
		else
		{
			EXPECT_TRUE(Result.Shapes.IsEmpty()) << Case.Name;
		}
		// Only whether Note is set counts here, as the text looked for is fixed. A row that
		// expects some other note would need a check of its own.
		EXPECT_EQ(Result.Notes.Contains(FString(TEXT("Native Unreal was used to protect sampled navigation space."))),
				  Case.Note != nullptr)
			<< Case.Name;
		if (Case.FirstWarning)
		{
			// An ASSERT, because the next line reads the first element.
			ASSERT_FALSE(Result.Warnings.IsEmpty()) << Case.Name;
			EXPECT_EQ(Result.Warnings[0], FString(Case.FirstWarning)) << Case.Name;
		}
	}
	// The failing first run under another name keeps its backend.
	FRegistryScope Scope;
	Scope.Add(TEXT("CoACD"), Fails(TEXT("Wrong clip proposal!")));
	// The default settings lead to CoACD, and a plain failure there is final, so the result still
	// tells which backend failed.
	EXPECT_EQ(Generate(Cube(), FTWDecompositionSettings()).BackendUsed, FName(TEXT("CoACD")));
}

TEST(TWGenerateCollision, ProgressTimingAndNamesFollowTheRun)
{
	FRegistryScope Scope;
	Scope.Add(TEXT("Scripted"), Succeeds());
	FTWDecompositionSettings Settings;
	Settings.BackendName = TEXT("Scripted");
	FProgressLog Log;
	FTWMesh Mesh = Cube();
	AppendMesh(Mesh, MakeCube(FVector3d(100, 0, 0), 2.0));
	// Painted: the first cube only, so the thin-paint cover runs.
	TArray<int32> Paint;
	// A cube has 12 triangles, two for each of its six faces, and AppendMesh puts the second
	// cube's behind them, so 0 to 11 are the first cube.
	for (int32 Triangle = 0; Triangle < 12; ++Triangle)
	{
		Paint.Add(Triangle);
	}
	const FTWCollisionResult Result = TW::GenerateCollision(Mesh, Paint, Settings, FTWCancellationToken(), Log.Function());
	ASSERT_TRUE(Result.IsUsable()) << *Result.Error;
	// The scripted backend reports no progress, so these three calls come from the generator
	// itself. An ASSERT, since the lines below index all three.
	ASSERT_EQ(Log.Calls.Num(), 3);
	EXPECT_EQ(Log.Calls[0].Key, 0.0);
	EXPECT_EQ(Log.Calls[0].Value, TEXT("Preparing collision"));
	EXPECT_EQ(Log.Calls[1].Key, 0.95);
	EXPECT_EQ(Log.Calls[1].Value, TEXT("Covering thin paint"));
	EXPECT_EQ(Log.Calls[2].Key, 1.0);
	EXPECT_EQ(Log.Calls[2].Value, TEXT("Collision ready"));
	EXPECT_GT(Result.SolveSeconds, 0.0);
	EXPECT_EQ(Result.BackendUsed, FName(TEXT("Scripted")));
	ASSERT_EQ(Result.Shapes.Num(), 1);
	// The generator numbers elements from 1 and uses the number for both name and id, so neither
	// is random.
	EXPECT_EQ(Result.Shapes[0].Name, FName(TEXT("Hull_001")));
	EXPECT_EQ(Result.Shapes[0].HullId, FGuid(0, 0, 0, 1));

	// A failure ends with the stopped text; an early failure makes no final call.
	Log.Calls.Reset();
	// Takes the place of the succeeding backend under the same name; the scope still remembers
	// what stood there before the test.
	Scope.Add(TEXT("Scripted"), Fails(TEXT("scripted failure")));
	const FTWCollisionResult Failed = TW::GenerateCollision(Cube(), {}, Settings, FTWCancellationToken(), Log.Function());
	EXPECT_EQ(Failed.Error, TEXT("scripted failure"));
	ASSERT_FALSE(Log.Calls.IsEmpty());
	EXPECT_EQ(Log.Calls.Last().Value, TEXT("Collision generation stopped"));
	Log.Calls.Reset();
	// Invalid settings end the call before the first progress report, so not even the opening text
	// is logged.
	Settings.MaxHulls = 0;
	(void)TW::GenerateCollision(Cube(), {}, Settings, FTWCancellationToken(), Log.Function());
	EXPECT_TRUE(Log.Calls.IsEmpty());
}

TEST(TWGenerateCollision, ACancelAtAnyStageReturnsTheCancelledResultOnly)
{
	// A token stopped before the start: no progress call at all.
	FTWCancellationToken Stopped;
	Stopped.Cancel();
	FProgressLog Log;
	ExpectCancelled(TW::GenerateCollision(Cube(), {}, FTWDecompositionSettings(), Stopped, Log.Function()), TEXT("before"));
	EXPECT_TRUE(Log.Calls.IsEmpty());

	// Then a stop at the N-th progress call, for every call before the last that a painted open patch on the
	// Primitives backend makes (closing, preparing, the backend's own calls, thin paint).
	FTWMesh Mesh = MakeCube(FVector3d::ZeroVector, 20.0);
	AppendMesh(Mesh, MakeBox(FVector3d(40, 0, 0), FVector3d(60, 20, 4)));
	// Leaves out triangles 2 and 3, one face of the cube, and takes 12 to 17, half of the second
	// box, so both painted patches are open.
	TArray<int32> Paint = {0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
	FTWDecompositionSettings Settings;
	Settings.BackendName = TEXT("Primitives");
	// An undisturbed run counts the progress calls and records their texts. The loop below relies
	// on later runs making the same calls in the same order up to their stop.
	const FTWCollisionResult Full = TW::GenerateCollision(Mesh, Paint, Settings, FTWCancellationToken(), Log.Function());
	ASSERT_TRUE(Full.IsUsable()) << *Full.Error;
	const int32 Calls = Log.Calls.Num();
	ASSERT_GE(Calls, 3);
	EXPECT_EQ(Log.Calls.Last().Value, TEXT("Collision ready"));
	// The last call is left out because it reports success, when there is nothing left to stop.
	// With 5 calls, StopAt runs from 1 to 4.
	for (int32 StopAt = 1; StopAt < Calls; ++StopAt)
	{
		FTWCancellationToken Token;
		int32 Seen = 0;
		TArray<FString> Texts;
		// The token is stopped from inside the callback, so the stop falls at a known stage and
		// not at a moment that depends on timing.
		const FTWGenerationProgress Progress = [&](double, const FString& Text)
		{
			Texts.Add(Text);
			if (++Seen == StopAt)
			{
				Token.Cancel();
			}
		};
		const FTWCollisionResult Result = TW::GenerateCollision(Mesh, Paint, Settings, Token, Progress);
		// StopAt counts from 1 and the log from 0, hence the minus one.
		const FString Context = FString::Printf(TEXT("stop at call %d (%s)"), StopAt, *Log.Calls[StopAt - 1].Value);
		ExpectCancelled(Result, Context);
		// Runs that reach the end say so; the early returns make no final call.
		EXPECT_TRUE(Texts.Num() == StopAt || Texts.Last() == TEXT("Collision generation stopped")) << *Context;
	}
}

TEST(TWGenerateCollision, AStopDuringClearanceSamplingCarriesTheCommonText)
{
	FTWCancellationToken Token;
	FTWDecompositionSettings Settings;
	Settings.bProtectWalkableClearance = true;
	// The state borrows everything it is given, so each argument outlives it.
	const FTWGenerationProgress NoProgress;
	const FTWCancellationToken Running;
	FTWGenerationState State(Cube(), {}, Settings, Token, NoProgress);
	// The sampling step is called on its own here, so the prepared mesh it works on is filled in
	// by hand.
	State.PreparedMesh = Cube();
	FTWWalkableClearance Clearance;
	ASSERT_TRUE(TW::SampleGenerationClearance(State, Clearance));
	// The state refers to this token and holds no copy, so a stop made after its construction
	// still reaches it. The call before shows that the same state samples well until then.
	Token.Cancel();
	EXPECT_FALSE(TW::SampleGenerationClearance(State, Clearance));
	ExpectCancelled(State.Result, TEXT("sampling"));

	// A sampler failure that is not a stop keeps the sampler's message.
	FTWGenerationState Invalid(Cube(), {}, Settings, Running, NoProgress);
	// The change reaches the state built above because the state borrows Settings. That state was
	// also given the Running token, as the stopped one would end the call as cancelled and hide
	// this error.
	Settings.WalkableMaxSamples = 1;
	Invalid.PreparedMesh = Cube();
	EXPECT_FALSE(TW::SampleGenerationClearance(Invalid, Clearance));
	EXPECT_EQ(Invalid.Result.Error, TEXT("Invalid walkable-clearance settings."));
	EXPECT_FALSE(Invalid.Result.bCancelled);
}

TEST(TWGenerateCollision, OpenPaintBecomesASolidOrOneConvexWithItsWarning)
{
	const FTWMesh CubeMesh = MakeCube(FVector3d::ZeroVector, 20.0);
	const FTWMesh Ball = TWQueryTest::MakeSphereMesh(FVector3d::ZeroVector, 10.0, 12, 16);
	TArray<int32> LowerBall;
	for (int32 Triangle = 0; Triangle < Ball.Triangles.Num(); ++Triangle)
	{
		const FIntVector3& T = Ball.Triangles[Triangle];
		// The sum of the three heights has the sign of the triangle's centroid height, so this
		// picks the half of the ball below z = 0.
		if (Ball.Vertices[T.X].Z + Ball.Vertices[T.Y].Z + Ball.Vertices[T.Z].Z < 0.0)
		{
			LowerBall.Add(Triangle);
		}
	}
	// Two by two cells, which makes 8 triangles over a square of 10 by 10.
	const FTWMesh Sheet = MakeSquareGrid(2, 10.0);
	FTWMesh DoubleSided = Sheet;
	for (const FIntVector3& T : Sheet.Triangles)
	{
		// Swapping the last two corners turns the triangle over, so each one gets a partner facing
		// the other way. The sheet then has no open side, yet still encloses nothing.
		DoubleSided.Triangles.Add(FIntVector3(T.X, T.Z, T.Y));
	}
	const TCHAR* const WholeFit = TEXT("The mesh encloses no volume to split, so Auto fitted one convex.");
	const TCHAR* const PaintFit = TEXT("The painted patch encloses no volume to split, so Auto fitted one convex. Paint "
									   "around the part, or use Grow, to follow its shape.");
	struct FCase
	{
		const char* Name;
		const FTWMesh* Mesh;
		TArray<int32> Paint;
		bool bProtect;
		const TCHAR* BackendUsed; // nullptr: fails
		const TCHAR* Warning;
		double SlabThickness; // 0: not a slab
		double Volume;		  // of the one element; 0: not checked
	};
	// The rims of the open box and of the bowl are planar: the preparation caps them, so the solid is the closed box
	// or half ball itself, with no winding-field closing.
	const double HalfBall = SixSignedVolume(Ball) / 12.0;
	// The expected volumes follow from the sizes: the cube gives 20 x 20 x 20 = 8000 and a card 10
	// x 10 x 0.1 = 10. SixSignedVolume is six times the ball's volume, so dividing it by 12 leaves
	// half the ball.
	const FCase Cases[] = {
		{"open box", &CubeMesh, {0, 1, 4, 5, 6, 7, 8, 9, 10, 11}, false, TEXT("Primitives"), nullptr, 0.0, 8000.0},
		{"inside of a bowl", &Ball, LowerBall, false, TEXT("Primitives"), nullptr, 0.0, HalfBall},
		{"single sheet", &Sheet, {}, false, TEXT("Fit"), WholeFit, 0.1, 10.0},
		{"painted flat card", &Sheet, {0, 1, 2, 3, 4, 5, 6, 7}, false, TEXT("Fit"), PaintFit, 0.1, 10.0},
		{"flat card under protection", &Sheet, {}, true, nullptr, nullptr, 0.0, 0.0},
		{"double-sided sheet", &DoubleSided, {}, false, TEXT("Fit"), WholeFit, 0.1, 10.0},
	};
	for (const FCase& Case : Cases)
	{
		FTWDecompositionSettings Settings;
		Settings.BackendName = TEXT("Primitives");
		Settings.bProtectNegativeSpace = Case.bProtect;
		const FTWCollisionResult Result = Generate(*Case.Mesh, Settings, Case.Paint);
		if (!Case.BackendUsed)
		{
			EXPECT_TRUE(Result.Shapes.IsEmpty()) << Case.Name;
			EXPECT_FALSE(Result.Error.IsEmpty()) << Case.Name;
			// A failed result has no shape for the checks below to read.
			continue;
		}
		ASSERT_TRUE(Result.IsUsable()) << Case.Name << ": " << *Result.Error;
		EXPECT_EQ(Result.BackendUsed, FName(Case.BackendUsed)) << Case.Name;
		if (Case.Warning)
		{
			// Compares the whole list, so a second warning would fail the case too.
			EXPECT_EQ(Result.Warnings, TArray<FString>{Case.Warning}) << Case.Name;
		}
		ASSERT_EQ(Result.Shapes.Num(), 1) << Case.Name;
		// Closing by the winding field leaves a note, while capping a planar rim does not, so an
		// empty list shows which of the two happened.
		EXPECT_TRUE(Result.Notes.IsEmpty()) << Case.Name << ": nothing was closed";
		// Within the primitive fit's reach of the solid (a sphere or box may stand for the hull up to 0.25 cm).
		EXPECT_NEAR(TW::ComputeShapeVolume(Result.Shapes[0]), Case.Volume, 0.1 * Case.Volume) << Case.Name;
		if (Case.SlabThickness > 0.0)
		{
			// ForceInit starts an empty box that takes its first extent from the first vertex, so
			// the origin is not pulled in.
			FBox Bounds(ForceInit);
			for (const FVector& Vertex : Result.Shapes[0].Vertices)
			{
				Bounds += Vertex;
			}
			// The cards are flat in z, so the height of the hull is all thickness added by the
			// fit. This is checked far more tightly than the volume, which may be off by a tenth.
			EXPECT_NEAR(Bounds.Max.Z - Bounds.Min.Z, Case.SlabThickness, 1e-6) << Case.Name;
		}
	}
	FTWDecompositionSettings Protected;
	Protected.bProtectNegativeSpace = true;
	// Under protection a flat mesh is refused, where the cases above gave it a slab 0.1 thick.
	EXPECT_EQ(Generate(Sheet, Protected).Error, TEXT("The mesh is flat or encloses no volume, so Auto has nothing to split."));
}

TEST(TWGenerateCollision, TheRetryAfterClosingRunsAtMostOnce)
{
	FRegistryScope Scope;
	// It fails on each run, so Runs shows how many attempts the generator allows itself. The plain
	// status keeps the Native fallback out of the count.
	FGenerationScriptedBackend& Backend = Scope.Add(TEXT("Scripted"), Fails(TEXT("scripted failure")));
	FTWDecompositionSettings Settings;
	Settings.BackendName = TEXT("Scripted");
	// An open box: prepared (its planar hole capped) and run, then closed by the winding field and run once more.
	const FTWMesh CubeMesh = MakeCube(FVector3d::ZeroVector, 20.0);
	const TArray<int32> OpenBox = {0, 1, 4, 5, 6, 7, 8, 9, 10, 11};
	FTWCollisionResult Result = Generate(CubeMesh, Settings, OpenBox);
	EXPECT_EQ(Backend.Runs, 2);
	// Both attempts failed, and the backend's own message is what remains.
	EXPECT_EQ(Result.Error, TEXT("scripted failure"));
	EXPECT_TRUE(Result.Notes.Contains(FString(TEXT("Closed the open edges of the painted selection."))));

	// Paint the preparation cannot clean is closed first, and the closed run is not retried.
	Backend.Runs = 0;
	FTWMesh Holes = TWQueryTest::MakeSphereMesh(FVector3d::ZeroVector, 10.0, 12, 16);
	// Removes triangles 40 to 42. The next call works on the shortened list, so its 100 to 102 are
	// the ball's former 103 to 105, which makes two separate holes.
	Holes.Triangles.RemoveAt(40, 3);
	Holes.Triangles.RemoveAt(100, 3);
	Result = Generate(Holes, Settings);
	EXPECT_EQ(Backend.Runs, 1);
	EXPECT_TRUE(Result.Notes.Contains(FString(TEXT("Closed the mesh's open edges before decomposing it."))));

	// bPreprocess off: no clean-up, no closing, no retry.
	Backend.Runs = 0;
	// The same open box ran twice above, so a single run here comes from this switch alone.
	Settings.bPreprocess = false;
	Result = Generate(CubeMesh, Settings, OpenBox);
	EXPECT_EQ(Backend.Runs, 1);
	EXPECT_TRUE(Result.Notes.IsEmpty());
}

namespace
{
// Count unit boxes far from every fixture, as a backend's elements.
TArray<FTWShape> FarBoxes(int32 Count)
{
	TArray<FTWShape> Shapes;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		// Each box is 1 wide and starts 3 after the last, at x = 1000, 1003, 1006 and so on, so a
		// gap of 2 keeps them apart. They cover none of the meshes and serve to use up hulls.
		const FVector3d Min(1000.0 + 3.0 * Index, 0.0, 0.0);
		Shapes.Add(TWQueryTest::MakeConvex(MakeBox(Min, Min + FVector3d(1.0)).Vertices));
	}
	return Shapes;
}
} // namespace

TEST(TWGenerateCollision, UnderWalkableProtectionDegenerateOrIntrudingElementsFailTheRequest)
{
	// A floor whose top at z = 0 is walkable; the clearance above it must stay free.
	const FTWMesh Floor = MakeBox(FVector3d(-50, -50, -4), FVector3d(50, 50, 0));
	// Stands on the floor's top and reaches z = 10, so it fills space a walker would need.
	const FTWShape OnTheFloor = TWQueryTest::MakeConvex(MakeBox(FVector3d(-30, -30, 0), FVector3d(30, 30, 10)).Vertices);
	// Four corners in one plane: a hull without volume. It lies at y = 50 to 60, clear of the far
	// boxes, which end at y = 1.
	const FTWShape Flat = TWQueryTest::MakeConvex({{1000, 50, 0}, {1010, 50, 0}, {1000, 60, 0}, {1010, 60, 0}});
	struct FCase
	{
		const char* Name;
		TArray<FTWShape> Extra;
		const TCHAR* Start; // nullptr: the result is usable
	};
	// The totals include the nine far boxes: 9 + 1 = 10 and 9 + 2 = 11. In the last row the floor
	// element intrudes as well, but the test for flat elements comes first and its message is the
	// one reported.
	const FCase Cases[] = {
		{"clear elements", {}, nullptr},
		{"one element in the clearance",
		 {OnTheFloor},
		 TEXT("1 of 10 convex elements from Native intrude into sampled walkable "
			  "clearance. Collision intrudes ")},
		{"flat elements come first",
		 {Flat, OnTheFloor},
		 TEXT("1 of 11 convex elements from Native are degenerate (flat, collinear or non-finite) and cannot be used as "
			  "collision. ")},
	};
	for (const FCase& Case : Cases)
	{
		FRegistryScope Scope;
		TArray<FTWShape> Elements = FarBoxes(9);
		Elements.Append(Case.Extra);
		bool bClearanceGiven = false;
		// Walkable protection sends the request to Native, so that is the name to script. The
		// lambda refers to locals of this loop pass and must not be run after it.
		Scope.Add(TEXT("Native"),
				  [&Elements, &bClearanceGiven](const FTWDecompositionRequest& Request)
				  {
					  // The pointer is tested first because a request need not carry a clearance.
					  bClearanceGiven = Request.WalkableClearance && !Request.WalkableClearance->IsEmpty();
					  FTWCollisionResult Result;
					  Result.Shapes = Elements;
					  return Result;
				  });
		FTWDecompositionSettings Settings;
		Settings.bProtectWalkableClearance = true;
		const FTWCollisionResult Result = Generate(Floor, Settings);
		// Without this check the clear row would also pass if no clearance had been sampled at
		// all.
		EXPECT_TRUE(bClearanceGiven) << Case.Name;
		if (!Case.Start)
		{
			EXPECT_TRUE(Result.IsUsable()) << Case.Name << ": " << *Result.Error;
			EXPECT_EQ(Result.Shapes.Num(), 9) << Case.Name;
			continue;
		}
		// Only the start is compared, since the rest depends on the element that failed.
		EXPECT_TRUE(Result.Error.StartsWith(Case.Start)) << Case.Name << ": " << *Result.Error;
		EXPECT_GT(Result.Error.Len(), FCString::Strlen(Case.Start)) << Case.Name << ": the first element's own message follows";
		// One bad element fails the whole request; the nine good ones are not returned without it.
		EXPECT_TRUE(Result.Shapes.IsEmpty()) << Case.Name;
	}
}

TEST(TWGenerateCollision, ThinPaintLeftOverBudgetGetsASecondRunOnTheRemainingBudget)
{
	// A painted cube and, far off, a painted open square too thin to be solid; the paint is closed before the first run.
	FTWMesh Mesh = MakeCube(FVector3d::ZeroVector, 20.0);
	// One cell, so two triangles, 4 on a side and far outside the cube's hull.
	AppendMesh(Mesh, MakeSquareGrid(1, 4.0, 0.0, FVector3d(200, 0, 0)));
	TArray<int32> All;
	for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
	{
		// Painting each triangle selects the same surface as an empty list would, but it makes the
		// generator word its texts for paint.
		All.Add(Triangle);
	}
	// Built from the cube alone, so the backend's answer leaves the square without collision in
	// both runs.
	const FTWShape CubeHull = TWQueryTest::MakeConvex(MakeCube(FVector3d::ZeroVector, 20.0).Vertices);
	struct FCase
	{
		const char* Name;
		bool bSecondRunHelps;
	};
	for (const FCase& Case : {FCase{"the second run leaves room", true}, FCase{"the second run exceeds its budget", false}})
	{
		FRegistryScope Scope;
		TArray<int32> Budgets;
		FGenerationScriptedBackend& Backend = Scope.Add(TEXT("Scripted"),
														[&](const FTWDecompositionRequest& Request)
														{
															const int32 MaxHulls = Request.Settings->MaxHulls;
															Budgets.Add(MaxHulls);
															FTWCollisionResult Result;
															Result.Shapes = {CubeHull};
															// The first run has the full budget of 8 and uses it
															// up with 1 cube and 7 far boxes, leaving no room
															// for the thin square. On the smaller second budget
															// the helpful backend returns the cube only, while
															// the other returns 8 again, more than it was
															// allowed.
															if (MaxHulls == 8 || !Case.bSecondRunHelps)
															{
																Result.Shapes.Append(FarBoxes(7));
															}
															// Marks the result with the budget it was made for,
															// so the checks below can tell which run was kept.
															Result.SolverOutputHash = uint64(MaxHulls);
															return Result;
														});
		FTWDecompositionSettings Settings;
		Settings.BackendName = TEXT("Scripted");
		Settings.MaxHulls = 8;
		const FTWCollisionResult Result = Generate(Mesh, Settings, All);
		ASSERT_TRUE(Result.IsUsable()) << Case.Name << ": " << *Result.Error;
		ASSERT_EQ(Backend.Runs, 2) << Case.Name;
		ASSERT_EQ(Budgets.Num(), 2);
		EXPECT_EQ(Budgets[0], 8);
		EXPECT_LT(Budgets[1], 8) << Case.Name << ": the skipped patches' share is taken off";
		EXPECT_GE(Budgets[1], 4) << Case.Name << ": at most half the budget is given up";
		const FString Warning = TEXT("painted triangles have no collision. Raise Max Hulls, or paint fewer separate thin spots.");
		if (Case.bSecondRunHelps)
		{
			EXPECT_EQ(Result.SolverOutputHash, uint64(Budgets[1])) << Case.Name;
			// More than the cube's hull alone, so thin elements were added, and the limit of 8
			// counts them together with the backend's own.
			EXPECT_GT(Result.Shapes.Num(), 1) << Case.Name;
			EXPECT_LE(Result.Shapes.Num(), 8) << Case.Name;
			const FString* Added =
				Result.Notes.FindByPredicate([](const FString& Note) { return Note.StartsWith(TEXT("Added ")); });
			// An ASSERT, because the note is dereferenced next.
			ASSERT_NE(Added, nullptr) << Case.Name;
			EXPECT_TRUE(Added->EndsWith(TEXT(" thin collision elements for paint too thin to be solid."))) << **Added;
			EXPECT_TRUE(Result.Warnings.IsEmpty()) << Case.Name;
		}
		else
		{
			// The second answer broke its budget, so it is dropped and the first stands with its 8
			// elements, even though the square stays uncovered.
			EXPECT_EQ(Result.SolverOutputHash, 8u) << Case.Name << ": the first run stays";
			EXPECT_EQ(Result.Shapes.Num(), 8) << Case.Name;
			EXPECT_FALSE(Result.Notes.ContainsByPredicate([](const FString& Note) { return Note.StartsWith(TEXT("Added ")); }));
			ASSERT_EQ(Result.Warnings.Num(), 1) << Case.Name;
			// Only the ending is compared, so the text in front of it is left open.
			EXPECT_TRUE(Result.Warnings[0].EndsWith(Warning)) << *Result.Warnings[0];
		}
	}
}

TEST(TWGenerateCollision, AClosedWholeMeshNamesItsOwnTrianglesInTheThinCoverTexts)
{
	// A ball with two holes (closed by the winding field before the run) and, far off, an open square too thin to be
	// solid; the backend covers only the ball, so the square is left to the thin cover.
	FTWMesh Mesh = TWQueryTest::MakeSphereMesh(FVector3d::ZeroVector, 10.0, 12, 16);
	Mesh.Triangles.RemoveAt(40, 3);
	Mesh.Triangles.RemoveAt(100, 3);
	// Has to be built before the square is appended. Taken from all vertices afterwards, the hull
	// would stretch to x = 200 and cover the square as well. Removing triangles has left the
	// ball's vertices in place.
	const FTWShape BallHull = TWQueryTest::MakeConvex(Mesh.Vertices);
	AppendMesh(Mesh, MakeSquareGrid(1, 4.0, 0.0, FVector3d(200, 0, 0)));
	struct FCase
	{
		const char* Name;
		int32 MaxHulls;
		const TCHAR* Note;	  // nullptr: no thin element added
		const TCHAR* Warning; // nullptr: none
	};
	// The ball's hull takes one element. With a budget of 8 the square gets a second one; with 1
	// there is no room, and the warning counts the square's two triangles in the mesh as given,
	// not those of the surface made by closing.
	const FCase Cases[] = {
		{"room for a thin element", 8, TEXT("Added 1 thin collision elements for parts of the mesh too thin to be solid."),
		 nullptr},
		{"no room left", 1, nullptr, TEXT("2 triangles of the mesh have no collision. Raise Max Hulls.")},
	};
	for (const FCase& Case : Cases)
	{
		FRegistryScope Scope;
		Scope.Add(TEXT("Scripted"),
				  [&](const FTWDecompositionRequest&)
				  {
					  FTWCollisionResult Result;
					  Result.Shapes = {BallHull};
					  return Result;
				  });
		FTWDecompositionSettings Settings;
		Settings.BackendName = TEXT("Scripted");
		Settings.MaxHulls = Case.MaxHulls;
		const FTWCollisionResult Result = Generate(Mesh, Settings);
		ASSERT_TRUE(Result.IsUsable()) << Case.Name << ": " << *Result.Error;
		EXPECT_TRUE(Result.Notes.Contains(FString(TEXT("Closed the mesh's open edges before decomposing it.")))) << Case.Name;
		EXPECT_EQ(Result.Notes.Contains(FString(Case.Note ? Case.Note : TEXT(""))), Case.Note != nullptr) << Case.Name;
		EXPECT_EQ(Result.Shapes.Num(), Case.Note ? 2 : 1) << Case.Name;
		EXPECT_EQ(Result.Warnings, Case.Warning ? TArray<FString>{Case.Warning} : TArray<FString>{}) << Case.Name;
		// Nothing was selected here, so a note that speaks of paint would refer to something the
		// caller never did. The warnings need no such search, as they are compared in full above.
		for (const FString& Text : Result.Notes)
		{
			EXPECT_FALSE(Text.Contains(TEXT("paint"))) << Case.Name << ": " << *Text;
		}
	}
}
