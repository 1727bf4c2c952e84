// Long package names: which the engine refuses, and how a name finds its mounted root.
#include "Misc/PackageName.h"

#include <gtest/gtest.h>

TEST(PackageName, NamesWithCharactersTheEngineRefusesAreInvalidWithItsMessage)
{
	struct FCase
	{
		const TCHAR* Name;
		bool bValid;
	};
	const FCase Cases[] = {
		{"/Game/Props/Crate_01", true},		{"/Game/Props/With Space", false}, {"/Game/Props/Semi;colon", false},
		{"/Game/Props/Quote\"d", false},	{"/Game/Props/Star*", false},	   {"/Game/Props/What?", false},
		{"/Game/Props/<Angle>", false},		{"/Game/Props/Tilde~", false},	   {"/Game/Props/Pipe|", false},
		{"/Game/Props/Back\\slash", false}, {"/Game/Props/Tab\tbed", false},
	};
	for (const FCase& Case : Cases)
	{
		FText Reason;
		EXPECT_EQ(FPackageName::IsValidLongPackageName(Case.Name, false, &Reason), Case.bValid) << Case.Name;
		if (!Case.bValid)
		{
			// The message lists the refused characters as a set, not the one that was found. The
			// tab in the last entry gets the same text, although the list does not show it.
			EXPECT_EQ(Reason.ToString(),
					  FString::Printf(TEXT("Input '%s' contains one of the invalid characters for long package name: "
										   "'\\:*?\"<>|' ,.&!~@#;'."),
									  Case.Name));
		}
	}
}

TEST(PackageName, ObjectPathsCombineAnObjectAfterADotAndItsSubobjectsAfterAColon)
{
	struct FCase
	{
		const TCHAR* ObjectPath;
		const TCHAR* NextName;
		const TCHAR* Combined;
	};
	// The separator depends on what the left side already holds: a package takes a dot, an object
	// takes a colon, and deeper sub-objects a dot again. A dot inside NextName is changed to fit,
	// so Rock.Sub becomes .Rock:Sub. A full path as NextName replaces the left side, and an empty
	// side gives the other unchanged.
	const FCase Cases[] = {
		{"/Game/Rock", "Rock", "/Game/Rock.Rock"},
		{"/Game/Rock.Rock", "Sub", "/Game/Rock.Rock:Sub"},
		{"/Game/Rock.Rock:Sub", "Next", "/Game/Rock.Rock:Sub.Next"},
		{"/Game/Rock", "Rock.Sub", "/Game/Rock.Rock:Sub"},
		{"/Game/Rock", "/Game/Other.Other:Sub", "/Game/Other.Other:Sub"},
		{"/Game/Rock", "", "/Game/Rock"},
		{"", "Rock", "Rock"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FPackageName::ObjectPathCombine(Case.ObjectPath, Case.NextName), FString(Case.Combined))
			<< Case.ObjectPath << " + " << Case.NextName;
	}
}

TEST(PackageName, RootsMatchWithoutCaseTheLongestFirstAndNeverLeaveTheirFolder)
{
	FPackageName::RegisterMountPoint(TEXT("/Game/"), TEXT("/tmp/TWRoots/Content/"));
	FPackageName::RegisterMountPoint(TEXT("/Game/Shared/"), TEXT("/tmp/TWRoots/SharedContent/"));
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* Filename; // null: no file
	};
	// A root ends in a slash, so /Gamex/ does not match /Game/. With the shorter root first,
	// /Game/Shared/Rock would map to Content/Shared/Rock.uasset. Case is ignored in the root, and
	// the names with .. are refused, with either slash.
	const FCase Cases[] = {
		{"/Game/Rock", "/tmp/TWRoots/Content/Rock.uasset"},
		{"/game/Rock", "/tmp/TWRoots/Content/Rock.uasset"},
		{"/Game/Shared/Rock", "/tmp/TWRoots/SharedContent/Rock.uasset"},
		{"/GAME/shared/Rock", "/tmp/TWRoots/SharedContent/Rock.uasset"},
		{"/Gamex/Rock", nullptr},
		{"/Game/../Secrets", nullptr},
		{"/Game/Props/../../Secrets", nullptr},
		{"/Game/Props\\..\\Secrets", nullptr},
	};
	for (const FCase& Case : Cases)
	{
		FString Filename;
		EXPECT_EQ(FPackageName::TryConvertLongPackageNameToFilename(Case.Name, Filename, TEXT(".uasset")),
				  Case.Filename != nullptr)
			<< Case.Name;
		if (Case.Filename)
		{
			EXPECT_EQ(Filename, FString(Case.Filename)) << Case.Name;
		}
	}
	// Otherwise later tests in this process would have /Game/Shared/ names sent to this folder.
	FPackageName::UnRegisterMountPoint(TEXT("/Game/Shared/"), TEXT("/tmp/TWRoots/SharedContent/"));
}
