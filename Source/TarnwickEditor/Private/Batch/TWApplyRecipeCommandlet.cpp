/*
 * Runs a collision recipe over Static Meshes from the command line and reports each mesh as a row
 * of a CSV file. Main reads the options, checks that the output places can be written, gets the
 * recipe and the meshes, and applies the recipe in one blocking call. Outside a dry run it then
 * saves the packages and, if asked, exports FBX files. The meshes, their load times and the result
 * rows are matched by index throughout, and a later step that fails takes the success away from
 * its row. The CSV is written last, so it holds the outcome of every step.
 */
#include "Batch/TWApplyRecipeCommandlet.h"

#include "AssetRegistry/IAssetRegistry.h"
#include "Batch/TWCommandLineSwitches.h"
#include "Batch/TWRecipeAssetLoad.h"
#include "Batch/TWRecipeReport.h"
#include "Batch/TWRecipeRunner.h"
#include "Core/Decomposition/TWDecompositionPresets.h"
#include "Engine/StaticMesh.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "HAL/PlatformTime.h"
#include "Import/TWExportFileNames.h"
#include "Import/TWUCXLibrary.h"
#include "Misc/DefaultValueHelper.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDevice.h"
#include "Misc/PackageName.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "Templates/Casts.h"
#include "TWLog.h"
#include "TWOutputFileWriter.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// Main hands these names to TW::CheckSwitches before it parses anything. A new option needs its
// name here as well as its reading in ParseOptions and its text in HelpUsage.
const TCHAR* const Switches[] = {TEXT("Assets"),  TEXT("Folder"),	  TEXT("Recipe"), TEXT("Preset"),
								 TEXT("Backend"), TEXT("Workers"),	  TEXT("Csv"),	  TEXT("ExportFbx"),
								 TEXT("DryRun"),  TEXT("ReplaceAll"), TEXT("help")};

FString JoinNames(const TArray<FName>& Names)
{
	TArray<FString> Texts;
	for (const FName Name : Names)
	{
		Texts.Add(Name.ToString());
	}
	return FString::Join(Texts, TEXT(", "));
}

// The parsed command line. After ParseOptions succeeds, either AssetPaths or Folder is filled, not
// both. A Preset of None means that RecipePath names the recipe, and a Backend of None leaves each
// step the backend it has.
struct FTWApplyRecipeOptions
{
	TArray<FString> AssetPaths;
	FString Folder;
	FString RecipePath;
	FName Preset;
	FName Backend;
	int32 Workers = 0;
	FString CsvPath;
	FString ExportFolder; // empty: no FBX export
	bool bDryRun = false;
	bool bReplaceAll = false;
};

// Reads the options; false with the reason when the command line is wrong.
bool ParseOptions(const FString& Params, FTWApplyRecipeOptions& Out, FString& OutError)
{
	FString Assets;
	// The asset list is itself separated by commas, so reading must not stop at the first one; the
	// split follows below.
	const bool bAssets = FParse::Value(*Params, TEXT("-Assets="), Assets, /*bShouldStopOnSeparator*/ false);
	const bool bFolder = FParse::Value(*Params, TEXT("-Folder="), Out.Folder);
	// Equal flags mean that both switches were given or neither was; just one of them is accepted.
	// The recipe and preset switches are checked the same way.
	if (bAssets == bFolder)
	{
		OutError = TEXT("Give the meshes either with -Assets or with -Folder.");
		return false;
	}
	if (bAssets)
	{
		// Empty entries are dropped, so "A,,B" gives two paths, and a value made of commas alone
		// ends in the error below.
		Assets.ParseIntoArray(Out.AssetPaths, TEXT(","), /*bCullEmpty*/ true);
		for (FString& Path : Out.AssetPaths)
		{
			Path.TrimStartAndEndInline();
		}
		if (Out.AssetPaths.IsEmpty())
		{
			OutError = TEXT("-Assets names no asset.");
			return false;
		}
	}
	else if (Out.Folder.IsEmpty())
	{
		OutError = TEXT("-Folder names no content folder.");
		return false;
	}

	FString Preset;
	const bool bRecipe = FParse::Value(*Params, TEXT("-Recipe="), Out.RecipePath);
	const bool bPreset = FParse::Value(*Params, TEXT("-Preset="), Preset);
	if (bRecipe == bPreset)
	{
		OutError = TEXT("Give the recipe either with -Recipe or with -Preset.");
		return false;
	}
	if (bPreset)
	{
		Out.Preset = FName(*Preset);
		// An empty text would turn into the name None, which MakeRecipe and Main read as "no
		// preset given", so it is refused here.
		if (Preset.IsEmpty() || !UTWCollisionRecipe::GetPresetNames().Contains(Out.Preset))
		{
			OutError = FString::Printf(TEXT("Unknown preset '%s'. The presets are %s."), *Preset,
									   *JoinNames(UTWCollisionRecipe::GetPresetNames()));
			return false;
		}
	}

	FString Backend;
	if (FParse::Value(*Params, TEXT("-Backend="), Backend))
	{
		if (Backend.IsEmpty())
		{
			OutError = TEXT("-Backend names no backend.");
			return false;
		}
		Out.Backend = FName(*Backend);
		if (!TW::DecompositionPresets::FindBackendOption(Out.Backend).IsSet())
		{
			OutError = FString::Printf(TEXT("Unknown backend '%s'. The backends are %s."), *Backend,
									   *JoinNames(TW::DecompositionPresets::GetKnownBackendNames()));
			return false;
		}
	}

	// The default goes in first because a missing -Workers leaves the value untouched. A given
	// value must parse as an integer from 1 to 16: 0, 17 and "four" all end the run.
	Out.Workers = FTWRecipeRunner::GetDefaultWorkerCount();
	FString Workers;
	if (FParse::Value(*Params, TEXT("-Workers="), Workers) &&
		(!FDefaultValueHelper::ParseInt(Workers, Out.Workers) || Out.Workers < 1 || Out.Workers > 16))
	{
		OutError = FString::Printf(TEXT("-Workers takes a whole number from 1 to 16, not '%s'."), *Workers);
		return false;
	}

	// A missing -Csv selects the default file, while a -Csv with nothing after it is an error, so
	// a slip in a script does not quietly write elsewhere.
	if (!FParse::Value(*Params, TEXT("-Csv="), Out.CsvPath))
	{
		Out.CsvPath = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("Tarnwick"), TEXT("RecipeResults.csv"));
	}
	else if (Out.CsvPath.IsEmpty())
	{
		OutError = TEXT("-Csv names no file.");
		return false;
	}
	Out.CsvPath = FPaths::ConvertRelativePathToFull(FPaths::ProjectDir(), Out.CsvPath);
	if (FParse::Value(*Params, TEXT("-ExportFbx="), Out.ExportFolder))
	{
		if (Out.ExportFolder.IsEmpty())
		{
			OutError = TEXT("-ExportFbx names no folder.");
			return false;
		}
		Out.ExportFolder = FPaths::ConvertRelativePathToFull(FPaths::ProjectDir(), Out.ExportFolder);
	}
	Out.bDryRun = FParse::Param(*Params, TEXT("DryRun"));
	Out.bReplaceAll = FParse::Param(*Params, TEXT("ReplaceAll"));
	return true;
}

// "/Game/Props/Chair" and "/Game/Props/Chair.Chair" both name the asset Chair of the package /Game/Props/Chair.
FString ToObjectPath(const FString& Path)
{
	// A dot anywhere in the path marks it as already naming the object; otherwise the last part of
	// the package path is repeated as the asset name.
	return Path.Contains(TEXT(".")) ? Path : FPackageName::ObjectPathCombine(Path, FPackageName::GetLongPackageAssetName(Path));
}

// Bytes of the probe file a run writes where its outputs go: one block of the file system, so a full disk refuses it.
constexpr int64 ProbeBytes = 4096;

// False with the reason when the results CSV could not be written: checked before any mesh is touched, without
// changing an existing file.
bool CanWriteCsv(const FString& Path, FString& OutReason)
{
	// A folder of that name would pass the later tests, which look at files and at the parent
	// folder, so it is ruled out first.
	if (FPaths::DirectoryExists(Path))
	{
		OutReason = TEXT("it is a folder");
		return false;
	}
	if (!FTWOutputFileWriter::CheckTarget(Path, OutReason))
	{
		return false;
	}
	if (FPaths::FileExists(Path) && FPlatformFileManager::Get().GetPlatformFile().IsReadOnly(*Path))
	{
		OutReason = TEXT("the file is read-only");
		return false;
	}
	// The writer saves through a temporary file beside the CSV, so its folder must take a new file.
	const FString Folder = FPaths::GetPath(Path);
	FString Problem;
	// A path without a folder part skips the creation of the folder and goes straight to the
	// probe. Folders created here stay, even when the run ends before the CSV is written.
	if ((!Folder.IsEmpty() && !IFileManager::Get().MakeDirectory(*Folder, /*Tree*/ true)) ||
		!FTWOutputFileWriter::ProbeFolder(Folder, ProbeBytes, Problem))
	{
		// Problem is still empty when creating the folder is what failed, because the probe is
		// then not reached.
		OutReason = Problem.IsEmpty() ? FString(TEXT("its folder cannot be created or written"))
									  : TEXT("its folder cannot be created or written: ") + Problem;
		return false;
	}
	return true;
}

// False with the reason when the FBX files could not be written to Folder: the folder is made and takes a probe file.
bool CanExportTo(const FString& Folder, FString& OutReason)
{
	// A failed MakeDirectory is accepted as long as the folder exists. A file of the same name is
	// tested first, so that the reason can tell the two cases apart.
	if (FPaths::FileExists(Folder) ||
		(!IFileManager::Get().MakeDirectory(*Folder, /*Tree*/ true) && !FPaths::DirectoryExists(Folder)))
	{
		OutReason = FPaths::FileExists(Folder) ? TEXT("it is a file, not a folder") : TEXT("the folder cannot be created");
		return false;
	}
	return FTWOutputFileWriter::ProbeFolder(Folder, ProbeBytes, OutReason);
}

// Collects the messages a save reports.
class FTWSaveErrors : public FOutputDevice
{
public:
	// Takes messages of every verbosity and joins them with spaces, so that SaveWrittenMeshes can
	// put them into a single row message.
	void Serialize(const TCHAR* V, ELogVerbosity::Type, const FName&) override
	{
		Text += Text.IsEmpty() ? FString(V) : TEXT(" ") + FString(V);
	}
	FString Text;
};

// The meshes, and the seconds each took to load (its share of the row's work).
bool FindMeshes(const FTWApplyRecipeOptions& Options, TArray<UStaticMesh*>& OutMeshes, TArray<double>& OutLoadSeconds,
				FString& OutError)
{
	// A filled Folder selects the search; ParseOptions has made sure that no asset list was given
	// along with it.
	if (!Options.Folder.IsEmpty())
	{
		TArray<FAssetData> Found;
		IAssetRegistry::GetChecked().GetAssetsByPath(FName(*Options.Folder), Found, /*bRecursive*/ true);
		for (const FAssetData& Asset : Found)
		{
			// The class must match exactly, so assets of classes derived from UStaticMesh are
			// passed over without being loaded.
			if (Asset.AssetClassPath == FTopLevelAssetPath(UStaticMesh::StaticClass()))
			{
				const double Start = FPlatformTime::Seconds();
				// An asset that does not load is left out without an error, unlike one named by
				// -Assets. Mesh and time are added together, which keeps the two arrays the same
				// length.
				if (UStaticMesh* Mesh = Cast<UStaticMesh>(Asset.GetAsset()))
				{
					OutMeshes.Add(Mesh);
					OutLoadSeconds.Add(FPlatformTime::Seconds() - Start);
				}
			}
		}
		if (OutMeshes.IsEmpty())
		{
			OutError = FString::Printf(TEXT("No Static Mesh asset was found under '%s'."), *Options.Folder);
			return false;
		}
		return true;
	}
	for (const FString& Path : Options.AssetPaths)
	{
		const double Start = FPlatformTime::Seconds();
		UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, *ToObjectPath(Path));
		// One missing asset ends the whole run. The recipe has not been applied to anything yet,
		// so the meshes loaded before it are unchanged.
		if (!Mesh)
		{
			OutError = FString::Printf(TEXT("No Static Mesh asset '%s' was found."), *Path);
			return false;
		}
		OutMeshes.Add(Mesh);
		OutLoadSeconds.Add(FPlatformTime::Seconds() - Start);
	}
	return true;
}

// The recipe asset or a new preset recipe, with every step's backend replaced when -Backend is given; the asset
// itself is never changed.
UTWCollisionRecipe* MakeRecipe(const FTWApplyRecipeOptions& Options, FString& OutError)
{
	UTWCollisionRecipe* Recipe = nullptr;
	if (Options.Preset.IsNone())
	{
		UTWCollisionRecipe* Asset = nullptr;
		if (TW::LoadCollisionRecipe(ToObjectPath(Options.RecipePath), Options.RecipePath, Asset, OutError) !=
			ETWRecipeLoadStatus::Loaded)
		{
			return nullptr;
		}
		// The steps are copied into a transient recipe because the backend replacement below
		// writes to them, which would otherwise alter the loaded asset in memory.
		Recipe = NewObject<UTWCollisionRecipe>(GetTransientPackage());
		Recipe->Steps = Asset->Steps;
	}
	else
	{
		Recipe = UTWCollisionRecipe::CreatePresetRecipe(GetTransientPackage(), Options.Preset);
	}
	if (!Options.Backend.IsNone())
	{
		for (FTWRecipeStep& Step : Recipe->Steps)
		{
			Step.Decomposition.BackendName = Options.Backend;
		}
	}
	return Recipe;
}

// Saves the package of every mesh that was written; a mesh whose package cannot be saved loses its success and its
// row says why. The save's time counts in the row.
void SaveWrittenMeshes(const TArray<UStaticMesh*>& Meshes, TArray<FTWBatchAssetResult>& Rows)
{
	for (int32 Index = 0; Index < Rows.Num(); ++Index)
	{
		FTWBatchAssetResult& Row = Rows[Index];
		// A failed row has nothing to save and keeps the message that explains its failure.
		if (!Row.bSuccess)
		{
			continue;
		}
		const double Start = FPlatformTime::Seconds();
		UPackage* Package = Meshes[Index]->GetPackage();
		FString Filename;
		FTWSaveErrors Errors;
		FSavePackageArgs Args;
		Args.Error = &Errors;
		// The conversion has to come first, as it fills the Filename that SavePackage writes to.
		// Either failure ends in the same message, with whatever text the save reported added
		// after it.
		if (!FPackageName::TryConvertLongPackageNameToFilename(Package->GetName(), Filename,
															   FPackageName::GetAssetPackageExtension()) ||
			!UPackage::SavePackage(Package, Meshes[Index], *Filename, Args))
		{
			Row.bSuccess = false;
			Row.Message = FString::Printf(TEXT("Collision was applied but the package could not be saved to '%s'.%s%s"),
										  *Filename, Errors.Text.IsEmpty() ? TEXT("") : TEXT(" "), *Errors.Text);
		}
		// The time is added for a failed save too.
		Row.Seconds += FPlatformTime::Seconds() - Start;
	}
}
// Writes the render geometry and simple collision of every mesh that succeeded to one FBX file each in Folder,
// replacing files of earlier runs; a mesh whose file cannot be written loses its success.
void ExportWrittenMeshes(const TArray<UStaticMesh*>& Meshes, TArray<FTWBatchAssetResult>& Rows, const FString& Folder)
{
	// Exported[i] is the row, and so the mesh, that Sources[i] describes. If rows 0 and 2
	// succeeded and row 1 failed, Exported is {0, 2}, and a name with MeshIndex 1 belongs to row
	// 2.
	TArray<int32> Exported;
	TArray<FTWExportFileSource> Sources;
	for (int32 Index = 0; Index < Rows.Num(); ++Index)
	{
		if (Rows[Index].bSuccess)
		{
			Exported.Add(Index);
			Sources.Add({Meshes[Index]->GetName(), Meshes[Index]->GetPackage()->GetName()});
		}
	}
	if (Exported.IsEmpty())
	{
		return;
	}
	// Main created and probed this folder before the meshes were loaded, but it can have gone
	// since. Without it no file can be written, so every mesh still counted as a success fails at
	// once.
	if (!IFileManager::Get().MakeDirectory(*Folder, /*Tree*/ true) && !FPaths::DirectoryExists(Folder))
	{
		for (const int32 Index : Exported)
		{
			Rows[Index].bSuccess = false;
			Rows[Index].Message =
				FString::Printf(TEXT("Collision was applied but the folder '%s' could not be created."), *Folder);
		}
		return;
	}
	// The names are made for all meshes in one call, before the first file is written. The
	// callback tells whether a file name is already taken in the folder.
	const TArray<FTWExportFileName> Names =
		TW::MakeExportFileNames(Sources, /*bOverwriteExisting*/ true,
								[&Folder](const FString& File) { return FPaths::FileExists(FPaths::Combine(Folder, File)); });
	for (const FTWExportFileName& Name : Names)
	{
		FTWBatchAssetResult& Row = Rows[Exported[Name.MeshIndex]];
		// A name that comes with an error skips the export through the short circuit below, and
		// its error becomes the reason in the row's message.
		FString Error = Name.Error;
		const FString File = FPaths::Combine(Folder, Name.FileName);
		const double Start = FPlatformTime::Seconds();
		const bool bExported =
			Error.IsEmpty() && UTWUCXLibrary::ExportNativeCollision(Meshes[Exported[Name.MeshIndex]], File, Error);
		Row.Seconds += FPlatformTime::Seconds() - Start;
		if (bExported)
		{
			UE_LOG(LogTarnwick, Display, TEXT("Exported %s to '%s'."), *Row.Asset, *File);
			continue;
		}
		Row.bSuccess = false;
		Row.Message = FString::Printf(TEXT("Collision was applied but the FBX export failed: %s"), *Error);
	}
}
} // namespace

UTWApplyRecipeCommandlet::UTWApplyRecipeCommandlet(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	IsClient = false;
	IsServer = false;
	IsEditor = true;
	LogToConsole = true;
	HelpDescription = TEXT("Applies a collision recipe to Static Mesh assets, saves them and writes the results CSV.");
	// Main prints this text for -help and after a wrong command line. The preset names are typed
	// out here, while ParseOptions checks against GetPresetNames, so a change of the presets has
	// to be repeated by hand.
	HelpUsage = TEXT("-run=TWApplyRecipe (-Assets=<asset>[,<asset>...] | -Folder=<content folder>) ")
		TEXT("(-Recipe=<recipe asset> | -Preset=Prop|Vehicle|Building|VRGrabbable|Walkable) [-Backend=<name>] ")
			TEXT("[-Workers=1..16] [-Csv=<file>] [-ExportFbx=<folder>] [-DryRun] [-ReplaceAll]\n") TEXT(
				"  -Backend replaces the decomposition backend of every step; -Csv defaults to ")
				TEXT("Saved/Tarnwick/RecipeResults.csv, a relative path is taken from the project folder; -DryRun changes ") TEXT(
					"and saves nothing; -ExportFbx writes each mesh that succeeded, with its UCX, UBX, USP and UCP ")
					TEXT("collision nodes, to <folder>/<mesh>.fbx.\n") TEXT(
						"  Exit codes: 0 every mesh succeeded, 1 a mesh failed, 2 wrong command line or an -ExportFbx folder ")
						TEXT("that takes no file, ")
							TEXT("3 an asset or the recipe was not found or is damaged, 4 the CSV could not be written.");
}

int32 UTWApplyRecipeCommandlet::Main(const FString& Params)
{
	// Help is answered before any check, so it works even beside options that are wrong.
	if (FParse::Param(*Params, TEXT("help")))
	{
		UE_LOG(LogTarnwick, Display, TEXT("%s\nUsage: %s"), *HelpDescription, *HelpUsage);
		return ExitSuccess;
	}
	FTWApplyRecipeOptions Options;
	FString Error;
	if (!TW::CheckSwitches(Params, Switches, Error) || !ParseOptions(Params, Options, Error))
	{
		UE_LOG(LogTarnwick, Error, TEXT("%s"), *Error);
		UE_LOG(LogTarnwick, Display, TEXT("Usage: %s"), *HelpUsage);
		return ExitUsage;
	}
	// This check runs for a dry run as well, because a dry run also writes its rows to the CSV.
	if (!CanWriteCsv(Options.CsvPath, Error))
	{
		UE_LOG(LogTarnwick, Error, TEXT("Could not write the results CSV '%s': %s."), *Options.CsvPath, *Error);
		return ExitCsvFailed;
	}
	// The export folder is only probed when files will go there; a dry run neither creates nor
	// tests it.
	if (!Options.bDryRun && !Options.ExportFolder.IsEmpty() && !CanExportTo(Options.ExportFolder, Error))
	{
		UE_LOG(LogTarnwick, Error, TEXT("Could not export FBX files to '%s': %s."), *Options.ExportFolder, *Error);
		return ExitUsage;
	}
	TArray<UStaticMesh*> Meshes;
	TArray<double> LoadSeconds;
	UTWCollisionRecipe* Recipe = nullptr;
	// The recipe comes first, so a wrong one ends the run before any mesh is loaded.
	if (!(Recipe = MakeRecipe(Options, Error)) || !FindMeshes(Options, Meshes, LoadSeconds, Error))
	{
		UE_LOG(LogTarnwick, Error, TEXT("%s"), *Error);
		return ExitNotFound;
	}

	UE_LOG(LogTarnwick, Display, TEXT("Applying %s to %d Static %s with %d %s."),
		   Options.Preset.IsNone() ? *Options.RecipePath : *(TEXT("the preset ") + Options.Preset.ToString()), Meshes.Num(),
		   Meshes.Num() == 1 ? TEXT("Mesh") : TEXT("Meshes"), Options.Workers,
		   Options.Workers == 1 ? TEXT("worker") : TEXT("workers"));
	// Blocks until the rows are there. Everything below relies on row i belonging to mesh i, with
	// one row for each mesh.
	TArray<FTWBatchAssetResult> Rows = FTWRecipeRunner::ApplyRecipeBlocking(Meshes, Recipe, Options.bDryRun, Options.bReplaceAll,
																			Options.Workers, FTWCancellationToken());
	for (int32 Index = 0; Index < Rows.Num(); ++Index)
	{
		// Loading happened before the runner started, so its time is added here; saving and
		// exporting add theirs later.
		Rows[Index].Seconds += LoadSeconds[Index];
	}
	if (!Options.bDryRun)
	{
		// Saving must come before exporting: a mesh whose package could not be saved has lost its
		// success by then and gets no FBX file.
		SaveWrittenMeshes(Meshes, Rows);
		if (!Options.ExportFolder.IsEmpty())
		{
			ExportWrittenMeshes(Meshes, Rows, Options.ExportFolder);
		}
	}
	bool bAllSucceeded = true;
	for (const FTWBatchAssetResult& Row : Rows)
	{
		// Gathers the result without leaving the loop, so every row is logged even after a
		// failure.
		bAllSucceeded &= Row.bSuccess;
		if (Row.bSuccess)
		{
			UE_LOG(LogTarnwick, Display, TEXT("%s: %d collision %s in %.3f s.%s%s"), *Row.Asset, Row.HullCount,
				   Row.HullCount == 1 ? TEXT("element") : TEXT("elements"), Row.Seconds,
				   Row.Message.IsEmpty() ? TEXT("") : TEXT(" "), *Row.Message);
		}
		else
		{
			UE_LOG(LogTarnwick, Error, TEXT("%s: %s"), *Row.Asset, *Row.Message);
		}
	}
	UE_LOG(
		LogTarnwick, Display, TEXT("%s"),
		*TW::RecipeReport::FormatSummary(TW::RecipeReport::CountResults(Rows), Options.bDryRun, Options.bReplaceAll).ToString());
	// Written after saving and exporting, since both can still change a row's success, message and
	// seconds. A failure here decides the exit code even when meshes failed too.
	if (!FTWRecipeRunner::WriteResultsCsv(Options.CsvPath, Rows))
	{
		UE_LOG(LogTarnwick, Error, TEXT("Could not write the results CSV '%s'."), *Options.CsvPath);
		return ExitCsvFailed;
	}
	UE_LOG(LogTarnwick, Display, TEXT("Wrote the results of %d %s to '%s'."), Rows.Num(),
		   Rows.Num() == 1 ? TEXT("mesh") : TEXT("meshes"), *Options.CsvPath);
	return bAllSucceeded ? ExitSuccess : ExitMeshFailed;
}
