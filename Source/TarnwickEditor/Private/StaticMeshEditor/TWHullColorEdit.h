// FTWHullColorEdit: the open colour edit of the Static Mesh editor's hull colour picker. The picked colour is drawn in
// place of the hull's own until the edit is taken (written once under undo) or cancelled. Callbacks carry the serial
// of the Begin that made them, so an older picker never touches a newer edit.
#pragma once

#include "CoreMinimal.h"

struct FTWHullDef;

struct FTWHullColorEdit
{
	FGuid HullId;
	FLinearColor InitialColor = FLinearColor::White;
	FLinearColor PendingColor = FLinearColor::White;
	int32 Serial = 0;
	bool bActive = false;

	// Opens the edit on the hull's colour; returns the new serial.
	int32 Begin(const FTWHullDef& Hull);
	// Takes the colour when the edit is open with this serial.
	bool SetPending(int32 InSerial, const FLinearColor& Color);
	void Cancel();
	// Closes the edit; true when it was open and a channel moved by 1e-4 or more.
	bool TakeChange();
	// The pending colour while the hull's edit is open, else the hull's colour.
	FLinearColor GetDisplayColor(const FTWHullDef& Hull) const;
};
