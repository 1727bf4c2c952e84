/*
 * Solves the golden meshes through the CoACD backend and turns each result into a case with
 * hashes, counts and timings. SolveSelectedCases picks meshes and presets and calls SolveCase,
 * which adds a row, starts the clocks and hands the mesh to RunCoACDBackend. That prepares the
 * mesh, hashes the prepared form and runs the backend, so the input hash describes what the solver
 * is given rather than the source mesh. Failures travel as text in the Error of the result and
 * then of the case, and a failed case stays in the array.
 */
#include "Batch/TWGoldenSolve.h"

#include "Authoring/TWDecompositionSettings.h"
#include "Batch/TWBenchmarkMeshes.h"
#include "Core/Decomposition/TWDecompositionBackendRegistry.h"
#include "Core/Decomposition/TWGenerateCollision.h"
#include "Core/Decomposition/TWShapeHash.h"
#include "Core/Generation/TWBackendNames.h"
#include "Core/Generation/TWQualityPresets.h"
#include "HAL/PlatformTime.h"
#include "TWCancellationToken.h"
#include "TWLog.h"

namespace TW::Benchmark
{
namespace
{
const TCHAR* GoldenSmoothVariant = TEXT("Smooth");

bool PassesGoldenFilter(const TArray<FString>& Filter, const FString& Value)
{
	if (Filter.IsEmpty())
	{
		return true;
	}
	for (const FString& Entry : Filter)
	{
		if (Entry.Equals(Value, ESearchCase::IgnoreCase))
		{
			return true;
		}
	}
	return false;
}
} // namespace

// Hashes raw bytes, so the result depends on vertex and triangle order and on the exact bits of
// each coordinate: 0.0 and -0.0 count as different.
uint64 HashInputMesh(const FTWMesh& Mesh)
{
	const int64 VertexCount = Mesh.Vertices.Num();
	uint64 Hash = TW::HashBytesFNV1a(TW::SolverHashStartValue, &VertexCount, sizeof(VertexCount));
	for (const FVector3d& Vertex : Mesh.Vertices)
	{
		const double Coordinates[3] = {Vertex.X, Vertex.Y, Vertex.Z};
		Hash = TW::HashBytesFNV1a(Hash, Coordinates, sizeof(Coordinates));
	}
	const int64 TriangleCount = Mesh.Triangles.Num();
	Hash = TW::HashBytesFNV1a(Hash, &TriangleCount, sizeof(TriangleCount));
	for (const FIntVector3& Triangle : Mesh.Triangles)
	{
		const int32 Corners[3] = {Triangle.X, Triangle.Y, Triangle.Z};
		Hash = TW::HashBytesFNV1a(Hash, Corners, sizeof(Corners));
	}
	return Hash;
}

FTWCollisionResult RunCoACDBackend(const FTWMesh& Mesh, const FTWDecompositionSettings& Settings, uint64& OutInputHash)
{
	OutInputHash = 0;
	FTWCollisionResult Result;
	FTWMesh Prepared;
	TArray<FString> Notes;
	if (!TW::PrepareDecompositionMesh(Mesh, TArrayView<const int32>(), Settings, Prepared, Notes, Result.Error))
	{
		return Result;
	}
	// Taken before the backend is looked up, so a missing backend still leaves the input hash in
	// the case.
	OutInputHash = HashInputMesh(Prepared);
	const TSharedPtr<ITWDecompositionBackend, ESPMode::ThreadSafe> Backend =
		FTWDecompositionBackendRegistry::Get().Find(FName(TW::CoACDBackendName));
	if (!Backend)
	{
		Result.Error = TEXT("The CoACD backend is not registered.");
		return Result;
	}
	// The request only points to the prepared mesh, the settings and the token, so they must
	// outlive the Decompose call. Nothing here cancels the token.
	const FTWCancellationToken Token;
	FTWDecompositionRequest Request;
	Request.Mesh = &Prepared;
	Request.Settings = &Settings;
	Request.Cancel = &Token;
	return Backend->Decompose(Request);
}

void SolveCase(TArray<FTWGoldenCase>& Cases, FName MeshName, const FTWMesh& Mesh, ETWQualityPreset Preset, const TCHAR* Variant)
{
	// This reference points into the array, so nothing may be added to Cases while it is in use:
	// growth could move the row.
	FTWGoldenCase& Case = Cases.AddDefaulted_GetRef();
	Case.Mesh = MeshName;
	Case.Preset = Preset;
	Case.Variant = Variant;
	Case.Recorded = FindRecordedGoldenCase(MeshName, Preset, Variant);

	// The thread's CPU time counted in time-stamp counter ticks, the Linux twin of the engine's thread cycle time.
	const double Rate = FPlatformTime::GetTimeStampCounterFrequency();
	// The timed span covers building the settings, preparing the mesh and solving, but not hashing
	// the output.
	const double WallStart = FPlatformTime::Seconds();
	const uint64 ThreadStart = FPlatformTime::GetThreadCPUCycles();
	const uint64 ProcessStart = FPlatformTime::GetProcessCPUCycles();

	FTWDecompositionSettings Settings = TW::MakePresetDecompositionSettings(Preset);
	Settings.BackendName = FName(TW::CoACDBackendName);
	if (Variant && FCString::Strcmp(Variant, GoldenSmoothVariant) == 0)
	{
		// These replace four values of the preset and leave the rest. The recorded Smooth row
		// belongs to particular values, so a change here calls for a new recording.
		Settings.Threshold = 0.015;
		Settings.MaxHulls = 256;
		Settings.SampleResolution = 500;
		Settings.SearchIterations = 10;
	}
	const FTWCollisionResult Result = RunCoACDBackend(Mesh, Settings, Case.InputHash);

	const uint64 ThreadEnd = FPlatformTime::GetThreadCPUCycles();
	const uint64 ProcessEnd = FPlatformTime::GetProcessCPUCycles();
	Case.WallSeconds = FPlatformTime::Seconds() - WallStart;
	Case.ThreadCycles = ThreadEnd - ThreadStart;
	Case.ThreadSeconds = static_cast<double>(Case.ThreadCycles) / Rate;
	// Adds up the CPU time of the process's threads, so it can exceed the wall time: four busy
	// threads over 2 seconds give about 8.
	Case.ProcessSeconds = static_cast<double>(ProcessEnd - ProcessStart) / Rate;
	Case.SolverThreads = Result.SolverThreads;
	Case.SolverThreadsUsed = Result.SolverThreadsUsed;

	if (!Result.Error.IsEmpty())
	{
		Case.Error = Result.Error;
	}
	else if (Result.Shapes.IsEmpty())
	{
		Case.Error = TEXT("The solver returned no collision.");
	}
	else
	{
		Case.Hulls = Result.Shapes.Num();
		for (const FTWShape& Shape : Result.Shapes)
		{
			Case.Vertices += Shape.Vertices.Num();
		}
		Case.OutputHash = TW::HashShapes(Result.Shapes);
		// A mismatch sets Error but keeps the counts and the hash, so the case reads ERROR and is
		// left out of a recorded table.
		if (Case.OutputHash != Result.SolverOutputHash)
		{
			Case.Error = FString::Printf(TEXT("The result's SolverOutputHash %016llx is not the hash of its hulls."),
										 static_cast<unsigned long long>(Result.SolverOutputHash));
		}
	}

	const FString Expected = Case.Recorded ? FString::Printf(TEXT("%d/%016llx/input:%016llx"), Case.Recorded->Hulls,
															 static_cast<unsigned long long>(Case.Recorded->OutputHash),
															 static_cast<unsigned long long>(Case.Recorded->InputHash))
										   : FString(TEXT("none"));
	UE_LOG(LogTarnwick, Display,
		   TEXT("TW_GOLDEN: Mesh=%s Preset=%s Hulls=%d Vertices=%d Hash=%016llx Input=%016llx Expected=%s %s Wall=%.3f "
				"Thread=%.3f Cycles=%llu Threads=%d/%d ProcessCpu=%.3f %s"),
		   *Case.Mesh.ToString(), *GetPresetLabel(Case), Case.Hulls, Case.Vertices,
		   static_cast<unsigned long long>(Case.OutputHash), static_cast<unsigned long long>(Case.InputHash), *Expected,
		   *GetResultLabel(Case), Case.WallSeconds, Case.ThreadSeconds, static_cast<unsigned long long>(Case.ThreadCycles),
		   Case.SolverThreads, Case.SolverThreadsUsed, Case.ProcessSeconds, *Case.Error);
}

TArray<FTWGoldenCase> SolveSelectedCases(const TArray<FString>& MeshFilter, const TArray<FString>& PresetFilter)
{
	const TMap<FName, FTWMesh> Meshes = BuildGoldenMeshes();
	TArray<FName> Names;
	Meshes.GetKeys(Names);
	// The map promises no name order; sorting by text gives each pass the same sequence, which
	// RunGoldenHashes needs to compare passes by index.
	Names.Sort([](const FName& A, const FName& B) { return A.Compare(B) < 0; });
	TArray<FTWGoldenCase> Cases;
	for (const FName& Name : Names)
	{
		if (!PassesGoldenFilter(MeshFilter, Name.ToString()))
		{
			continue;
		}
		const FTWMesh& Mesh = Meshes[Name];
		for (const ETWQualityPreset Preset : {ETWQualityPreset::Draft, ETWQualityPreset::Balanced, ETWQualityPreset::Precise})
		{
			if (PassesGoldenFilter(PresetFilter, GetPresetName(Preset)))
			{
				SolveCase(Cases, Name, Mesh, Preset, nullptr);
			}
		}
		// With empty filters this mesh yields four cases. A filter of Balanced alone leaves Smooth
		// out, since the variant is filtered by its own label though it starts from the Balanced
		// preset.
		if (Name == FName(TEXT("RuntimeDemoBowl")) && PassesGoldenFilter(PresetFilter, GoldenSmoothVariant))
		{
			SolveCase(Cases, Name, Mesh, ETWQualityPreset::Balanced, GoldenSmoothVariant);
		}
	}
	return Cases;
}
} // namespace TW::Benchmark
