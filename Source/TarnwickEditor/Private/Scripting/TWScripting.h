// Parsing and lookups shared by the editor UI library and the tw.* console commands.
#pragma once

#include "CoreMinimal.h"
#include "Scripting/Records/TWEditorActions.h"

class FTWContextEditorToolkit;
class FTWStaticMeshEditorToolkit;
class FUICommandInfo;
class FUICommandList;
class IAssetEditorInstance;
class UEnum;
class UObject;

namespace TW::Scripting
{
// wtoi's reading (blanks, a sign, decimal digits; the rest ignored), refusing an empty text, a value outside int32
// and a zero that does not start (after blanks and signs) with the digit 0.
bool ParseInt(const FString& Text, int32& OutValue);
// wcstod's reading in the "C" locale whatever the process locale; refuses an empty text, infinities, NaN and a zero
// unless a digit 0 comes first (after blanks, signs and decimal points).
bool ParseDouble(const FString& Text, double& OutValue);
// on, off, true, false, 1 and 0, ignoring case; false (OutValue unchanged) for any other word.
bool ParseBool(const FString& Text, bool& OutValue);
// The first enumerator (the appended _MAX excepted) whose short or display name equals the text, both with blanks,
// hyphens and underscores removed and case ignored.
bool ParseEnumByName(const FString& Text, const UEnum* Enum, int64& OutValue);
template <typename EnumType> bool ParseEnumByName(const FString& Text, EnumType& OutValue)
{
	int64 Value = 0;
	if (!ParseEnumByName(Text, StaticEnum<EnumType>(), Value))
	{
		return false;
	}
	OutValue = EnumType(Value);
	return true;
}
// The short names of the enumerators (the appended _MAX excepted) joined with ", ".
FString JoinEnumNames(const UEnum* Enum);
// collision, solid, paint, heatmap, walkable, overlaps and hidden, else an enumerator name of ETWEditorPreview.
bool ParsePreviewName(const FString& Text, ETWEditorPreview& OutPreview);
// The console's words with each run from a word that opens a double quote to the word that closes it joined into one
// word (with one blank between), quotes kept; an unclosed quote runs to the last word.
TArray<FString> JoinQuotedWords(const TArray<FString>& Words);
// Blanks trimmed, then one double quote removed at each end where present.
FString TrimBlanksAndQuotes(const FString& Text);
// "/Game/Props/Crate" loads /Game/Props/Crate.Crate; null when nothing is found. Logs nothing.
UObject* LoadObjectFromPath(const FString& Text);
// A first word beginning with "/" is removed and loaded; otherwise the asset of the most recently opened editor.
// Null (with a warning) when nothing is found.
UObject* ResolveEditorTarget(TArray<FString>& InOutArgs);
// The asset of the plug-in editor opened last, or null.
UObject* GetMostRecentEditorAsset();
// The plug-in's open editor of the asset, or null.
TSharedPtr<IAssetEditorInstance> FindOpenEditor(UObject* Asset);
// False, with the message, off the game thread or without the editor UI.
bool PassesRefusalRule(const TCHAR* FunctionName);
// The refusal rule, then the open editor of the object; null, with a warning naming FunctionName, when none edits it.
TSharedPtr<FTWStaticMeshEditorToolkit> FindStaticMeshEditor(UObject* Mesh, const TCHAR* FunctionName);
TSharedPtr<FTWContextEditorToolkit> FindContextEditor(UObject* Asset, const TCHAR* FunctionName);
// Whether the list reports the command as checked.
bool IsCommandChecked(const FUICommandList& Commands, const TSharedPtr<FUICommandInfo>& Command);
// Executes the command through the context editor's list; false when it did not execute.
bool ExecuteContextCommand(FTWContextEditorToolkit& Editor, const TSharedPtr<FUICommandInfo>& Command);
// The brush radius a script may set [cm]: the details' ClampMin and ClampMax of BrushRadius.
constexpr double MinBrushRadius = 0.01;
constexpr double MaxBrushRadius = 1000000.0;
// A scripted stroke's timing: a duration of 0..600 seconds or a tick count of 0..100000, not both.
extern const TCHAR* const StrokeTimingRule;
bool IsStrokeTimingValid(double Seconds, int32 Ticks);
// A stroke's radius: 0 keeps the current one, otherwise MinBrushRadius..MaxBrushRadius.
bool IsStrokeRadiusValid(double Radius);
FString DescribeStrokeRadiusRule(double Radius);
// The body of the two viewport stroke functions: Seconds and Ticks as the viewport takes them.
bool StartViewportStroke(UObject* Mesh, const TArray<FVector2D>& Points, double Seconds, int32 Ticks, double Radius, bool bErase,
						 const TCHAR* FunctionName);
// Every component of the location and of the rotation is finite.
bool IsFiniteCamera(const FVector& Location, const FRotator& Rotation);
// The state lines of the editor verbs (Display, LogTarnwickScripting).
void LogStaticMeshEditorState(UObject* Mesh);
void LogContextEditorState(UObject* Asset);
void LogPaintStrokeStats(UObject* Mesh);
} // namespace TW::Scripting
