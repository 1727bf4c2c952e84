/*
 * Keeps ini files in memory as ordered sections of key and value pairs, cached by path. Lookups
 * and edits go through Find, which parses a file the first time it is asked for. Edits only change
 * the cached copy and mark it dirty; Flush then writes the dirty files back and can drop entries
 * from the cache. Values are escaped on writing and unescaped on parsing, so one with line breaks
 * still fits on a single line.
 */
#include "Misc/ConfigCacheIni.h"

#include "Logging/LogMacros.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

DEFINE_LOG_CATEGORY_STATIC(LogConfig, Log, All);

static FConfigCacheIni GConfigCache;
FConfigCacheIni* GConfig = &GConfigCache;
FString GEditorLayoutIni = TEXT("EditorLayout");

namespace
{
FString EscapeValue(const FString& Value)
{
	FString Out;
	for (int32 Index = 0; Index < Value.Len(); ++Index)
	{
		const TCHAR C = Value[Index];
		// The backslash itself has to be doubled: C:\new written unchanged would be read back with
		// a line break in place of \n.
		if (C == '\\')
			Out += TEXT("\\\\");
		else if (C == '\n')
			Out += TEXT("\\n");
		else if (C == '\r')
			Out += TEXT("\\r");
		else
			Out.AppendChar(C);
	}
	return Out;
}

FString UnescapeValue(const FString& Value)
{
	FString Out;
	for (int32 Index = 0; Index < Value.Len(); ++Index)
	{
		const TCHAR C = Value[Index];
		if (C == '\\' && Index + 1 < Value.Len())
		{
			// Consuming both characters at once makes \\n read as a backslash and an n, not as a
			// line break. A backslash before any other character is dropped, and a lone one at the
			// end of the value is kept.
			const TCHAR Next = Value[++Index];
			Out.AppendChar(Next == 'n' ? '\n' : Next == 'r' ? '\r' : Next);
		}
		else
		{
			Out.AppendChar(C);
		}
	}
	return Out;
}
} // namespace

FString FConfigCacheIni::NormalizeConfigIniPath(const FString& Filename)
{
	// A bare name such as EditorLayout becomes Config/LinuxEditor/EditorLayout.ini under the saved
	// directory. Anything with a slash is used as it stands, so two spellings of one path get
	// separate cache entries.
	if (Filename.Contains(TEXT("/")))
	{
		return Filename;
	}
	return FPaths::ProjectSavedDir() + TEXT("Config/LinuxEditor/") + Filename + TEXT(".ini");
}

FConfigCacheIni::FConfigFile& FConfigCacheIni::Find(const FString& Filename)
{
	const FString Path = NormalizeConfigIniPath(Filename);
	if (FConfigFile* Existing = Files.Find(Path))
	{
		return *Existing;
	}
	FConfigFile& File = Files.Add(Path);
	TArray<FString> Lines;
	// The empty entry stays cached, so a missing or unreadable file is not tried again until Flush
	// removes it.
	if (!FPaths::FileExists(Path) || !FFileHelper::LoadFileToStringArray(Lines, *Path))
	{
		return File;
	}
	TArray<TPair<FString, FString>>* Section = nullptr;
	for (FString Line : Lines)
	{
		Line.TrimStartAndEndInline();
		if (Line.IsEmpty() || Line[0] == ';' || Line[0] == '#')
			continue;
		if (Line[0] == '[' && Line[Line.Len() - 1] == ']')
		{
			// A repeated heading continues the earlier section of that name. Adding a section may
			// move the others in memory, so Section is fetched anew at each heading.
			Section = FindSection(File, *Line.Mid(1, Line.Len() - 2), true);
			continue;
		}
		int32 Equals = INDEX_NONE;
		// The first equals sign divides the line: a=b=c gives key a and value b=c.
		if (!Section || !Line.FindChar('=', Equals) || Equals == 0)
		{
			UE_LOG(LogConfig, Warning, TEXT("%s: line '%s' is not a key of a section; it is ignored"), *Path, *Line);
			continue;
		}
		Section->Add(TPair<FString, FString>(Line.Left(Equals), UnescapeValue(Line.Mid(Equals + 1))));
	}
	return File;
}

TArray<TPair<FString, FString>>* FConfigCacheIni::FindSection(FConfigFile& File, const TCHAR* Section, bool bCreate)
{
	for (TPair<FString, TArray<TPair<FString, FString>>>& Entry : File.Sections)
	{
		if (Entry.Key == Section)
			return &Entry.Value;
	}
	if (!bCreate)
		return nullptr;
	File.Sections.Add(TPair<FString, TArray<TPair<FString, FString>>>(FString(Section), TArray<TPair<FString, FString>>()));
	return &File.Sections.Last().Value;
}

// OutValue is left untouched when the section or key is not found, so callers can preset a
// default.
bool FConfigCacheIni::GetString(const TCHAR* Section, const TCHAR* Key, FString& OutValue, const FString& Filename)
{
	TArray<TPair<FString, FString>>* Entries = FindSection(Find(Filename), Section, false);
	if (!Entries)
		return false;
	// The last of repeated keys wins, as when the file is read line by line.
	for (int32 Index = Entries->Num() - 1; Index >= 0; --Index)
	{
		if ((*Entries)[Index].Key == Key)
		{
			OutValue = (*Entries)[Index].Value;
			return true;
		}
	}
	return false;
}

void FConfigCacheIni::SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename)
{
	FConfigFile& File = Find(Filename);
	TArray<TPair<FString, FString>>& Entries = *FindSection(File, Section, true);
	// Repeats collapse into one entry at the end of the section: setting A to 4 in A=1, B=2, A=3
	// leaves B=2, A=4.
	Entries.RemoveAll([Key](const TPair<FString, FString>& Entry) { return Entry.Key == Key; });
	Entries.Add(TPair<FString, FString>(FString(Key), FString(Value)));
	File.bDirty = true;
}

bool FConfigCacheIni::RemoveKey(const TCHAR* Section, const TCHAR* Key, const FString& Filename)
{
	FConfigFile& File = Find(Filename);
	TArray<TPair<FString, FString>>* Entries = FindSection(File, Section, false);
	if (!Entries || Entries->RemoveAll([Key](const TPair<FString, FString>& Entry) { return Entry.Key == Key; }) == 0)
		return false;
	File.bDirty = true;
	return true;
}

bool FConfigCacheIni::Write(const FString& Path, const FConfigFile& File)
{
	FString Text;
	for (const TPair<FString, TArray<TPair<FString, FString>>>& Section : File.Sections)
	{
		Text += TEXT("[") + Section.Key + TEXT("]\n");
		for (const TPair<FString, FString>& Entry : Section.Value)
			Text += Entry.Key + TEXT("=") + EscapeValue(Entry.Value) + TEXT("\n");
		Text += TEXT("\n");
	}
	return FFileHelper::SaveStringToFile(Text, *Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
}

bool FConfigCacheIni::Flush(bool bRemoveFromCache, const FString& Filename)
{
	// Normalized in the same way as in Find, so that it matches the cache keys. An empty Filename
	// selects all cached files.
	const FString Only = Filename.IsEmpty() ? FString() : NormalizeConfigIniPath(Filename);
	bool bAllWritten = true;
	TArray<FString> Written;
	for (TPair<FString, FConfigFile>& Entry : Files)
	{
		if (!Only.IsEmpty() && Entry.Key != Only)
			continue;
		if (Entry.Value.bDirty)
		{
			if (Write(Entry.Key, Entry.Value))
			{
				Entry.Value.bDirty = false;
			}
			else
			{
				UE_LOG(LogConfig, Error, TEXT("Cannot write %s; the file keeps its last saved contents"), *Entry.Key);
				bAllWritten = false;
				// Skipping Written keeps the file dirty and cached even with bRemoveFromCache, so
				// its edits survive for a later Flush.
				continue;
			}
		}
		Written.Add(Entry.Key);
	}
	if (bRemoveFromCache)
	{
		// Removal waits until the loop over Files is done, because it would change the map during
		// iteration.
		for (const FString& Path : Written)
			Files.Remove(Path);
	}
	return bAllWritten;
}
