/*
 * Stores extensions, each tied to a hook name and a position, and runs the matching ones while a
 * menu or toolbar is being built. The add methods return a handle that RemoveExtension needs
 * later. Apply calls the bound delegates in the order they were added, each with its own command
 * list pushed onto the builder, so that their entries resolve commands against that list.
 */
#include "Framework/MultiBox/MultiBoxExtender.h"

#include "Framework/MultiBox/MultiBoxBuilder.h"

namespace
{
TSharedRef<FExtensionBase> MakeExtension(FName Hook, EExtensionHook::Position Position, const TSharedPtr<FUICommandList>& CommandList)
{
	TSharedRef<FExtensionBase> Extension = MakeShared<FExtensionBase>();
	Extension->Hook = Hook;
	Extension->HookPosition = Position;
	Extension->CommandList = CommandList;
	return Extension;
}
} // namespace

TSharedRef<const FExtensionBase> FExtender::AddMenuExtension(FName ExtensionHook, EExtensionHook::Position HookPosition,
															 const TSharedPtr<FUICommandList>& CommandList,
															 const FMenuExtensionDelegate& MenuExtensionDelegate)
{
	TSharedRef<FExtensionBase> Extension = MakeExtension(ExtensionHook, HookPosition, CommandList);
	// Only the menu delegate is bound, so the toolbar overload of Apply passes over this extension
	// even when hook and position match.
	Extension->MenuExtensionDelegate = MenuExtensionDelegate;
	Extensions.Add(Extension);
	return Extension;
}

TSharedRef<const FExtensionBase> FExtender::AddToolBarExtension(FName ExtensionHook, EExtensionHook::Position HookPosition,
																const TSharedPtr<FUICommandList>& CommandList,
																const FToolBarExtensionDelegate& ToolBarExtensionDelegate)
{
	TSharedRef<FExtensionBase> Extension = MakeExtension(ExtensionHook, HookPosition, CommandList);
	Extension->ToolBarExtensionDelegate = ToolBarExtensionDelegate;
	Extensions.Add(Extension);
	return Extension;
}

void FExtender::RemoveExtension(const TSharedRef<const FExtensionBase>& Extension)
{
	// Compares addresses, not contents: another extension with the same hook and position stays.
	// Removing a handle twice does nothing the second time.
	Extensions.RemoveAll([&Extension](const TSharedRef<const FExtensionBase>& Other) { return &Other.Get() == &Extension.Get(); });
}

void FExtender::Apply(FName ExtensionHook, EExtensionHook::Position HookPosition, FMenuBuilder& MenuBuilder) const
{
	// A delegate may add extensions to this extender; iterate over the ones present when the hook was reached.
	const TArray<TSharedRef<const FExtensionBase>> Current = Extensions;
	for (const TSharedRef<const FExtensionBase>& Extension : Current)
	{
		if (Extension->Hook == ExtensionHook && Extension->HookPosition == HookPosition && Extension->MenuExtensionDelegate.IsBound())
		{
			// Push and pop must stay paired around the delegate; otherwise entries added after
			// this hook would take the extension's command list.
			MenuBuilder.PushCommandList(Extension->CommandList);
			Extension->MenuExtensionDelegate.Execute(MenuBuilder);
			MenuBuilder.PopCommandList();
		}
	}
}

void FExtender::Apply(FName ExtensionHook, EExtensionHook::Position HookPosition, FToolBarBuilder& ToolBarBuilder) const
{
	const TArray<TSharedRef<const FExtensionBase>> Current = Extensions;
	for (const TSharedRef<const FExtensionBase>& Extension : Current)
	{
		if (Extension->Hook == ExtensionHook && Extension->HookPosition == HookPosition && Extension->ToolBarExtensionDelegate.IsBound())
		{
			ToolBarBuilder.PushCommandList(Extension->CommandList);
			Extension->ToolBarExtensionDelegate.Execute(ToolBarBuilder);
			ToolBarBuilder.PopCommandList();
		}
	}
}

// Gathers the extensions of several extenders into a new one, keeping their order and skipping
// null pointers; the result is never null. The extension objects are shared but the array is
// separate, so additions to a source made later do not appear. Extenders holding 2 and 1
// extensions with a null between them give 3, and an extender listed twice has its delegates run
// twice.
TSharedPtr<FExtender> FExtender::Combine(const TArray<TSharedPtr<FExtender>>& Extenders)
{
	TSharedPtr<FExtender> Result = MakeShared<FExtender>();
	for (const TSharedPtr<FExtender>& Extender : Extenders)
	{
		if (Extender.IsValid())
		{
			Result->Extensions.Append(Extender->Extensions);
		}
	}
	return Result;
}
