// UCommandlet: a command-line program inside the editor, run by `tarnwick -run=<Name>` for the class
// <Name>Commandlet. Main gets the rest of the command line and returns the process exit code (0 = success).
#pragma once

#include "Containers/UnrealString.h"
#include "UObject/Object.h"
#include "Commandlet.generated.h"

UCLASS(Abstract)
class ENGINE_API UCommandlet : public UObject
{
	GENERATED_BODY()

public:
	virtual int32 Main(const FString& Params)
	{
		(void)Params;
		return 0;
	}

	UPROPERTY()
	FString HelpDescription;

	UPROPERTY()
	FString HelpUsage;
};
