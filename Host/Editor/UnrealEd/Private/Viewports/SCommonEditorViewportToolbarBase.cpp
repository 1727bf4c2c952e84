/*
 * Builds the viewport toolbar with its Show menu, which lists every engine show flag as a toggle.
 * The info provider supplies the extenders and the viewport widget, and is held weakly, so it must
 * outlive the toolbar's use of it. Toggling a flag edits the viewport client directly and then
 * invalidates it.
 */
#include "SCommonEditorViewportToolbarBase.h"

#include "EditorViewportClient.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "SEditorViewport.h"
#include "ShowFlags.h"

void SCommonEditorViewportToolbarBase::Construct(const FArguments& /*InArgs*/,
												 TSharedPtr<ICommonEditorViewportToolbarInfoProvider> InInfoProvider)
{
	checkf(InInfoProvider.IsValid(), "SCommonEditorViewportToolbarBase needs an info provider");
	InfoProviderWeak = InInfoProvider;
	FToolBarBuilder Builder(nullptr, FMultiBoxCustomization::None, InInfoProvider->GetExtenders(), true);
	Builder.BeginSection(TEXT("View"));
	// The menu is generated through this delegate when the button asks for its content, not while
	// the toolbar is constructed.
	Builder.AddComboButton(FUIAction(), FOnGetContent::CreateSP(this, &SCommonEditorViewportToolbarBase::GenerateShowMenu),
						   FText::FromString(TEXT("Show")), FText::FromString(TEXT("What the viewport draws")));
	Builder.EndSection();
	ChildSlot[Builder.MakeWidget()];
}

ICommonEditorViewportToolbarInfoProvider& SCommonEditorViewportToolbarBase::GetInfoProvider() const
{
	const TSharedPtr<ICommonEditorViewportToolbarInfoProvider> Provider = InfoProviderWeak.Pin();
	checkf(Provider.IsValid(), "the viewport toolbar outlived its info provider");
	return *Provider;
}

TSharedRef<SWidget> SCommonEditorViewportToolbarBase::GenerateShowMenu() const
{
	const TSharedRef<SEditorViewport> Viewport = GetInfoProvider().GetViewportWidget();
	const TWeakPtr<SEditorViewport> ViewportWeak = Viewport;
	FMenuBuilder Builder(true, nullptr, GetInfoProvider().GetExtenders());
	Builder.BeginSection(TEXT("ShowFlags"), FText::FromString(TEXT("Show Flags")));
	for (int32 Index = 0; Index < FEngineShowFlags::Num(); ++Index)
	{
		// Looks the client up again on every use through a weak pointer, so an open menu neither
		// keeps the viewport alive nor touches a destroyed one; the entry then does nothing and
		// shows unchecked.
		const auto Client = [ViewportWeak]() -> FEditorViewportClient*
		{
			const TSharedPtr<SEditorViewport> Pinned = ViewportWeak.Pin();
			return Pinned ? Pinned->GetViewportClient().Get() : nullptr;
		};
		FUIAction Action(FExecuteAction::CreateLambda(
							 [Client, Index]()
							 {
								 if (FEditorViewportClient* ViewportClient = Client())
								 {
									 FEngineShowFlags& Flags = ViewportClient->EngineShowFlags;
									 // Flips the flag's present value, so a change made elsewhere
									 // while the menu is open is respected.
									 Flags.SetSingleFlag(Index, !Flags.GetSingleFlag(Index));
									 ViewportClient->Invalidate();
								 }
							 }),
						 FCanExecuteAction(),
						 FIsActionChecked::CreateLambda(
							 [Client, Index]()
							 {
								 const FEditorViewportClient* ViewportClient = Client();
								 return ViewportClient && ViewportClient->EngineShowFlags.GetSingleFlag(Index);
							 }));
		Builder.AddMenuEntry(FText::FromString(FEngineShowFlags::GetFlagName(Index)), FText(), FSlateIcon(), Action, NAME_None,
							 EUserInterfaceActionType::ToggleButton);
	}
	Builder.EndSection();
	return Builder.MakeWidget();
}
