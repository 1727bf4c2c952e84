// UTWCreateFixturesCommandlet: `-run=TWCreateFixtures -Root=/Game/<Folder>` creates and saves the test fixture assets
// (the cube, the articulated character with its Physics Asset, the fracture wall with its piece collision) under
// "<Root>/Tests", so that they can be opened in the editors. Existing packages are never overwritten. Its usage text
// (HelpUsage) lists the exit codes.
#pragma once

#include "CoreMinimal.h"
#include "Commandlets/Commandlet.h"

#include "TWCreateFixturesCommandlet.generated.h"

/** Creates and saves the test fixture assets under a content root; never overwrites an existing package. */
UCLASS(Transient)
class TARNWICKEDITOR_API UTWCreateFixturesCommandlet : public UCommandlet
{
	GENERATED_BODY()

public:
	static constexpr int32 ExitSuccess = 0;		  // every fixture was created and saved
	static constexpr int32 ExitFixtureFailed = 1; // a fixture could not be created or saved (for example, it exists)
	static constexpr int32 ExitUsage = 2;		  // the command line is wrong; the usage is printed

	explicit UTWCreateFixturesCommandlet(const FObjectInitializer& ObjectInitializer);

	int32 Main(const FString& Params) override;
};
