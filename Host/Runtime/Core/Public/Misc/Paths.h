// Path text helpers and the folders of the project and of the host's built-in engine content.
// Folder queries return absolute paths ending in '/'. The text helpers treat both '/' and '\' as separators and never
// touch the disk unless their name says so (FileExists, DirectoryExists, ConvertRelativePathToFull).
#pragma once

#include "Containers/UnrealString.h"

class CORE_API FPaths
{
public:
	// The project's root folder: the working directory at first use until the engine loop sets it.
	static FString ProjectDir();
	static FString ProjectContentDir();		 // ProjectDir()/Content/
	static FString ProjectConfigDir();		 // ProjectDir()/Config/
	static FString ProjectSavedDir();		 // ProjectDir()/Saved/
	static FString ProjectLogDir();			 // ProjectSavedDir()/Logs/
	static FString ProjectIntermediateDir(); // ProjectDir()/Intermediate/
	// The host's engine folder, which holds its built-in content: ProjectDir()/Engine/ until the engine loop sets it.
	static FString EngineDir();
	static FString EngineContentDir(); // EngineDir()/Content/

	// Host set-up, called by the engine loop (and tests) before anything reads the folders. A relative path is
	// taken from the working directory; the stored value is absolute with a trailing '/'.
	static void SetProjectDir(const FString& Dir);
	static void SetEngineDir(const FString& Dir);

	// Joins the parts with the path-append rule of FString::operator/=: one '/' between parts, none added before a
	// part that starts with '/'; an empty part after the first only adds a trailing '/'.
	template <typename... PathTypes> static FString Combine(const FString& First, PathTypes&&... InPaths)
	{
		FString Out = First;
		((Out /= ToTCHAR(InPaths)), ...);
		return Out;
	}

	// "A/B/Mesh.fbx" -> "Mesh.fbx".
	static FString GetCleanFilename(const FString& InPath);
	// "A/B/Mesh.fbx" -> "Mesh" ("A/B/Mesh" when bRemovePath is false).
	static FString GetBaseFilename(const FString& InPath, bool bRemovePath = true);
	// "A/B/Mesh.fbx" -> "fbx" (".fbx" with bIncludeDot); "" when the file name has no dot.
	static FString GetExtension(const FString& InPath, bool bIncludeDot = false);
	// "A/B/Mesh.fbx" -> "A/B"; "" when there is no separator.
	static FString GetPath(const FString& InPath);
	// Replaces the extension (InNewExtension with or without its dot; empty removes it). A name without an
	// extension is returned unchanged.
	static FString ChangeExtension(const FString& InPath, const FString& InNewExtension);
	// Like ChangeExtension, but also adds the extension to a name that has none.
	static FString SetExtension(const FString& InPath, const FString& InNewExtension);

	static bool FileExists(const FString& InPath);
	static bool DirectoryExists(const FString& InPath);
	// True unless the path starts with '/' or '\' or a drive ("C:").
	static bool IsRelative(const FString& InPath);

	// '\' -> '/'.
	static void NormalizeFilename(FString& InPath);
	// '\' -> '/' and no trailing '/' (except for the root "/" and a drive root "C:/").
	static void NormalizeDirectoryName(FString& InPath);
	// Removes "." parts and folds each "Folder/.." away. False (and the path unchanged) when a ".." would climb above
	// the start of the path.
	static bool CollapseRelativeDirectories(FString& InPath);
	// Absolute, normalized and collapsed. A relative path is taken from the engine's base directory
	// (FPlatformProcess::BaseDir) or from BasePath.
	static FString ConvertRelativePathToFull(const FString& InPath);
	static FString ConvertRelativePathToFull(const FString& BasePath, const FString& InPath);
	// Rewrites InPath relative to InRelativeTo: a folder when it ends in '/', else the folder of that file. Both are
	// made full first. False when they share no root.
	static bool MakePathRelativeTo(FString& InPath, const TCHAR* InRelativeTo);
	// Same file or folder text once both are full and without a trailing '/' (case-sensitive, as the file system).
	static bool IsSamePath(const FString& PathA, const FString& PathB);

	// Characters no file name may hold on any of the engine's platforms: / ? : & \ * " < > | % # @ ^ and space.
	static const FString& GetInvalidFileSystemChars();
	// InString with every invalid character replaced by InReplacementChar, or removed when it is '\0'.
	static FString MakeValidFileName(const FString& InString, TCHAR InReplacementChar = '\0');

private:
	static const TCHAR* ToTCHAR(const TCHAR* Path) { return Path ? Path : TEXT(""); }
	static const TCHAR* ToTCHAR(const FString& Path) { return *Path; }
};
