// The verbs of tw.Editor: one interpreter for the Static Mesh collision editor and one for the Skeletal Mesh and
// Geometry Collection editor. Each verb runs one function of the editor UI library, whose messages it shares.
#include "Scripting/TWConsoleHandlers.h"
#include "Scripting/TWEditorUILibrary.h"
#include "Scripting/TWScripting.h"
#include "TWLog.h"

namespace TW::Console
{
namespace
{
// Words typed after tw.Editor are matched here and passed on to the editor UI library, whose bool
// becomes the result of the verb. Both interpreters first look for the verb in a table of plain
// actions and then try the verbs that take arguments, one by one. Argument readers log what they
// cannot read and return false, so the library is called only with parsed values. A verb that
// matches nothing, or has the wrong number of words where that is part of the match, ends in
// UnknownVerb with the help text.
struct FTWStaticActionWord
{
	const TCHAR* Word;
	ETWStaticEditorAction Action;
};

// The verb 'auto' is not listed because it can take a preset, and a match in this table would run
// before that word is read. Words added here should also go into StaticMeshVerbHelp.
const FTWStaticActionWord StaticActionWords[] = {
	{TEXT("add-hull"), ETWStaticEditorAction::AddHull},
	{TEXT("delete-hull"), ETWStaticEditorAction::DeleteHull},
	{TEXT("duplicate-hull"), ETWStaticEditorAction::DuplicateHull},
	{TEXT("select-all"), ETWStaticEditorAction::SelectAll},
	{TEXT("clear"), ETWStaticEditorAction::ClearPaintedTriangles},
	{TEXT("invert"), ETWStaticEditorAction::Invert},
	{TEXT("grow"), ETWStaticEditorAction::Grow},
	{TEXT("shrink"), ETWStaticEditorAction::Shrink},
	{TEXT("fit"), ETWStaticEditorAction::Fit},
	{TEXT("fit-all"), ETWStaticEditorAction::FitAll},
	{TEXT("bake"), ETWStaticEditorAction::Bake},
	{TEXT("qa"), ETWStaticEditorAction::QA},
	{TEXT("accept"), ETWStaticEditorAction::Accept},
	{TEXT("cancel"), ETWStaticEditorAction::Cancel},
};

struct FTWContextActionWord
{
	const TCHAR* Word;
	ETWContextEditorAction Action;
};

// Same pattern for the other editor; 'generate' maps to GenerateAll, which picks the command for
// the kind of asset. Words added here should also go into ContextVerbHelp.
const FTWContextActionWord ContextActionWords[] = {
	{TEXT("generate"), ETWContextEditorAction::GenerateAll},
	{TEXT("fit"), ETWContextEditorAction::Fit},
	{TEXT("bake"), ETWContextEditorAction::Bake},
	{TEXT("select-all"), ETWContextEditorAction::SelectAll},
	{TEXT("clear"), ETWContextEditorAction::ClearPaint},
	{TEXT("reset"), ETWContextEditorAction::ResetPaint},
	{TEXT("invert"), ETWContextEditorAction::Invert},
	{TEXT("grow"), ETWContextEditorAction::Grow},
	{TEXT("shrink"), ETWContextEditorAction::Shrink},
	{TEXT("cancel"), ETWContextEditorAction::Cancel},
};

bool IsVerb(const FString& Verb, const TCHAR* Word)
{
	return Verb.Equals(Word, ESearchCase::IgnoreCase);
}

// Always false, so that a caller can log and fail in one return statement.
bool UnknownVerb(const FString& Verb, const TCHAR* Help)
{
	UE_LOG(LogTarnwickScripting, Warning, TEXT("Unknown or incomplete verb '%s'. %s"), *Verb, Help);
	return false;
}

// A word the verb cannot take: the verb, the word and what the verb accepts in its place.
bool BadArgument(const TCHAR* Verb, const FString& Word, const TCHAR* Accepted)
{
	UE_LOG(LogTarnwickScripting, Warning, TEXT("%s: cannot read '%s'. Give %s."), Verb, *Word, Accepted);
	return false;
}

// The two words of a preview verb; false when either cannot be read.
bool ReadPreviewWords(const TArray<FString>& Args, ETWEditorPreview& OutPreview, bool& bOutVisible)
{
	// The words are read in order and reading stops at the first failure, so the outputs may be
	// used only when this returns true.
	return Args.Num() == 2 && TW::Scripting::ParsePreviewName(Args[0], OutPreview) &&
		   TW::Scripting::ParseBool(Args[1], bOutVisible);
}

// The longest wait a verb takes [s].
constexpr double MaxWaitSeconds = 3600.0;

// The six words of a camera verb: x y z pitch yaw roll; false, naming the first that is no number, otherwise.
bool ReadCameraWords(const TArray<FString>& Args, FVector& OutLocation, FRotator& OutRotation)
{
	// Used for the message only; the order has to match the way Values is unpacked below.
	static const TCHAR* const Names[6] = {TEXT("x"), TEXT("y"), TEXT("z"), TEXT("pitch"), TEXT("yaw"), TEXT("roll")};
	if (Args.Num() != 6)
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("camera: give six numbers, not %d. Usage: camera x y z pitch yaw roll"),
			   Args.Num());
		return false;
	}
	double Values[6];
	for (int32 Index = 0; Index < 6; ++Index)
	{
		// Stops at the first word that fails, and the outputs are written only after all six are
		// read, so a failed call leaves them untouched.
		if (!TW::Scripting::ParseDouble(Args[Index], Values[Index]))
		{
			UE_LOG(LogTarnwickScripting, Warning, TEXT("camera: cannot read '%s' as %s. Usage: camera x y z pitch yaw roll"),
				   *Args[Index], Names[Index]);
			return false;
		}
	}
	OutLocation = FVector(Values[0], Values[1], Values[2]);
	// FRotator takes pitch, yaw, roll in this order, the same as the typed words.
	OutRotation = FRotator(Values[3], Values[4], Values[5]);
	return true;
}

// The timeout of a wait verb: its first word, or Default without one; false, with the reason, when the word is no
// number of 0..MaxWaitSeconds.
bool ReadWaitTimeout(const TArray<FString>& Args, double Default, double& OutSeconds)
{
	// Set before the test for words, so a verb without arguments succeeds with the default. Only
	// the first word is read after that.
	OutSeconds = Default;
	if (Args.IsEmpty())
	{
		return true;
	}
	// Both limits are allowed: 0 and 3600 pass, -1 and 3601 do not.
	if (!TW::Scripting::ParseDouble(Args[0], OutSeconds) || OutSeconds < 0.0 || OutSeconds > MaxWaitSeconds)
	{
		return BadArgument(TEXT("wait"), Args[0], TEXT("a timeout of 0..3600 seconds"));
	}
	return true;
}

// Reads options and coordinates in any order, checks them and starts a viewport stroke. For
// example, 'ticks=10 erase 0.1 0.2 0.8 0.9' gives 10 ticks, erasing, and the two points (0.1, 0.2)
// and (0.8, 0.9).
bool RunStrokeVerb(UObject* Mesh, const TArray<FString>& Args)
{
	int32 Ticks = 0;
	double Seconds = 0.0;
	double Radius = 0.0;
	bool bErase = false;
	TArray<double> Coordinates;
	for (const FString& Word : Args)
	{
		FString Key, Value;
		bool bRead = true;
		// A word with an equals sign is taken as an option, so an unknown key is an error and is
		// not tried as a coordinate.
		if (Word.Split(TEXT("="), &Key, &Value))
		{
			if (Key.Equals(TEXT("ticks"), ESearchCase::IgnoreCase))
			{
				bRead = TW::Scripting::ParseInt(Value, Ticks);
			}
			else if (Key.Equals(TEXT("seconds"), ESearchCase::IgnoreCase))
			{
				bRead = TW::Scripting::ParseDouble(Value, Seconds);
			}
			else if (Key.Equals(TEXT("radius"), ESearchCase::IgnoreCase))
			{
				bRead = TW::Scripting::ParseDouble(Value, Radius);
			}
			else
			{
				bRead = false;
			}
		}
		else if (Word.Equals(TEXT("erase"), ESearchCase::IgnoreCase))
		{
			bErase = true;
		}
		else
		{
			// The slot is added before the word is parsed. A failed parse leaves it in the array,
			// but the function then returns without using it.
			bRead = TW::Scripting::ParseDouble(Word, Coordinates.AddDefaulted_GetRef());
		}
		if (!bRead)
		{
			UE_LOG(LogTarnwickScripting, Warning, TEXT("stroke: cannot read %s."), *Word);
			return false;
		}
	}
	// Timing and radius are checked before the coordinates, and also when they were not typed, so
	// their zero defaults have to satisfy both rules.
	if (!TW::Scripting::IsStrokeTimingValid(Seconds, Ticks))
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("stroke: %s"), TW::Scripting::StrokeTimingRule);
		return false;
	}
	if (!TW::Scripting::IsStrokeRadiusValid(Radius))
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("stroke: %s"), *TW::Scripting::DescribeStrokeRadiusRule(Radius));
		return false;
	}
	// Each point needs two numbers: 4 give two points, while 5 are refused. This also keeps the
	// read of Index + 1 below inside the array.
	if (Coordinates.IsEmpty() || Coordinates.Num() % 2 != 0)
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("stroke: give normalized x y pairs."));
		return false;
	}
	TArray<FVector2D> Points;
	for (int32 Index = 0; Index < Coordinates.Num(); Index += 2)
	{
		Points.Emplace(Coordinates[Index], Coordinates[Index + 1]);
	}
	// A positive time selects the timed stroke, to which Ticks is not passed; otherwise the stroke
	// is paced by ticks.
	if (Seconds > 0.0)
	{
		return UTWEditorUILibrary::PaintStrokeInViewportOverTime(Mesh, Points, Seconds, Radius, bErase);
	}
	return UTWEditorUILibrary::PaintStrokeInViewport(Mesh, Points, Radius, Ticks, bErase);
}
} // namespace

const TCHAR* const StaticMeshVerbHelp =
	TEXT("Static Mesh verbs: add-hull, delete-hull, duplicate-hull, select-all, clear, invert, grow, shrink, fit, fit-all, "
		 "auto [Draft|Balanced|Precise|Turbo], bake, qa, accept, cancel, hull <index>, type "
		 "<Convex|Box|Sphere|Capsule|Cylinder|AutoDecompose>, interaction "
		 "<Brush|Triangle|Connected|MaterialSlot|UVIsland|Polygroup|Box|Lasso>, paint <on|off>, radius <cm>, stroke "
		 "[ticks=N|seconds=S] [radius=R] [erase] x0 y0 x1 y1 ..., preview "
		 "<collision|solid|hidden|paint|heatmap|walkable|overlaps> <on|off>, frame, camera x y z pitch yaw roll, wait "
		 "[seconds], state, stats.");

const TCHAR* const ContextVerbHelp =
	TEXT("Skeletal/Geometry Collection verbs: generate, fit, bake, select-all, clear, reset, invert, grow, shrink, cancel, "
		 "select <bone or piece name|index>, preview <collision|solid|hidden|paint> <on|off>, frame [selection], camera x y "
		 "z pitch yaw roll, wait [seconds], state.");

// Tries the table, then each verb with arguments. Verbs that test Args.Num() in their condition
// fall through to the help text when words are missing or extra, so 'hull' alone is reported as
// incomplete.
bool RunStaticMeshEditorVerb(UObject* Mesh, const FString& Verb, const TArray<FString>& Args)
{
	for (const FTWStaticActionWord& Entry : StaticActionWords)
	{
		if (IsVerb(Verb, Entry.Word))
		{
			return UTWEditorUILibrary::RunStaticMeshEditorAction(Mesh, Entry.Action);
		}
	}
	if (IsVerb(Verb, TEXT("auto")))
	{
		// Without a preset the job runs with the settings the hull has; with one,
		// AutoDecomposeActiveHull applies it first.
		if (Args.IsEmpty())
		{
			return UTWEditorUILibrary::RunStaticMeshEditorAction(Mesh, ETWStaticEditorAction::Auto);
		}
		ETWQualityPreset Preset = ETWQualityPreset::Balanced;
		if (!TW::Scripting::ParseEnumByName(Args[0], Preset))
		{
			UE_LOG(LogTarnwickScripting, Warning, TEXT("Unknown preset %s. Use %s."), *Args[0],
				   *TW::Scripting::JoinEnumNames(StaticEnum<ETWQualityPreset>()));
			return false;
		}
		return UTWEditorUILibrary::AutoDecomposeActiveHull(Mesh, Preset);
	}
	if (IsVerb(Verb, TEXT("hull")) && Args.Num() == 1)
	{
		int32 Index = 0;
		// Only the form of the number is checked here; SetActiveHull tests it against the hull
		// count.
		if (!TW::Scripting::ParseInt(Args[0], Index))
		{
			return BadArgument(TEXT("hull"), Args[0], TEXT("a hull index, a whole number from 0"));
		}
		return UTWEditorUILibrary::SetActiveHull(Mesh, Index);
	}
	if (IsVerb(Verb, TEXT("type")) && Args.Num() == 1)
	{
		ETWHullType Type = ETWHullType::Convex;
		if (!TW::Scripting::ParseEnumByName(Args[0], Type))
		{
			UE_LOG(LogTarnwickScripting, Warning, TEXT("Unknown hull type %s. Use %s."), *Args[0],
				   *TW::Scripting::JoinEnumNames(StaticEnum<ETWHullType>()));
			return false;
		}
		return UTWEditorUILibrary::SetActiveHullType(Mesh, Type);
	}
	if (IsVerb(Verb, TEXT("interaction")) && Args.Num() == 1)
	{
		ETWSelectionInteraction Interaction = ETWSelectionInteraction::Brush;
		if (!TW::Scripting::ParseEnumByName(Args[0], Interaction))
		{
			UE_LOG(LogTarnwickScripting, Warning, TEXT("Unknown interaction %s. Use %s."), *Args[0],
				   *TW::Scripting::JoinEnumNames(StaticEnum<ETWSelectionInteraction>()));
			return false;
		}
		return UTWEditorUILibrary::SetSelectionInteraction(Mesh, Interaction);
	}
	// Shared by the paint and preview verbs, which each read it from their own words before use.
	bool bSwitch = false;
	if (IsVerb(Verb, TEXT("paint")) && Args.Num() == 1)
	{
		if (!TW::Scripting::ParseBool(Args[0], bSwitch))
		{
			return BadArgument(TEXT("paint"), Args[0], TEXT("on or off"));
		}
		return UTWEditorUILibrary::SetPaintEnabled(Mesh, bSwitch);
	}
	if (IsVerb(Verb, TEXT("radius")) && Args.Num() == 1)
	{
		double Radius = 0.0;
		if (!TW::Scripting::ParseDouble(Args[0], Radius))
		{
			return BadArgument(TEXT("radius"), Args[0], TEXT("a brush radius of 0.01..1000000 cm"));
		}
		return UTWEditorUILibrary::SetBrushRadius(Mesh, Radius);
	}
	if (IsVerb(Verb, TEXT("preview")) && Args.Num() == 2)
	{
		ETWEditorPreview Preview = ETWEditorPreview::Collision;
		if (!ReadPreviewWords(Args, Preview, bSwitch))
		{
			UE_LOG(LogTarnwickScripting, Warning,
				   TEXT("Usage: preview <collision|solid|hidden|paint|heatmap|walkable|overlaps> <on|off>"));
			return false;
		}
		return UTWEditorUILibrary::SetStaticMeshEditorPreview(Mesh, Preview, bSwitch);
	}
	if (IsVerb(Verb, TEXT("frame")))
	{
		return UTWEditorUILibrary::FrameStaticMeshEditorView(Mesh);
	}
	if (IsVerb(Verb, TEXT("camera")))
	{
		FVector Location;
		FRotator Rotation;
		// The camera is moved only if all six words were read; the reader has already logged the
		// reason otherwise.
		return ReadCameraWords(Args, Location, Rotation) &&
			   UTWEditorUILibrary::SetStaticMeshEditorCamera(Mesh, Location, Rotation);
	}
	if (IsVerb(Verb, TEXT("stroke")))
	{
		return RunStrokeVerb(Mesh, Args);
	}
	if (IsVerb(Verb, TEXT("wait")))
	{
		double Seconds = 0.0;
		if (!ReadWaitTimeout(Args, 60.0, Seconds))
		{
			return false;
		}
		// The result is kept while the state is logged, so the log shows the state after a timeout
		// too, and the verb still reports whether the editor became idle.
		const bool bIdle = UTWEditorUILibrary::WaitForStaticMeshEditor(Mesh, Seconds);
		TW::Scripting::LogStaticMeshEditorState(Mesh);
		return bIdle;
	}
	if (IsVerb(Verb, TEXT("state")))
	{
		TW::Scripting::LogStaticMeshEditorState(Mesh);
		// The verb counts as done once the state is logged; its result does not depend on what was
		// found.
		return true;
	}
	if (IsVerb(Verb, TEXT("stats")))
	{
		TW::Scripting::LogPaintStrokeStats(Mesh);
		return true;
	}
	return UnknownVerb(Verb, StaticMeshVerbHelp);
}

bool RunContextEditorVerb(UObject* Asset, const FString& Verb, const TArray<FString>& Args)
{
	for (const FTWContextActionWord& Entry : ContextActionWords)
	{
		if (IsVerb(Verb, Entry.Word))
		{
			return UTWEditorUILibrary::RunContextEditorAction(Asset, Entry.Action);
		}
	}
	if (IsVerb(Verb, TEXT("select")) && Args.Num() == 1)
	{
		int32 Index = 0;
		// A whole number selects by index and other words select by name. '12' is an index, so a
		// region that is itself named 12 cannot be reached by name here. A numeric word that
		// ParseInt refuses is tried as a name.
		if (Args[0].IsNumeric() && TW::Scripting::ParseInt(Args[0], Index))
		{
			return UTWEditorUILibrary::SelectContextRegionByIndex(Asset, Index);
		}
		return UTWEditorUILibrary::SelectContextRegionByName(Asset, FName(*Args[0]));
	}
	if (IsVerb(Verb, TEXT("preview")) && Args.Num() == 2)
	{
		ETWEditorPreview Preview = ETWEditorPreview::Collision;
		bool bVisible = false;
		if (!ReadPreviewWords(Args, Preview, bVisible))
		{
			UE_LOG(LogTarnwickScripting, Warning, TEXT("Usage: preview <collision|solid|hidden|paint> <on|off>"));
			return false;
		}
		return UTWEditorUILibrary::SetContextEditorPreview(Asset, Preview, bVisible);
	}
	if (IsVerb(Verb, TEXT("frame")) && Args.Num() <= 1)
	{
		// 'selection' is the only word allowed, so past this check a count of 1 means that framing
		// the selection was asked for.
		if (Args.Num() == 1 && !Args[0].Equals(TEXT("selection"), ESearchCase::IgnoreCase))
		{
			UE_LOG(LogTarnwickScripting, Warning, TEXT("Usage: frame [selection]"));
			return false;
		}
		return UTWEditorUILibrary::FrameContextEditorView(Asset, Args.Num() == 1);
	}
	if (IsVerb(Verb, TEXT("camera")))
	{
		FVector Location;
		FRotator Rotation;
		return ReadCameraWords(Args, Location, Rotation) && UTWEditorUILibrary::SetContextEditorCamera(Asset, Location, Rotation);
	}
	// Both verbs end by logging the state. For 'state' the result stays true; for 'wait' it is the
	// outcome of the wait, and an unreadable timeout returns before anything is waited for or
	// logged.
	if (IsVerb(Verb, TEXT("wait")) || IsVerb(Verb, TEXT("state")))
	{
		bool bResult = true;
		if (IsVerb(Verb, TEXT("wait")))
		{
			double Seconds = 0.0;
			// The default wait is 120 seconds here, against 60 for the Static Mesh editor.
			if (!ReadWaitTimeout(Args, 120.0, Seconds))
			{
				return false;
			}
			bResult = UTWEditorUILibrary::WaitForContextEditor(Asset, Seconds);
		}
		TW::Scripting::LogContextEditorState(Asset);
		return bResult;
	}
	return UnknownVerb(Verb, ContextVerbHelp);
}
} // namespace TW::Console
