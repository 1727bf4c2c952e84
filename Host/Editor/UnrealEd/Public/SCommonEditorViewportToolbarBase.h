// SCommonEditorViewportToolbarBase: the toolbar over an editor viewport, with its Show menu of the view's show flags.
// ICommonEditorViewportToolbarInfoProvider is the viewport side the toolbar asks for the viewport and its extenders.
#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

class FExtender;
class SEditorViewport;

class UNREALED_API ICommonEditorViewportToolbarInfoProvider
{
public:
	virtual ~ICommonEditorViewportToolbarInfoProvider() = default;
	// The viewport the toolbar controls.
	virtual TSharedRef<SEditorViewport> GetViewportWidget() = 0;
	// Extensions of the toolbar's menus.
	virtual TSharedPtr<FExtender> GetExtenders() const = 0;
	virtual void OnFloatingButtonClicked() = 0;
};

class UNREALED_API SCommonEditorViewportToolbarBase : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SCommonEditorViewportToolbarBase) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, TSharedPtr<ICommonEditorViewportToolbarInfoProvider> InInfoProvider);

	// The provider given at construction; it must outlive the toolbar.
	ICommonEditorViewportToolbarInfoProvider& GetInfoProvider() const;

protected:
	// One toggle per show flag of the viewport client; a toggle flips the flag and redraws the viewport.
	virtual TSharedRef<SWidget> GenerateShowMenu() const;

private:
	TWeakPtr<ICommonEditorViewportToolbarInfoProvider> InfoProviderWeak;
};
