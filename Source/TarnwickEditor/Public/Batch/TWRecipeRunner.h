// FTWRecipeRunner: applies collision recipes to Static Meshes. RunRecipe executes the steps of one recipe against one
// mesh (pure geometry work, any thread); ApplyRecipeBlocking drives a whole batch on the game thread; WriteResultsCsv
// saves the rows of a batch for spreadsheets and build scripts.
#pragma once

#include "CoreMinimal.h"
#include "Recipes/TWBatchAssetResult.h"

class FTWRecipeRunner
{
public:
	// Writes the rows as CSV: UTF-8 without a byte-order mark, every line ending in CR LF, the header
	// "Asset,Success,Cancelled,Hulls,Seconds,Message", then one line per row in array order. Asset and Message are
	// always enclosed in double quotes with their quotes doubled; Seconds has six fractional digits and a point
	// whatever the process locale. The text is saved in one write that creates missing folders and replaces an
	// existing file only once the new one is complete. False when the file cannot be written (empty or invalid name,
	// read-only file or folder). Game thread.
	TARNWICKEDITOR_API static bool WriteResultsCsv(const FString& Filename, const TArray<FTWBatchAssetResult>& Rows);
};
