// Extensions of menus and toolbars made by someone else: an extender holds, per named hook of a builder, delegates
// that add entries before or after the section or entry of that hook (or first inside the section). Builders apply
// the extensions of the extenders they were given as they reach each hook.
#pragma once

#include "CoreMinimal.h"

class FMenuBuilder;
class FToolBarBuilder;
class FUICommandList;

DECLARE_DELEGATE_OneParam(FMenuExtensionDelegate, FMenuBuilder&);
DECLARE_DELEGATE_OneParam(FToolBarExtensionDelegate, FToolBarBuilder&);

namespace EExtensionHook
{
enum Position
{
	Before,
	After,
	First,
};
}

class SLATE_API FExtensionBase
{
public:
	virtual ~FExtensionBase() = default;

	FName Hook;
	EExtensionHook::Position HookPosition = EExtensionHook::After;
	// Pushed on the builder while the delegate runs, so the entries it adds find their actions; may be null.
	TSharedPtr<FUICommandList> CommandList;
	FMenuExtensionDelegate MenuExtensionDelegate;
	FToolBarExtensionDelegate ToolBarExtensionDelegate;
};

class SLATE_API FExtender
{
public:
	TSharedRef<const FExtensionBase> AddMenuExtension(FName ExtensionHook, EExtensionHook::Position HookPosition,
													  const TSharedPtr<FUICommandList>& CommandList,
													  const FMenuExtensionDelegate& MenuExtensionDelegate);
	TSharedRef<const FExtensionBase> AddToolBarExtension(FName ExtensionHook, EExtensionHook::Position HookPosition,
														 const TSharedPtr<FUICommandList>& CommandList,
														 const FToolBarExtensionDelegate& ToolBarExtensionDelegate);
	void RemoveExtension(const TSharedRef<const FExtensionBase>& Extension);

	// Runs, in the order they were added, the menu (or toolbar) extensions of the hook at that position.
	void Apply(FName ExtensionHook, EExtensionHook::Position HookPosition, FMenuBuilder& MenuBuilder) const;
	void Apply(FName ExtensionHook, EExtensionHook::Position HookPosition, FToolBarBuilder& ToolBarBuilder) const;

	int32 NumExtensions() const { return Extensions.Num(); }

	// One extender holding the extensions of all the given ones (null entries skipped), in order.
	static TSharedPtr<FExtender> Combine(const TArray<TSharedPtr<FExtender>>& Extenders);

private:
	TArray<TSharedRef<const FExtensionBase>> Extensions;
};
