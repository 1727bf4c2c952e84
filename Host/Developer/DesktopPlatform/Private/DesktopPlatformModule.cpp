/*
 * Creates the headless dialog platform at startup and registers a console command that queues an
 * answer for it. The command's lambda reaches the platform through this module, so shutdown
 * unregisters the command before it destroys the platform.
 */
#include "DesktopPlatformModule.h"

#include "DesktopPlatformHeadless.h"
#include "HAL/IConsoleManager.h"

IMPLEMENT_MODULE(FDesktopPlatformModule, DesktopPlatform)

void FDesktopPlatformModule::StartupModule()
{
	DesktopPlatform = MakeUnique<FDesktopPlatformHeadless>();
	ScriptCommand = IConsoleManager::Get().RegisterConsoleCommand(
		TEXT("DesktopPlatform.ScriptDialogAnswer"), TEXT("Answers the next file or folder dialog: the chosen paths, or Cancel."),
		FConsoleCommandWithArgsDelegate::CreateLambda(
			[this](const TArray<FString>& Args)
			{
				FDesktopDialogAnswer Answer;
				// No arguments also means cancel. "Cancel" counts only when alone: "Cancel b.txt"
				// is an accepted answer with two paths.
				Answer.bAccepted = Args.Num() > 0 && !(Args.Num() == 1 && Args[0] == TEXT("Cancel"));
				if (Answer.bAccepted)
				{
					Answer.Paths = Args;
				}
				DesktopPlatform->PushScriptedAnswer(Answer);
			}));
}

void FDesktopPlatformModule::ShutdownModule()
{
	if (ScriptCommand)
	{
		IConsoleManager::Get().UnregisterConsoleObject(ScriptCommand);
		ScriptCommand = nullptr;
	}
	DesktopPlatform.Reset();
}
