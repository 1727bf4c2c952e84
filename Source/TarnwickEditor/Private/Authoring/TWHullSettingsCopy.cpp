/*
 * Goes through the reflected properties of FTWHullDef instead of naming its settings, so a
 * reflected field added to the struct is copied and compared here without further code.
 */
#include "Authoring/TWHullSettingsCopy.h"

#include "UObject/Class.h"
#include "UObject/UnrealType.h"

namespace TW
{
bool IsHullPaintProperty(FName Name)
{
	// A paint field that is added or renamed must be matched here, or it counts as a setting and
	// gets copied and compared.
	static const FName PaintNames[] = {TEXT("Triangles"), TEXT("PaintWeights"), TEXT("PaintSamples"),
									   TEXT("UnmappedPaintSamples")};
	for (const FName& PaintName : PaintNames)
	{
		if (Name == PaintName)
		{
			return true;
		}
	}
	return false;
}

void CopyHullSettings(const FTWHullDef& From, FTWHullDef& To)
{
	if (&From == &To)
	{
		return;
	}
	for (TFieldIterator<FProperty> It(FTWHullDef::StaticStruct()); It; ++It)
	{
		if (!IsHullPaintProperty(It->GetFName()))
		{
			It->CopyCompleteValue_InContainer(&To, &From);
		}
	}
}

bool HaveSameHullSettings(const FTWHullDef& A, const FTWHullDef& B, TConstArrayView<FName> Ignored)
{
	for (TFieldIterator<FProperty> It(FTWHullDef::StaticStruct()); It; ++It)
	{
		const FName Name = It->GetFName();
		if (IsHullPaintProperty(Name) || Ignored.Contains(Name))
		{
			continue;
		}
		if (!It->Identical_InContainer(&A, &B))
		{
			return false;
		}
	}
	return true;
}
} // namespace TW
