// IToolkit: an editor's set of tabs and commands, as the tab manager of its host sees it.
#pragma once

#include "CoreMinimal.h"

class FTabManager;

class IToolkit
{
public:
	virtual ~IToolkit() = default;

	// Registers the toolkit's tab spawners with the host's tab manager, and removes them again.
	virtual void RegisterTabSpawners(const TSharedRef<FTabManager>& InTabManager) = 0;
	virtual void UnregisterTabSpawners(const TSharedRef<FTabManager>& InTabManager) = 0;

	virtual FName GetToolkitFName() const = 0;
	virtual FText GetBaseToolkitName() const = 0;
	virtual FText GetToolkitName() const = 0;
	// The prefix and colour of the toolkit's tabs when it is hosted inside the level editor.
	virtual FString GetWorldCentricTabPrefix() const = 0;
	virtual FLinearColor GetWorldCentricTabColorScale() const = 0;
	virtual bool IsAssetEditor() const = 0;
};
