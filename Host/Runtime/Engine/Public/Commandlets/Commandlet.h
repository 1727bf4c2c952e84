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
	UCommandlet() = default;
	explicit UCommandlet(const FObjectInitializer& ObjectInitializer) : UObject(ObjectInitializer) {}

	virtual int32 Main(const FString& Params)
	{
		(void)Params;
		return 0;
	}

	UPROPERTY()
	FString HelpDescription;

	UPROPERTY()
	FString HelpUsage;

	// What the commandlet needs of the process, as the engine reads it before Main: the client or server parts of
	// the engine, the editor, and its log echoed to the console. The host always runs the editor and logs to stdout.
	bool IsClient = true;
	bool IsServer = true;
	bool IsEditor = true;
	bool LogToConsole = true;
};
