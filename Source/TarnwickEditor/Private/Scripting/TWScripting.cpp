#include "Scripting/TWScripting.h"

#include "ContextEditor/TWContextEditorToolkit.h"
#include "CoreGlobals.h"
#include "Editor.h"
#include "Engine/StaticMesh.h"
#include "Framework/Application/SlateApplication.h"
#include "Misc/PackageName.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"
#include "TWLog.h"
#include "UObject/SoftObjectPath.h"

#include <cstdlib>

namespace TWScripting
{
bool ParseBool(const FString& Text, bool& OutValue)
{
	for (const TCHAR* Word : {TEXT("on"), TEXT("true"), TEXT("1")})
		if (Text.Equals(Word, ESearchCase::IgnoreCase))
		{
			OutValue = true;
			return true;
		}
	for (const TCHAR* Word : {TEXT("off"), TEXT("false"), TEXT("0")})
		if (Text.Equals(Word, ESearchCase::IgnoreCase))
		{
			OutValue = false;
			return true;
		}
	return false;
}

bool ParseInt(const FString& Text, int32& OutValue)
{
	OutValue = 0;
	if (Text.IsEmpty())
		return false;
	const long long Parsed = std::strtoll(*Text, nullptr, 10);
	OutValue = int32(FMath::Clamp<long long>(Parsed, TNumericLimits<int32>::Min(), TNumericLimits<int32>::Max()));
	if (OutValue != 0)
		return true;
	for (const TCHAR Character : Text)
	{
		if (Character == TEXT(' ') || Character == TEXT('\t') || Character == TEXT('+') || Character == TEXT('-'))
			continue;
		return Character == TEXT('0');
	}
	return false;
}

FString TrimBlanksAndQuotes(const FString& Text)
{
	return Text.TrimStartAndEnd().TrimQuotes();
}

UObject* LoadObjectFromPath(const FString& Text)
{
	FString Path = TrimBlanksAndQuotes(Text);
	if (Path.IsEmpty())
		return nullptr;
	if (!Path.Contains(TEXT(".")) && FPackageName::IsValidLongPackageName(Path))
		Path += TEXT(".") + FPackageName::GetLongPackageAssetName(Path);
	return FSoftObjectPath(Path).TryLoad();
}

UObject* GetMostRecentEditorAsset()
{
	UObject* Best = nullptr;
	double BestTime = -1.0;
	const auto Consider = [&Best, &BestTime](double OpenTime, UObject* Asset)
	{
		if (OpenTime > BestTime)
		{
			BestTime = OpenTime;
			Best = Asset;
		}
	};
	for (const TSharedRef<FTWStaticMeshEditorToolkit>& Editor : FTWStaticMeshEditorToolkit::GetOpenEditors())
		Consider(Editor->GetOpenTime(), Editor->GetMesh());
	for (const TSharedRef<FTWContextEditorToolkit>& Editor : FTWContextEditorToolkit::GetOpenEditors())
		Consider(Editor->GetOpenTime(), Editor->GetEditedAsset());
	return Best;
}

UObject* ResolveEditorTarget(TArray<FString>& InOutArgs)
{
	if (InOutArgs.Num() > 0 && InOutArgs[0].StartsWith(TEXT("/")))
	{
		UObject* Target = LoadObjectFromPath(InOutArgs[0]);
		InOutArgs.RemoveAt(0);
		if (!Target)
			UE_LOG(LogTarnwickScripting, Warning, TEXT("No asset was found at that path."));
		return Target;
	}
	UObject* Target = GetMostRecentEditorAsset();
	if (!Target)
		UE_LOG(LogTarnwickScripting, Warning, TEXT("No Tarnwick editor is open. Use tw.OpenEditor <ObjectPath> first."));
	return Target;
}

TSharedPtr<IAssetEditorInstance> FindOpenEditor(UObject* Asset)
{
	if (Asset && Asset->IsA<UStaticMesh>())
		return FTWStaticMeshEditorToolkit::FindOpenEditor(Asset);
	return FTWContextEditorToolkit::FindOpenEditor(Asset);
}

bool PassesRefusalRule(const TCHAR* FunctionName)
{
	if (!IsInGameThread())
	{
		UE_LOG(LogTarnwickScripting, Error, TEXT("%s must be called on the game thread."), FunctionName);
		return false;
	}
	if (IsRunningCommandlet() || !GEditor || !FSlateApplication::IsInitialized())
	{
		UE_LOG(LogTarnwickScripting, Warning,
			   TEXT("%s needs the editor UI, which is not available in a commandlet or without Slate."), FunctionName);
		return false;
	}
	return true;
}
} // namespace TWScripting
