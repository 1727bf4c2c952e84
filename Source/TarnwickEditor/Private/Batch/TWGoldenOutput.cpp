/*
 * Runs the selected golden cases in the given number of passes, writes them to Golden.csv and
 * reduces the outcome to an exit code. Each pass solves the cases anew; the first is kept, and
 * later ones are compared with it to show results that vary between runs. Without recording, each
 * pass is also checked against the compiled table; with recording, the first pass becomes the text
 * of a new one. Failed cases and differences set the exit code to 1 without stopping the run, so
 * later cases are still reported.
 */
#include "Batch/TWGoldenOutput.h"

#include "Async/TaskGraphInterfaces.h"
#include "Batch/TWGoldenCsv.h"
#include "Batch/TWGoldenTable.h"
#include "Core/Decomposition/TWCoACDThreadBudget.h"
#include "HAL/FileManager.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformMisc.h"
#include "Misc/EngineVersion.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "TWLog.h"

namespace TW::Benchmark
{
namespace
{
// Sets tw.CoACD.MaxThreads for the run and restores it on every path out.
class FScopedGoldenSolverThreads
{
public:
	explicit FScopedGoldenSolverThreads(int32 Threads)
	{
		if (Threads > 0)
		{
			// Null when no such variable is registered; the override is then skipped and the
			// destructor has nothing to restore.
			Variable = IConsoleManager::Get().FindConsoleVariable(TEXT("tw.CoACD.MaxThreads"));
			if (Variable)
			{
				Previous = Variable->GetString();
				Variable->Set(Threads, ECVF_SetByCode);
			}
		}
	}
	~FScopedGoldenSolverThreads()
	{
		if (Variable)
		{
			Variable->Set(*Previous, ECVF_SetByCode);
		}
	}
	FScopedGoldenSolverThreads(const FScopedGoldenSolverThreads&) = delete;
	FScopedGoldenSolverThreads& operator=(const FScopedGoldenSolverThreads&) = delete;

private:
	IConsoleVariable* Variable = nullptr;
	FString Previous;
};
} // namespace

int32 RunGoldenHashes(const TArray<FString>& MeshFilter, const TArray<FString>& PresetFilter, bool bRecord, int32 Passes,
					  const FString& OutputFolder, int32 SolverThreads)
{
	IFileManager::Get().MakeDirectory(*OutputFolder, true);
	// Must be a named local: it lives until the function returns, so the override covers the log
	// line below and each solve.
	const FScopedGoldenSolverThreads ThreadOverride(SolverThreads);
	UE_LOG(LogTarnwick, Display,
		   TEXT("TW_GOLDEN_RUN: UE %s, %s, %s, compared with the table: %s, passes: %d, solver threads per solve: %d, "
				"helper budget: %d"),
		   *FEngineVersion::Current().ToString(), *GetGoldenCompilerText(), *FPlatformMisc::GetCPUBrand().TrimStartAndEnd(),
		   TEXT("yes"), Passes, TW::GetCoACDMaxThreads(), TW::GetCoACDHelperBudget());
	if (FTaskGraphInterface::IsRunning())
	{
		const FTaskGraphInterface& TaskGraph = FTaskGraphInterface::Get();
		UE_LOG(LogTarnwick, Display, TEXT("TW_GOLDEN_WORKERS: task workers=%d foreground=%d background=%d helpers=%s"),
			   TaskGraph.GetNumWorkerThreads() + TaskGraph.GetNumBackgroundThreads(), TaskGraph.GetNumWorkerThreads(),
			   TaskGraph.GetNumBackgroundThreads(), TW::UseCoACDBackgroundHelpers() ? TEXT("background") : TEXT("normal"));
	}

	const FString CsvPath = FPaths::Combine(OutputFolder, TEXT("Golden.csv"));
	FString Csv = GetGoldenCsvHeader();
	int32 Exit = 0;
	TArray<FTWGoldenCase> First;
	for (int32 Pass = 0; Pass < Passes; ++Pass)
	{
		TArray<FTWGoldenCase> Cases = SolveSelectedCases(MeshFilter, PresetFilter);
		// Without this check a filter that fits nothing, such as Turbo alone, could end with exit
		// 0.
		if (Cases.IsEmpty())
		{
			UE_LOG(LogTarnwick, Error, TEXT("TW_GOLDEN_MISMATCH: no case passes the filters."));
			return 1;
		}
		for (const FTWGoldenCase& Case : Cases)
		{
			Csv += MakeGoldenCsvLine(Pass, Case);
		}
		if (Pass > 0)
		{
			// Pairing by index relies on SolveSelectedCases returning the cases in the same order
			// in each pass.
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
		// Csv holds the lines of the passes so far, so the file is rewritten whole and keeps them
		// if a later pass does not finish.
		if (!FFileHelper::SaveStringToFile(Csv, *CsvPath))
		{
			UE_LOG(LogTarnwick, Error, TEXT("TW_GOLDEN_MISMATCH: could not write %s"), *CsvPath);
			Exit = 1;
		}
		if (bRecord)
		{
			// While recording, differences from the compiled table are not checked here; only a
			// failed case counts.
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
		// Goes to the output folder, so the running build keeps its compiled table, also for the
		// counts below.
		const FString TablePath = FPaths::Combine(OutputFolder, TEXT("TWGoldenOutputCases.inl"));
		if (!FFileHelper::SaveStringToFile(WriteGoldenCasesTable(First), *TablePath))
		{
			UE_LOG(LogTarnwick, Error, TEXT("TW_GOLDEN_MISMATCH: could not write %s"), *TablePath);
			return 1;
		}
		UE_LOG(LogTarnwick, Display, TEXT("TW_GOLDEN_TABLE: %s"), *TablePath);
	}

	// Counts the first pass only. With 10 cases, 7 matched and 2 input_changed, the last one
	// failed, mismatched or has no row; a changed input alone leaves the exit code at 0.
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
} // namespace TW::Benchmark
