/*
 * Joins the file name and the captured message; OutError stays untouched when nothing was dropped.
 */
#include "AssimpImportLog.h"

bool FAssimpImportLog::CheckNothingDropped(const FString& Filename, FString& OutError) const
{
	if (Capture.GetDroppedData().empty())
	{
		return true;
	}
	OutError = FString::Printf(TEXT("Source file '%s' is damaged: %s"), *Filename, Capture.GetDroppedData().c_str());
	return false;
}
