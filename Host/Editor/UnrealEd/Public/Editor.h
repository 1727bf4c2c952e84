// The editor's globals: GEditor and the editor delegates.
#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Editor/EditorEngine.h"
#include "ScopedTransaction.h"

struct UNREALED_API FEditorDelegates
{
	// Before the editor shuts down.
	static FSimpleMulticastDelegate OnEditorPreExit;
	// After every undo or redo of the transaction buffer.
	static FSimpleMulticastDelegate PostUndoRedo;
	// When the editor has finished starting.
	static FSimpleMulticastDelegate OnEditorInitialized;
};

struct UNREALED_API FEditorSupportDelegates
{
	// Asks every editor viewport to repaint, for example after an asset's collision changed.
	static FSimpleMulticastDelegate RedrawAllViewports;
};
