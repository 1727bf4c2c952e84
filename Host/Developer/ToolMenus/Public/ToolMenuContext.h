// What a menu is generated for: context objects (the selected assets' context, the asset editor's context), the
// command lists whose actions its command entries run, and extenders. Context objects are held weakly: one that is
// collected while its menu is open is no longer found.
#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UICommandList.h"
#include "Framework/MultiBox/MultiBoxExtender.h"
#include "Templates/Casts.h"
#include "UObject/WeakObjectPtrTemplates.h"

struct TOOLMENUS_API FToolMenuContext
{
	FToolMenuContext() = default;
	explicit FToolMenuContext(UObject* InContext) { AddObject(InContext); }
	FToolMenuContext(const TSharedPtr<FUICommandList>& InCommandList, const TSharedPtr<FExtender>& InExtender = nullptr,
					 UObject* InContext = nullptr);

	// Adds the object (nothing for null).
	void AddObject(UObject* InObject);
	// The first context object of the class; null when there is none.
	template <typename T> T* FindContext() const
	{
		for (const TWeakObjectPtr<UObject>& Object : ContextObjects)
		{
			if (T* Found = Cast<T>(Object.Get()))
			{
				return Found;
			}
		}
		return nullptr;
	}
	UObject* FindByClass(UClass* InClass) const;

	// Adds the command list (nothing for null); the lists are asked in the order they were added.
	void AppendCommandList(const TSharedPtr<FUICommandList>& InCommandList);
	void AppendCommandList(const TSharedRef<FUICommandList>& InCommandList) { AppendCommandList(TSharedPtr<FUICommandList>(InCommandList)); }
	void AddExtender(const TSharedPtr<FExtender>& InExtender);

	// One command list that answers for every appended list (null when none was appended); the result holds the
	// appended lists weakly, as FUICommandList::Append does, so their owners keep them alive.
	TSharedPtr<const FUICommandList> GetCommandList() const;
	// The extenders combined; null when none was added.
	TSharedPtr<FExtender> GetExtender() const;

	TArray<TWeakObjectPtr<UObject>> ContextObjects;
	TArray<TSharedPtr<FUICommandList>> CommandLists;
	TArray<TSharedPtr<FExtender>> Extenders;
};
