/*
 * Keeps the registry that links a binding context's name to the context and its commands.
 * FUICommandInfo adds and removes entries here, and FUICommandList asks here which command a
 * pressed chord stands for. Commands stay in the order they were registered, and the chord search
 * returns the first match, so that order decides between two commands with the same chord. An
 * unknown context is not an error: lookups give null or add nothing.
 */
#include "Framework/Commands/InputBindingManager.h"

FInputBindingManager& FInputBindingManager::Get()
{
	static FInputBindingManager Manager;
	return Manager;
}

void FInputBindingManager::CreateInputCommand(const TSharedRef<FBindingContext>& InBindingContext,
											  TSharedRef<FUICommandInfo> InCommandInfo)
{
	// The first command of a context creates its entry; later ones reuse it and refresh the stored
	// context pointer.
	FContextEntry& Entry = Contexts.FindOrAdd(InBindingContext->GetContextName());
	Entry.Context = InBindingContext;
	const FName CommandName = InCommandInfo->GetCommandName();
	// A name occurs once per context. Registering the name again drops the old command and puts
	// the new one at the end of the order.
	Entry.Commands.RemoveAll([CommandName](const TSharedPtr<FUICommandInfo>& Command)
							 { return Command->GetCommandName() == CommandName; });
	Entry.Commands.Add(InCommandInfo);
}

void FInputBindingManager::RemoveInputCommand(const TSharedRef<FBindingContext>& InBindingContext,
											  TSharedRef<FUICommandInfo> InCommandInfo)
{
	FContextEntry* Entry = Contexts.Find(InBindingContext->GetContextName());
	if (Entry == nullptr)
	{
		return;
	}
	const FUICommandInfo* Raw = &InCommandInfo.Get();
	// Removal goes by object, not by name. If a command was replaced by another of the same name,
	// unregistering the old one leaves the new one in place.
	Entry->Commands.RemoveAll([Raw](const TSharedPtr<FUICommandInfo>& Command) { return Command.Get() == Raw; });
	// An entry goes away with its last command. After that GetContextByName returns null, which
	// also ends a walk up the parents at this context.
	if (Entry->Commands.Num() == 0)
	{
		Contexts.Remove(InBindingContext->GetContextName());
	}
}

void FInputBindingManager::RemoveContextByName(const FName InContextName)
{
	Contexts.Remove(InContextName);
}

TSharedPtr<FBindingContext> FInputBindingManager::GetContextByName(const FName InContextName) const
{
	const FContextEntry* Entry = Contexts.Find(InContextName);
	return Entry ? Entry->Context : nullptr;
}

TSharedPtr<FUICommandInfo> FInputBindingManager::FindCommandInContext(const FName InBindingContext, const FName CommandName) const
{
	if (const FContextEntry* Entry = Contexts.Find(InBindingContext))
	{
		for (const TSharedPtr<FUICommandInfo>& Command : Entry->Commands)
		{
			if (Command->GetCommandName() == CommandName)
			{
				return Command;
			}
		}
	}
	return nullptr;
}

TSharedPtr<FUICommandInfo> FInputBindingManager::GetCommandInfoFromInputChord(const FName InBindingContext,
																			  const FInputChord& InChord,
																			  bool bCheckDefault) const
{
	// An unset chord must not find a command whose own chord slot is unset.
	if (!InChord.IsValidChord())
	{
		return nullptr;
	}
	if (const FContextEntry* Entry = Contexts.Find(InBindingContext))
	{
		for (const TSharedPtr<FUICommandInfo>& Command : Entry->Commands)
		{
			// The default chords are what the command was created with; the active ones are what a
			// key press is matched against.
			if (bCheckDefault ? Command->HasDefaultChord(InChord) : Command->HasActiveChord(InChord))
			{
				return Command;
			}
		}
	}
	return nullptr;
}

void FInputBindingManager::GetCommandInfosFromContext(const FName InBindingContext,
													  TArray<TSharedPtr<FUICommandInfo>>& OutCommandInfos) const
{
	if (const FContextEntry* Entry = Contexts.Find(InBindingContext))
	{
		OutCommandInfos.Append(Entry->Commands);
	}
}
