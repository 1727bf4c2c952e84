/*
 * Creates three fixture assets under the folder given by -Root and reports them through the log
 * and the exit code. Main validates the folder before creating anything, then makes the cube, the
 * articulated fixture and the fracture wall in turn, each only when the one before succeeded.
 */
#include "Batch/TWCreateFixturesCommandlet.h"

#include "Batch/TWTestFixtures.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/StaticMesh.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "Misc/PackageName.h"
#include "Misc/Parse.h"
#include "TWLog.h"

UTWCreateFixturesCommandlet::UTWCreateFixturesCommandlet(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	IsClient = false;
	IsServer = false;
	IsEditor = true;
	LogToConsole = true;
	HelpDescription = TEXT("Creates and saves the test fixture assets under a content root; never overwrites a package.");
	HelpUsage = TEXT("-run=TWCreateFixtures -Root=/Game/<Folder>\n")
		TEXT("  Exit codes: 0 every fixture was saved, 1 a fixture could not be created or saved, 2 wrong command line.");
}

int32 UTWCreateFixturesCommandlet::Main(const FString& Params)
{
	FString Root;
	if (!FParse::Value(*Params, TEXT("-Root="), Root) || !FPackageName::IsValidLongPackageName(Root))
	{
		UE_LOG(LogTarnwick, Error, TEXT("Give a content folder such as -Root=/Game/Fixtures."));
		UE_LOG(LogTarnwick, Display, TEXT("Usage: %s"), *HelpUsage);
		return ExitUsage;
	}
	FString Error;
	// Later entries stay null after a failure, so no further call can replace the Error of the
	// fixture that failed.
	const UObject* Created[] = {TW::TestFixtures::CreateFixtureCube(Root, Error), nullptr, nullptr};
	if (Created[0])
	{
		Created[1] = TW::TestFixtures::CreateArticulatedFixture(Root, Error);
	}
	if (Created[1])
	{
		Created[2] = TW::TestFixtures::CreateFractureWallFixture(Root, Error);
	}
	for (const UObject* Asset : Created)
	{
		// The first null ends the run; fixtures created before it have already been logged.
		if (!Asset)
		{
			UE_LOG(LogTarnwick, Error, TEXT("%s"), *Error);
			return ExitFixtureFailed;
		}
		UE_LOG(LogTarnwick, Display, TEXT("Saved fixture %s"), *Asset->GetPathName());
	}
	return ExitSuccess;
}
