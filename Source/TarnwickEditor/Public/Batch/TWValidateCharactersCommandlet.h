// UTWValidateCharactersCommandlet: `-run=TWValidateCharacters -Meshes=<mesh>[,<mesh>...]` generates the character
// collision of each Skeletal Mesh into a transient Physics Asset and reports its bodies and joints per character.
// Nothing is assigned or saved, so the input assets stay exactly as they were. Its usage text (HelpUsage) lists the
// exit codes.
#pragma once

#include "CoreMinimal.h"
#include "Commandlets/Commandlet.h"

#include "TWValidateCharactersCommandlet.generated.h"

/** Validates supplied characters with the skeletal collision generation; never modifies the input skeletal assets. */
UCLASS(Transient)
class TARNWICKEDITOR_API UTWValidateCharactersCommandlet : public UCommandlet
{
	GENERATED_BODY()

public:
	static constexpr int32 ExitSuccess = 0;			// every character generated bodies and valid joints
	static constexpr int32 ExitCharacterFailed = 1; // at least one character failed
	static constexpr int32 ExitUsage = 2;			// the command line is wrong; the usage is printed
	static constexpr int32 ExitNotFound = 3;		// a named Skeletal Mesh could not be loaded

	explicit UTWValidateCharactersCommandlet(const FObjectInitializer& ObjectInitializer);

	int32 Main(const FString& Params) override;
};
