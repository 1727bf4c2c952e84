/*
 * Runs the character collision generation over the Skeletal Meshes named on the command line and
 * reports through the log and the exit code how each one fared. Main splits the -Meshes list,
 * turns every path into a mesh with LoadCharacter, then hands each loaded mesh to
 * ValidateCharacter, which generates into a throwaway Physics Asset and checks its joints. All
 * loading ends before the first validation, so path errors come first in the log. A bad path or a
 * failing character does not stop the others; only a wrong command line ends the run early.
 */
#include "Batch/TWValidateCharactersCommandlet.h"

#include "Batch/TWCommandLineSwitches.h"
#include "Engine/SkeletalMesh.h"
#include "Misc/PackageName.h"
#include "Misc/Parse.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "ReferenceSkeleton.h"
#include "Jobs/TWSkeletalCollisionLibrary.h"
#include "TWLog.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// A path without a dot is taken as a package path and gets its last element as the object name:
// "/Game/Hero" becomes "/Game/Hero.Hero". A path with a dot passes through unchanged.
FString ToCharacterObjectPath(const FString& Path)
{
	return Path.Contains(TEXT(".")) ? Path : FPackageName::ObjectPathCombine(Path, FPackageName::GetLongPackageAssetName(Path));
}

// The Skeletal Mesh at Path, or null with the reason: nothing there, or an asset of another kind.
USkeletalMesh* LoadCharacter(const FString& Path, FString& OutProblem)
{
	// Loaded as a plain UObject so that an asset of another class can be told apart from a missing
	// one; loading as USkeletalMesh would give null for both.
	UObject* Asset = LoadObject<UObject>(nullptr, *ToCharacterObjectPath(Path));
	if (!Asset)
	{
		OutProblem = FString::Printf(TEXT("Skeletal Mesh '%s' was not found."), *Path);
		return nullptr;
	}
	USkeletalMesh* Mesh = Cast<USkeletalMesh>(Asset);
	if (!Mesh)
	{
		OutProblem = FString::Printf(TEXT("'%s' is a %s, not a Skeletal Mesh."), *Path,
									 *Asset->GetClass()->GetDisplayNameText().ToString());
	}
	return Mesh;
}

// Generates Mesh into a transient Physics Asset without assigning it; false with the reason when the character has
// no bodies or a joint names a bone that has no body.
bool ValidateCharacter(USkeletalMesh* Mesh, FString& OutReport, FString& OutError)
{
	// The unique name matters when several meshes are validated in one run: a fixed name would
	// make NewObject build over the previous scratch asset in the transient package.
	UPhysicsAsset* Scratch = NewObject<UPhysicsAsset>(
		GetTransientPackage(),
		MakeUniqueObjectName(GetTransientPackage(), UPhysicsAsset::StaticClass(), FName(TEXT("TWValidation"))), RF_Transient);
	FTWCharacterCollisionSettings Settings;
	Settings.bAssignToMesh = false;
	TArray<FString> Warnings;
	if (!UTWSkeletalCollisionLibrary::GenerateCharacterCollision(Mesh, Scratch, Settings, OutError, Warnings))
	{
		return false;
	}
	const TArray<FTWJointInfo> Joints = UTWSkeletalCollisionLibrary::GetPhysicsAssetJoints(Scratch);
	for (const FTWJointInfo& Joint : Joints)
	{
		// Either end without a body fails the character. The message names the joint by its child
		// bone, whichever end lacks the body.
		if (Scratch->FindBodyIndex(Joint.ChildBone) == INDEX_NONE || Scratch->FindBodyIndex(Joint.ParentBone) == INDEX_NONE)
		{
			OutError = FString::Printf(TEXT("Joint '%s' ties bones without bodies."), *Joint.ChildBone.ToString());
			return false;
		}
	}
	const int32 Bodies = Scratch->SkeletalBodySetups.Num();
	OutReport =
		FString::Printf(TEXT("%d %s, %d %s over %d bones."), Bodies, Bodies == 1 ? TEXT("body") : TEXT("bodies"), Joints.Num(),
						Joints.Num() == 1 ? TEXT("joint") : TEXT("joints"), Mesh->GetRefSkeleton().GetNum());
	// Warnings do not fail a character; they are appended to the success report.
	for (const FString& Warning : Warnings)
	{
		OutReport += TEXT(" ") + Warning;
	}
	return true;
}
} // namespace

UTWValidateCharactersCommandlet::UTWValidateCharactersCommandlet(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	IsClient = false;
	IsServer = false;
	IsEditor = true;
	LogToConsole = true;
	HelpDescription = TEXT("Validates supplied characters with the skeletal collision generation; never modifies them.");
	HelpUsage = TEXT("-run=TWValidateCharacters -Meshes=<skeletal mesh>[,<skeletal mesh>...]\n")
		TEXT("  Exit codes: 0 every character validated, 1 a character failed, 2 wrong command line, ")
			TEXT("3 a path named no Skeletal Mesh (the others are still validated).");
}

int32 UTWValidateCharactersCommandlet::Main(const FString& Params)
{
	// Tested before the switch check, so -help wins even beside a wrong switch.
	if (FParse::Param(*Params, TEXT("help")))
	{
		UE_LOG(LogTarnwick, Display, TEXT("%s\nUsage: %s"), *HelpDescription, *HelpUsage);
		return ExitSuccess;
	}
	static const TCHAR* const Switches[] = {TEXT("Meshes"), TEXT("help")};
	FString Error;
	if (!TW::CheckSwitches(Params, Switches, Error))
	{
		UE_LOG(LogTarnwick, Error, TEXT("%s"), *Error);
		UE_LOG(LogTarnwick, Display, TEXT("Usage: %s"), *HelpUsage);
		return ExitUsage;
	}
	FString List;
	TArray<FString> Paths;
	// Stopping on separators would end the value at the first comma and drop every mesh after it.
	if (FParse::Value(*Params, TEXT("-Meshes="), List, /*bShouldStopOnSeparator*/ false))
	{
		List.ParseIntoArray(Paths, TEXT(","), /*bCullEmpty*/ true);
	}
	for (FString& Path : Paths)
	{
		Path.TrimStartAndEndInline();
	}
	// Reached when -Meshes is absent as well as when its list holds nothing but commas.
	if (Paths.IsEmpty())
	{
		UE_LOG(LogTarnwick, Error, TEXT("-Meshes names no Skeletal Mesh."));
		UE_LOG(LogTarnwick, Display, TEXT("Usage: %s"), *HelpUsage);
		return ExitUsage;
	}
	// A path that names no Skeletal Mesh is reported and skipped; every character that loads is still validated.
	TArray<USkeletalMesh*> Meshes;
	int32 NotFound = 0;
	for (const FString& Path : Paths)
	{
		FString Problem;
		if (USkeletalMesh* Mesh = LoadCharacter(Path, Problem))
		{
			Meshes.Add(Mesh);
		}
		else
		{
			++NotFound;
			UE_LOG(LogTarnwick, Error, TEXT("%s"), *Problem);
		}
	}
	int32 Failed = 0;
	for (USkeletalMesh* Mesh : Meshes)
	{
		FString Report, Error;
		if (ValidateCharacter(Mesh, Report, Error))
		{
			UE_LOG(LogTarnwick, Display, TEXT("%s: %s"), *Mesh->GetPathName(), *Report);
		}
		else
		{
			++Failed;
			UE_LOG(LogTarnwick, Error, TEXT("%s: %s"), *Mesh->GetPathName(), *Error);
		}
	}
	const int32 Named = Paths.Num();
	// Counts paths, not distinct meshes, so a path given twice counts twice. With three paths, one
	// not found and one failing, Meshes holds 2 and the line reads "Validated 1 of 3 characters."
	UE_LOG(LogTarnwick, Display, TEXT("Validated %d of %d %s."), Meshes.Num() - Failed, Named,
		   Named == 1 ? TEXT("character") : TEXT("characters"));
	// A missing path outranks a failed character: when both occur the exit code is ExitNotFound,
	// and the failure shows only in the log.
	if (NotFound > 0)
	{
		return ExitNotFound;
	}
	return Failed == 0 ? ExitSuccess : ExitCharacterFailed;
}
