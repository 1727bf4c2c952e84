#include "Batch/TWGoldenOutput.h"

#include "Async/TaskGraphInterfaces.h"
#include "Authoring/TWDecompositionSettings.h"
#include "Batch/TWBenchmarkMeshes.h"
#include "Batch/TWCsvField.h"
#include "Core/Decomposition/TWCoACDThreadBudget.h"
#include "Core/Decomposition/TWDecompositionBackendRegistry.h"
#include "Core/Decomposition/TWGenerateCollision.h"
#include "Core/Decomposition/TWShapeHash.h"
#include "Core/Generation/TWBackendNames.h"
#include "Core/Generation/TWQualityPresets.h"
#include "HAL/FileManager.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformTime.h"
#include "Misc/DateTime.h"
#include "Misc/EngineVersion.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "TWCancellationToken.h"
#include "TWLog.h"

namespace TWBenchmark
{
namespace
{
const TCHAR* SmoothVariant = TEXT("Smooth");

FString GetPresetName(ETWQualityPreset Preset)
{
	switch (Preset)
	{
		case ETWQualityPreset::Draft:
			return TEXT("Draft");
		case ETWQualityPreset::Balanced:
			return TEXT("Balanced");
		case ETWQualityPreset::Precise:
			return TEXT("Precise");
		case ETWQualityPreset::Turbo:
			return TEXT("Turbo");
	}
	return TEXT("Balanced");
}

// The compiler of this build, where the engine would name its MSVC version.
FString GetCompilerText()
{
	return FString::Printf(TEXT("GCC %d.%d.%d"), __GNUC__, __GNUC_MINOR__, __GNUC_PATCHLEVEL__);
}

bool SameVariant(const TCHAR* A, const TCHAR* B)
{
	return (A == nullptr && B == nullptr) || (A && B && FCString::Strcmp(A, B) == 0);
}

bool PassesFilter(const TArray<FString>& Filter, const FString& Value)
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

FString Hex(uint64 Value)
{
	return FString::Printf(TEXT("%016llx"), static_cast<unsigned long long>(Value));
}

FString MakeCsvLine(int32 Pass, const FTWGoldenCase& Case)
{
	FString Line = FString::Printf(TEXT("%d,%s,%s,%d,%d,%s,%s,"), Pass, *Case.Mesh.ToString(), *GetPresetLabel(Case), Case.Hulls,
								   Case.Vertices, *Hex(Case.OutputHash), *Hex(Case.InputHash));
	if (Case.Recorded)
	{
		Line += FString::Printf(TEXT("%d,%s"), Case.Recorded->Hulls, *Hex(Case.Recorded->OutputHash));
	}
	else
	{
		Line += TEXT(",");
	}
	Line +=
		FString::Printf(TEXT(",%s,%.6f,%.6f,%llu,%s,%d,%d,%.6f\n"), *GetResultLabel(Case).ToLower().Replace(TEXT("_"), TEXT("-")),
						Case.WallSeconds, Case.ThreadSeconds, static_cast<unsigned long long>(Case.ThreadCycles),
						*TW::QuoteCsvField(Case.Error), Case.SolverThreads, Case.SolverThreadsUsed, Case.ProcessSeconds);
	return Line;
}

// Sets tw.CoACD.MaxThreads for the run and restores it on every path out.
class FScopedSolverThreads
{
public:
	explicit FScopedSolverThreads(int32 Threads)
	{
		if (Threads > 0)
		{
			Variable = IConsoleManager::Get().FindConsoleVariable(TEXT("tw.CoACD.MaxThreads"));
			if (Variable)
			{
				Previous = Variable->GetString();
				Variable->Set(Threads, ECVF_SetByCode);
			}
		}
	}
	~FScopedSolverThreads()
	{
		if (Variable)
		{
			Variable->Set(*Previous, ECVF_SetByCode);
		}
	}
	FScopedSolverThreads(const FScopedSolverThreads&) = delete;
	FScopedSolverThreads& operator=(const FScopedSolverThreads&) = delete;

private:
	IConsoleVariable* Variable = nullptr;
	FString Previous;
};
} // namespace

TArrayView<const FTWRecordedGoldenCase> GetRecordedGoldenCases()
{
	static const TArray<FTWRecordedGoldenCase> Cases = {
#include "TWGoldenOutputCases.inl"
	};
	return Cases;
}

FString GetPresetLabel(const FTWGoldenCase& Case)
{
	return Case.Variant ? FString(Case.Variant) : GetPresetName(Case.Preset);
}

FString GetResultLabel(const FTWGoldenCase& Case)
{
	if (!Case.Error.IsEmpty())
	{
		return TEXT("ERROR");
	}
	if (!Case.Recorded)
	{
		return TEXT("UNRECORDED");
	}
	if (Case.InputHash != Case.Recorded->InputHash)
	{
		return TEXT("INPUT_CHANGED");
	}
	if (Case.OutputHash == Case.Recorded->OutputHash && Case.Hulls == Case.Recorded->Hulls)
	{
		return TEXT("MATCH");
	}
	return TEXT("MISMATCH");
}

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
	OutInputHash = HashInputMesh(Prepared);
	const TSharedPtr<ITWDecompositionBackend, ESPMode::ThreadSafe> Backend =
		FTWDecompositionBackendRegistry::Get().Find(FName(TW::CoACDBackendName));
	if (!Backend)
	{
		Result.Error = TEXT("The CoACD backend is not registered.");
		return Result;
	}
	const FTWCancellationToken Token;
	FTWDecompositionRequest Request;
	Request.Mesh = &Prepared;
	Request.Settings = &Settings;
	Request.Cancel = &Token;
	return Backend->Decompose(Request);
}

void SolveCase(TArray<FTWGoldenCase>& Cases, FName MeshName, const FTWMesh& Mesh, ETWQualityPreset Preset, const TCHAR* Variant)
{
	FTWGoldenCase& Case = Cases.AddDefaulted_GetRef();
	Case.Mesh = MeshName;
	Case.Preset = Preset;
	Case.Variant = Variant;
	for (const FTWRecordedGoldenCase& Row : GetRecordedGoldenCases())
	{
		if (Row.Preset == Preset && SameVariant(Row.Variant, Variant) && FName(Row.Mesh) == MeshName)
		{
			Case.Recorded = &Row;
			break;
		}
	}

	// The thread's CPU time counted in time-stamp counter ticks, the Linux twin of the engine's thread cycle time.
	const double Rate = FPlatformTime::GetTimeStampCounterFrequency();
	const double WallStart = FPlatformTime::Seconds();
	const uint64 ThreadStart = FPlatformTime::GetThreadCPUCycles();
	const uint64 ProcessStart = FPlatformTime::GetProcessCPUCycles();

	FTWDecompositionSettings Settings = TW::MakePresetDecompositionSettings(Preset);
	Settings.BackendName = FName(TW::CoACDBackendName);
	if (Variant && FCString::Strcmp(Variant, SmoothVariant) == 0)
	{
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
	Names.Sort([](const FName& A, const FName& B) { return A.Compare(B) < 0; });
	TArray<FTWGoldenCase> Cases;
	for (const FName& Name : Names)
	{
		if (!PassesFilter(MeshFilter, Name.ToString()))
		{
			continue;
		}
		const FTWMesh& Mesh = Meshes[Name];
		for (const ETWQualityPreset Preset : {ETWQualityPreset::Draft, ETWQualityPreset::Balanced, ETWQualityPreset::Precise})
		{
			if (PassesFilter(PresetFilter, GetPresetName(Preset)))
			{
				SolveCase(Cases, Name, Mesh, Preset, nullptr);
			}
		}
		if (Name == FName(TEXT("RuntimeDemoBowl")) && PassesFilter(PresetFilter, SmoothVariant))
		{
			SolveCase(Cases, Name, Mesh, ETWQualityPreset::Balanced, SmoothVariant);
		}
	}
	return Cases;
}

TArray<FString> CompareWithRecorded(const TArray<FTWGoldenCase>& Cases)
{
	TArray<FString> Problems;
	for (const FTWGoldenCase& Case : Cases)
	{
		const FString Label = FString::Printf(TEXT("%s %s"), *Case.Mesh.ToString(), *GetPresetLabel(Case));
		if (!Case.Error.IsEmpty())
		{
			Problems.Add(FString::Printf(TEXT("%s: %s"), *Label, *Case.Error));
		}
		else if (!Case.Recorded)
		{
			Problems.Add(FString::Printf(TEXT("%s: no recorded result (%d hulls, hash %016llx)"), *Label, Case.Hulls,
										 static_cast<unsigned long long>(Case.OutputHash)));
		}
		else if (Case.InputHash == Case.Recorded->InputHash &&
				 (Case.OutputHash != Case.Recorded->OutputHash || Case.Hulls != Case.Recorded->Hulls))
		{
			Problems.Add(FString::Printf(TEXT("%s: %d hulls, hash %016llx; recorded %d hulls, %016llx"), *Label, Case.Hulls,
										 static_cast<unsigned long long>(Case.OutputHash), Case.Recorded->Hulls,
										 static_cast<unsigned long long>(Case.Recorded->OutputHash)));
		}
	}
	return Problems;
}

FString WriteGoldenCasesTable(const TArray<FTWGoldenCase>& Cases)
{
	FString Text = FString::Printf(TEXT("// Recorded by TWBenchmark -GoldenHashes -Record on %s (UTC), UE %s, %s, %s.\n"),
								   *FDateTime::UtcNow().ToString(TEXT("%Y-%m-%d %H:%M")),
								   *FEngineVersion::Current().ToString(EVersionComponent::Patch), *GetCompilerText(),
								   *FPlatformMisc::GetCPUBrand().TrimStartAndEnd());
	for (const FTWGoldenCase& Case : Cases)
	{
		if (!Case.Error.IsEmpty())
		{
			continue;
		}
		Text +=
			FString::Printf(TEXT("\t\t{TEXT(\"%s\"), ETWQualityPreset::%s, %d, 0x%016llxull, 0x%016llxull"),
							*Case.Mesh.ToString(), *GetPresetName(Case.Preset), Case.Hulls,
							static_cast<unsigned long long>(Case.OutputHash), static_cast<unsigned long long>(Case.InputHash));
		if (Case.Variant)
		{
			Text += FString::Printf(TEXT(", TEXT(\"%s\")"), Case.Variant);
		}
		Text += TEXT("},\n");
	}
	return Text;
}

int32 RunGoldenHashes(const TArray<FString>& MeshFilter, const TArray<FString>& PresetFilter, bool bRecord, int32 Passes,
					  const FString& OutputFolder, int32 SolverThreads)
{
	IFileManager::Get().MakeDirectory(*OutputFolder, true);
	const FScopedSolverThreads ThreadOverride(SolverThreads);
	UE_LOG(LogTarnwick, Display,
		   TEXT("TW_GOLDEN_RUN: UE %s, %s, %s, compared with the table: %s, passes: %d, solver threads per solve: %d, "
				"helper budget: %d"),
		   *FEngineVersion::Current().ToString(), *GetCompilerText(), *FPlatformMisc::GetCPUBrand().TrimStartAndEnd(),
		   TEXT("yes"), Passes, TW::GetCoACDMaxThreads(), TW::GetCoACDHelperBudget());
	if (FTaskGraphInterface::IsRunning())
	{
		const FTaskGraphInterface& TaskGraph = FTaskGraphInterface::Get();
		UE_LOG(LogTarnwick, Display, TEXT("TW_GOLDEN_WORKERS: task workers=%d foreground=%d background=%d helpers=%s"),
			   TaskGraph.GetNumWorkerThreads() + TaskGraph.GetNumBackgroundThreads(), TaskGraph.GetNumWorkerThreads(),
			   TaskGraph.GetNumBackgroundThreads(), TW::UseCoACDBackgroundHelpers() ? TEXT("background") : TEXT("normal"));
	}

	const FString CsvPath = FPaths::Combine(OutputFolder, TEXT("Golden.csv"));
	FString Csv = TEXT("Pass,Mesh,Preset,Hulls,Vertices,Hash,InputHash,ExpectedHulls,ExpectedHash,Result,WallSeconds,"
					   "ThreadSeconds,ThreadCycles,Error,SolverThreads,SolverThreadsUsed,ProcessSeconds\n");
	int32 Exit = 0;
	TArray<FTWGoldenCase> First;
	for (int32 Pass = 0; Pass < Passes; ++Pass)
	{
		TArray<FTWGoldenCase> Cases = SolveSelectedCases(MeshFilter, PresetFilter);
		if (Cases.IsEmpty())
		{
			UE_LOG(LogTarnwick, Error, TEXT("TW_GOLDEN_MISMATCH: no case passes the filters."));
			return 1;
		}
		for (const FTWGoldenCase& Case : Cases)
		{
			Csv += MakeCsvLine(Pass, Case);
		}
		if (Pass > 0)
		{
			for (int32 Index = 0; Index < Cases.Num() && Index < First.Num(); ++Index)
			{
				const FTWGoldenCase& Case = Cases[Index];
				const FTWGoldenCase& Earlier = First[Index];
				if (Case.OutputHash != Earlier.OutputHash || Case.Hulls != Earlier.Hulls ||
					!Case.Error.Equals(Earlier.Error, ESearchCase::IgnoreCase))
				{
					UE_LOG(LogTarnwick, Error, TEXT("TW_GOLDEN_MISMATCH: %s %s differs between passes (%016llx, first %016llx)."),
						   *Case.Mesh.ToString(), *GetPresetLabel(Case), static_cast<unsigned long long>(Case.OutputHash),
						   static_cast<unsigned long long>(Earlier.OutputHash));
					Exit = 1;
				}
			}
		}
		if (!FFileHelper::SaveStringToFile(Csv, *CsvPath))
		{
			UE_LOG(LogTarnwick, Error, TEXT("TW_GOLDEN_MISMATCH: could not write %s"), *CsvPath);
			Exit = 1;
		}
		if (bRecord)
		{
			for (const FTWGoldenCase& Case : Cases)
			{
				if (!Case.Error.IsEmpty())
				{
					UE_LOG(LogTarnwick, Error, TEXT("TW_GOLDEN_MISMATCH: %s %s failed and is not recorded: %s"),
						   *Case.Mesh.ToString(), *GetPresetLabel(Case), *Case.Error);
					Exit = 1;
				}
			}
		}
		else
		{
			for (const FString& Problem : CompareWithRecorded(Cases))
			{
				UE_LOG(LogTarnwick, Error, TEXT("TW_GOLDEN_MISMATCH: %s"), *Problem);
				Exit = 1;
			}
		}
		if (Pass == 0)
		{
			First = MoveTemp(Cases);
		}
	}

	if (bRecord)
	{
		const FString TablePath = FPaths::Combine(OutputFolder, TEXT("TWGoldenOutputCases.inl"));
		if (!FFileHelper::SaveStringToFile(WriteGoldenCasesTable(First), *TablePath))
		{
			UE_LOG(LogTarnwick, Error, TEXT("TW_GOLDEN_MISMATCH: could not write %s"), *TablePath);
			return 1;
		}
		UE_LOG(LogTarnwick, Display, TEXT("TW_GOLDEN_TABLE: %s"), *TablePath);
	}

	int32 Matched = 0;
	int32 InputChanged = 0;
	for (const FTWGoldenCase& Case : First)
	{
		if (!Case.Error.IsEmpty() || !Case.Recorded)
		{
			continue;
		}
		if (Case.InputHash != Case.Recorded->InputHash)
		{
			++InputChanged;
		}
		else if (Case.OutputHash == Case.Recorded->OutputHash && Case.Hulls == Case.Recorded->Hulls)
		{
			++Matched;
		}
	}
	UE_LOG(LogTarnwick, Display, TEXT("TW_GOLDEN_DONE: cases=%d passes=%d matched=%d input_changed=%d exit=%d"), First.Num(),
		   Passes, Matched, InputChanged, Exit);
	return Exit;
}
} // namespace TWBenchmark
