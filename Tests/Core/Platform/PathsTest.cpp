/*
 * Checks path helpers that work on text alone, mostly by running tables of input and expected
 * output through a loop. Helpers that change a path in place get a fresh FString per row, and the
 * tests check both the returned bool and the text left behind. Results that depend on where the
 * program is installed, such as the engine content folder, are checked by their shape instead of a
 * fixed string.
 */
#include "Misc/Paths.h"

#include <gtest/gtest.h>

TEST(FPaths, SplitsFileNamesAsTheEngineDoes)
{
	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* Clean;
		const TCHAR* Base;
		const TCHAR* Extension;
		const TCHAR* Folder;
	};
	// The last dot of the file name splits base from extension, so "Mesh.tar.gz" gives "Mesh.tar"
	// and "gz". A dot in a folder does not count, as "Dir.v2/Readme" shows. A trailing slash
	// leaves an empty file name, and ".hidden" is all extension with an empty base.
	const FCase Cases[] = {
		{TEXT("A/B/Mesh.fbx"), TEXT("Mesh.fbx"), TEXT("Mesh"), TEXT("fbx"), TEXT("A/B")},
		{TEXT("A\\B\\Mesh.tar.gz"), TEXT("Mesh.tar.gz"), TEXT("Mesh.tar"), TEXT("gz"), TEXT("A\\B")},
		{TEXT("Dir.v2/Readme"), TEXT("Readme"), TEXT("Readme"), TEXT(""), TEXT("Dir.v2")},
		{TEXT("Mesh"), TEXT("Mesh"), TEXT("Mesh"), TEXT(""), TEXT("")},
		{TEXT("/Folder/"), TEXT(""), TEXT(""), TEXT(""), TEXT("/Folder")},
		{TEXT(".hidden"), TEXT(".hidden"), TEXT(""), TEXT("hidden"), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Path);
		EXPECT_EQ(FPaths::GetCleanFilename(Case.Path), Case.Clean);
		EXPECT_EQ(FPaths::GetBaseFilename(Case.Path), Case.Base);
		EXPECT_EQ(FPaths::GetExtension(Case.Path), Case.Extension);
		// Passing true keeps the dot, but an empty extension must stay empty and not turn into a
		// lone ".".
		EXPECT_EQ(FPaths::GetExtension(Case.Path, true), *Case.Extension ? FString(TEXT(".")) + Case.Extension : FString());
		EXPECT_EQ(FPaths::GetPath(Case.Path), Case.Folder);
	}
	// Passing false keeps the folder and strips just the extension.
	EXPECT_EQ(FPaths::GetBaseFilename(TEXT("A/B/Mesh.fbx"), false), TEXT("A/B/Mesh"));
}

TEST(FPaths, ChangesAndSetsExtensions)
{
	EXPECT_EQ(FPaths::ChangeExtension(TEXT("A/Mesh.obj"), TEXT("fbx")), TEXT("A/Mesh.fbx"));
	EXPECT_EQ(FPaths::ChangeExtension(TEXT("A/Mesh.obj"), TEXT(".fbx")), TEXT("A/Mesh.fbx"));
	EXPECT_EQ(FPaths::ChangeExtension(TEXT("A/Mesh.obj"), TEXT("")), TEXT("A/Mesh"));
	EXPECT_EQ(FPaths::ChangeExtension(TEXT("A.dir/Mesh"), TEXT("fbx")), TEXT("A.dir/Mesh")); // nothing to change
	// Unlike ChangeExtension, SetExtension adds an extension where there is none. The dot in the
	// folder "A.dir" must not be taken for one.
	EXPECT_EQ(FPaths::SetExtension(TEXT("A.dir/Mesh"), TEXT("fbx")), TEXT("A.dir/Mesh.fbx"));
	EXPECT_EQ(FPaths::SetExtension(TEXT("Mesh.obj"), TEXT(".png")), TEXT("Mesh.png"));
}

TEST(FPaths, CombineUsesThePathAppendRule)
{
	EXPECT_EQ(FPaths::Combine(TEXT("A"), TEXT("B"), TEXT("c.txt")), TEXT("A/B/c.txt"));
	EXPECT_EQ(FPaths::Combine(FString(TEXT("A/")), TEXT("B")), TEXT("A/B"));
	EXPECT_EQ(FPaths::Combine(TEXT("A"), TEXT("/B")), TEXT("A/B"));
	// An empty last part still gets its separator, while an empty first part gets none: a "/"
	// there would turn the relative "B" into the absolute "/B".
	EXPECT_EQ(FPaths::Combine(TEXT("A"), TEXT("")), TEXT("A/"));
	EXPECT_EQ(FPaths::Combine(TEXT(""), TEXT("B")), TEXT("B"));
	// Content ends in a slash, so Combine must not add a second one for its result to equal the
	// plain concatenation below.
	const FString Content = FPaths::EngineContentDir();
	EXPECT_TRUE(Content.EndsWith(TEXT("/Content/")));
	EXPECT_EQ(FPaths::Combine(Content, TEXT("Slate/Starship"), TEXT("Common/plus.svg")),
			  Content + TEXT("Slate/Starship/Common/plus.svg"));
}

TEST(FPaths, CollapsesAndNormalizesPaths)
{
	struct FCase
	{
		const TCHAR* In;
		bool bOk;
		const TCHAR* Out;
	};
	// Each ".." cancels the folder before it. When none is left, as for the second ".." of
	// "/a/../../b", the call fails and the path must come back whole, not half collapsed. A drive
	// counts as a root, so "C:/../b" fails as well.
	const FCase Cases[] = {
		{TEXT("/a/b/../c"), true, TEXT("/a/c")}, {TEXT("/a/./b/./c/"), true, TEXT("/a/b/c/")},
		{TEXT("a/b/../../c"), true, TEXT("c")},	 {TEXT("a\\b\\..\\c"), true, TEXT("a/c")},
		{TEXT("../a"), false, TEXT("../a")},	 {TEXT("/a/../../b"), false, TEXT("/a/../../b")},
		{TEXT("C:/a/../b"), true, TEXT("C:/b")}, {TEXT("C:/../b"), false, TEXT("C:/../b")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.In);
		FString Path = Case.In;
		EXPECT_EQ(FPaths::CollapseRelativeDirectories(Path), Case.bOk);
		EXPECT_EQ(Path, Case.Out);
	}

	// Trailing slashes go, except where the slash is the root itself: "/" and "C:/" would name
	// something else without it.
	const TCHAR* DirectoryCases[][2] = {
		{TEXT("a\\b\\"), TEXT("a/b")}, {TEXT("/"), TEXT("/")}, {TEXT("C:/"), TEXT("C:/")}, {TEXT("/a//"), TEXT("/a")}};
	for (const auto& Case : DirectoryCases)
	{
		FString Path = Case[0];
		FPaths::NormalizeDirectoryName(Path);
		EXPECT_EQ(Path, Case[1]);
	}
	EXPECT_TRUE(FPaths::IsRelative(TEXT("a/b")));
	EXPECT_TRUE(FPaths::IsRelative(TEXT("../a")));
	EXPECT_FALSE(FPaths::IsRelative(TEXT("/a")));
	EXPECT_FALSE(FPaths::IsRelative(TEXT("\\a")));
	EXPECT_FALSE(FPaths::IsRelative(TEXT("C:/a")));
}

TEST(FPaths, MakesPathsFullAndRelative)
{
	EXPECT_EQ(FPaths::ConvertRelativePathToFull(TEXT("/base/dir/"), TEXT("../shots/a.png")), TEXT("/base/shots/a.png"));
	EXPECT_EQ(FPaths::ConvertRelativePathToFull(TEXT("/base/dir/"), TEXT("/abs/a.png")), TEXT("/abs/a.png"));
	// Without a base argument the base comes from the running process, so the full text cannot be
	// fixed here.
	const FString FromBase = FPaths::ConvertRelativePathToFull(TEXT("shot.png"));
	EXPECT_FALSE(FPaths::IsRelative(FromBase));
	EXPECT_TRUE(FromBase.EndsWith(TEXT("/shot.png")));

	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* RelativeTo;
		const TCHAR* Expected;
	};
	// Text after the last slash of RelativeTo counts as a file name and is dropped, so
	// "/p/Content/Other.txt" measures from "/p/Content/". From "/p/Content/Meshes/" it takes two
	// steps up to reach the shared "/p", hence "../../Saved/Logs/a.log".
	const FCase Cases[] = {
		{TEXT("/p/Content/Meshes/Rock.uasset"), TEXT("/p/Content/"), TEXT("Meshes/Rock.uasset")},
		{TEXT("/p/Content/Meshes/Rock.uasset"), TEXT("/p/Content/Other.txt"), TEXT("Meshes/Rock.uasset")},
		{TEXT("/p/Saved/Logs/a.log"), TEXT("/p/Content/Meshes/"), TEXT("../../Saved/Logs/a.log")},
		{TEXT("/p/Content/"), TEXT("/p/Content/"), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Path);
		FString Path = Case.Path;
		EXPECT_TRUE(FPaths::MakePathRelativeTo(Path, Case.RelativeTo));
		EXPECT_EQ(Path, Case.Expected);
	}
	// Paths on two drives share no root, so no relative form exists and the input must survive the
	// failed call.
	FString OtherDrive = TEXT("D:/x/y");
	EXPECT_FALSE(FPaths::MakePathRelativeTo(OtherDrive, TEXT("C:/x/")));
	EXPECT_EQ(OtherDrive, TEXT("D:/x/y"));

	EXPECT_TRUE(FPaths::IsSamePath(TEXT("/a/b/../c/"), TEXT("/a/c")));
	EXPECT_FALSE(FPaths::IsSamePath(TEXT("/a/C"), TEXT("/a/c")));
}

TEST(FPaths, MakeValidFileNameReplacesOrRemovesInvalidCharacters)
{
	// Replacement is one for one: the colon and the blank after it give two underscores. Without a
	// replacement character the invalid ones are dropped.
	EXPECT_EQ(FPaths::MakeValidFileName(TEXT("SM Rock: v2/final?"), '_'), TEXT("SM_Rock__v2_final_"));
	EXPECT_EQ(FPaths::MakeValidFileName(TEXT("a*b|c\"d<e>f%g#h@i^j&k\\l")), TEXT("abcdefghijkl"));
	EXPECT_EQ(FPaths::MakeValidFileName(TEXT("Mesh_01.fbx"), '_'), TEXT("Mesh_01.fbx"));
}
