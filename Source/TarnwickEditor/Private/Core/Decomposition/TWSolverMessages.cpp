/*
 * Sorts solver messages by how their text begins, so a message worded differently at the start
 * lands in the warnings.
 */
#include "Core/Decomposition/TWSolverMessages.h"

namespace TW
{
bool IsInformationalSolverMessage(const FString& Text)
{
	return Text.StartsWith(TEXT("Disconnected closed components are decomposed independently"), ESearchCase::IgnoreCase) ||
		   Text.StartsWith(TEXT("The hull count limit required exceeding the requested concavity threshold"),
						   ESearchCase::IgnoreCase);
}

void AddSolverNote(FTWCollisionResult& Result, const char* Utf8Message)
{
	// Empty text matches neither prefix, so a null message still adds an empty entry to Warnings.
	const FString Text = Utf8Message ? FString(UTF8_TO_TCHAR(Utf8Message)) : FString();
	(IsInformationalSolverMessage(Text) ? Result.Notes : Result.Warnings).Add(Text);
}
} // namespace TW
