/*
 * Turns a list of meshes into .fbx file names that differ from each other even when letter case is
 * ignored. MakeExportFileNames cleans the mesh names, groups equal ones, adds package folders
 * within a group of two or more, and then settles what still clashes with a number. The set of
 * taken names is filled by the batch first and is still in use when names are checked against
 * files on disk, so the order of the passes matters. A row that gets no free name carries an error
 * and an empty file name, and the other rows go on.
 */
#include "Import/TWExportFileNames.h"

#include "Containers/Map.h"
#include "Containers/Set.h"
#include "Misc/Paths.h"

namespace
{
// Lower case makes "Chair" and "chair" one key, because a file system that ignores case would
// write both to the same file.
FString FbxKey(const FString& Name)
{
	return Name.ToLower() + TEXT(".fbx");
}

// "%s_%d" of Name and the first counter whose name Accept takes; false when none up to the bound does.
bool FindNumberedName(const FString& Name, TFunctionRef<bool(const FString&)> Accept, FString& OutName)
{
	for (int32 Counter = 1; Counter <= TW::MaxExportNameCounter; ++Counter)
	{
		FString Candidate = FString::Printf(TEXT("%s_%d"), *Name, Counter);
		if (Accept(Candidate))
		{
			OutName = MoveTemp(Candidate);
			return true;
		}
	}
	return false;
}

FString NoFreeNameError(const FString& Name)
{
	return FString::Printf(TEXT("No free file name for %s was found after %d numbered names."), *Name, TW::MaxExportNameCounter);
}
} // namespace

FString TW::SanitizeExportName(const FString& Name)
{
	FString Valid = FPaths::MakeValidFileName(Name, '_');
	return Valid.IsEmpty() ? FString(TEXT("Mesh")) : Valid;
}

// "/Game/Props/Chair" gives Game and Props: empty parts are culled, which drops the one before the
// leading slash, and the last part is the package itself.
TArray<FString> TW::GetPackageFolders(const FString& PackageName)
{
	TArray<FString> Parts;
	PackageName.ParseIntoArray(Parts, TEXT("/"), true);
	if (!Parts.IsEmpty())
	{
		Parts.Pop();
	}
	return Parts;
}

// With Game, Props, Old and a Count of 2 the loop starts at index 1 and gives "Props_Old"; a Count
// beyond the number of folders takes them all.
FString TW::JoinTrailingFolders(const TArray<FString>& Folders, int32 Count)
{
	FString Joined;
	for (int32 Index = FMath::Max(Folders.Num() - Count, 0); Index < Folders.Num(); ++Index)
	{
		Joined += Joined.IsEmpty() ? SanitizeExportName(Folders[Index]) : TEXT("_") + SanitizeExportName(Folders[Index]);
	}
	return Joined;
}

FString TW::AppendFolderSuffix(const FString& Name, const FString& Suffix)
{
	return Suffix.IsEmpty() ? Name : Name + TEXT("_") + Suffix;
}

TArray<FTWExportFileName> TW::MakeExportFileNames(TArrayView<const FTWExportFileSource> Sources, bool bOverwriteExisting,
												  TFunctionRef<bool(const FString&)> FileExists)
{
	const int32 Count = Sources.Num();
	TArray<FString> Names;
	TArray<TArray<FString>> Folders;
	TArray<bool> Suffixed;
	TMap<FString, TArray<int32>> Groups;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Names.Add(SanitizeExportName(Sources[Index].MeshName));
		Folders.Add(GetPackageFolders(Sources[Index].PackageName));
		Suffixed.Add(false);
		Groups.FindOrAdd(Names[Index].ToLower()).Add(Index);
	}

	// Meshes of one name get the fewest trailing folders that tell them apart, or all of them.
	for (const TPair<FString, TArray<int32>>& Group : Groups)
	{
		const TArray<int32>& Rows = Group.Value;
		if (Rows.Num() < 2)
		{
			continue;
		}
		int32 MaxDepth = 1;
		for (const int32 Row : Rows)
		{
			MaxDepth = FMath::Max(MaxDepth, Folders[Row].Num());
		}
		TArray<FString> Candidates;
		// For Chair in /Game/A/Props and in /Game/B/Props, depth 1 gives Chair_Props twice and
		// depth 2 gives Chair_A_Props and Chair_B_Props. Past MaxDepth the names no longer change,
		// so the loop has to stop there even when some are still equal.
		for (int32 Depth = 1;; ++Depth)
		{
			Candidates.Reset();
			TSet<FString> Distinct;
			for (const int32 Row : Rows)
			{
				Candidates.Add(AppendFolderSuffix(Names[Row], JoinTrailingFolders(Folders[Row], Depth)));
				Distinct.Add(Candidates.Last().ToLower());
			}
			if (Distinct.Num() == Rows.Num() || Depth >= MaxDepth)
			{
				break;
			}
		}
		for (int32 Member = 0; Member < Rows.Num(); ++Member)
		{
			Names[Rows[Member]] = Candidates[Member];
			Suffixed[Rows[Member]] = true;
		}
	}

	// Names without a suffix are reserved before any suffixed one is settled. A mesh named Chair_A
	// thus keeps its name wherever it stands in the list, and a Chair from folder A becomes
	// Chair_A_1.
	TSet<FString> Taken;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		if (!Suffixed[Index])
		{
			Taken.Add(FbxKey(Names[Index]));
		}
	}

	TArray<FTWExportFileName> Rows;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		FTWExportFileName& Row = Rows.AddDefaulted_GetRef();
		Row.MeshIndex = Index;
		Row.bAddedFolderSuffix = Suffixed[Index];
		if (Suffixed[Index])
		{
			// Names[Index] is both input and output here. It is assigned only once a candidate is
			// accepted, so after a failed search it still holds the name for the error text.
			if (Taken.Contains(FbxKey(Names[Index])) &&
				!FindNumberedName(
					Names[Index], [&Taken](const FString& Candidate) { return !Taken.Contains(FbxKey(Candidate)); },
					Names[Index]))
			{
				Row.Error = NoFreeNameError(Names[Index]);
				continue;
			}
			Taken.Add(FbxKey(Names[Index]));
		}
		Row.FileName = Names[Index] + TEXT(".fbx");
	}

	// Runs after every batch name is in Taken, so a row renamed because of a file on disk cannot
	// land on the name of a later row.
	for (FTWExportFileName& Row : Rows)
	{
		if (!Row.Error.IsEmpty() || !FileExists(Row.FileName))
		{
			continue;
		}
		if (bOverwriteExisting)
		{
			Row.bOverwritesExistingFile = true;
			continue;
		}
		FString Free;
		const bool bFound = FindNumberedName(
			Names[Row.MeshIndex],
			[&Taken, &FileExists](const FString& Candidate)
			{ return !Taken.Contains(FbxKey(Candidate)) && !FileExists(Candidate + TEXT(".fbx")); },
			Free);
		if (!bFound)
		{
			Row.Error = NoFreeNameError(Names[Row.MeshIndex]);
			Row.FileName.Empty();
			continue;
		}
		Taken.Add(FbxKey(Free));
		Row.FileName = Free + TEXT(".fbx");
		Row.bRenamedForExistingFile = true;
	}
	return Rows;
}
