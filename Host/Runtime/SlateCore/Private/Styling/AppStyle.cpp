#include "Styling/AppStyle.h"

#include "AppStyleTable.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleRegistry.h"

namespace
{
const FName AppStyleSetName(TEXT("EditorStyle"));

// Built on first use rather than at load time, so nothing depends on the order in which libraries start. It is
// never unregistered: style sets that name it as their parent may outlive any module.
const FSlateStyleSet& GetAppStyleSet()
{
	static const FSlateStyleSet* const Style = []
	{
		FSlateStyleSet* NewStyle = new FSlateStyleSet(AppStyleSetName);
		TW::FillAppStyle(*NewStyle);
		FSlateStyleRegistry::RegisterSlateStyle(*NewStyle);
		return NewStyle;
	}();
	return *Style;
}
} // namespace

const ISlateStyle& FAppStyle::Get()
{
	return GetAppStyleSet();
}

const FName FAppStyle::GetAppStyleSetName()
{
	GetAppStyleSet();
	return AppStyleSetName;
}
