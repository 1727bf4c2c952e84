// The process-wide table of binding contexts and their commands, which turns a chord into a command. Game thread only.
#pragma once

#include "Framework/Commands/UICommandInfo.h"

class SLATE_API FInputBindingManager
{
public:
	static FInputBindingManager& Get();

	// Adds the command to its context (registering the context on first use). A command of the same name in the
	// context is replaced.
	void CreateInputCommand(const TSharedRef<FBindingContext>& InBindingContext, TSharedRef<FUICommandInfo> InCommandInfo);
	// Removes the command; the context goes when its last command does.
	void RemoveInputCommand(const TSharedRef<FBindingContext>& InBindingContext, TSharedRef<FUICommandInfo> InCommandInfo);
	// Removes the context and all its commands.
	void RemoveContextByName(const FName InContextName);

	// Null when the context is not registered.
	TSharedPtr<FBindingContext> GetContextByName(const FName InContextName) const;
	TSharedPtr<FUICommandInfo> FindCommandInContext(const FName InBindingContext, const FName CommandName) const;
	// The command of the context whose active chord (or, with bCheckDefault, default chord) equals the chord; null when
	// none has it. When several have it, the one registered first wins.
	TSharedPtr<FUICommandInfo> GetCommandInfoFromInputChord(const FName InBindingContext, const FInputChord& InChord,
															bool bCheckDefault) const;
	// The context's commands in the order they were registered.
	void GetCommandInfosFromContext(const FName InBindingContext, TArray<TSharedPtr<FUICommandInfo>>& OutCommandInfos) const;

private:
	struct FContextEntry
	{
		TSharedPtr<FBindingContext> Context;
		TArray<TSharedPtr<FUICommandInfo>> Commands;
	};
	TMap<FName, FContextEntry> Contexts;
};
