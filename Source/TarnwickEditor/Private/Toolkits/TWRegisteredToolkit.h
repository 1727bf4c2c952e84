// The base of the plug-in's asset-editor toolkits: each kind of toolkit keeps one process-wide registry of its open
// editors, in the order they opened (most recent last), which the module's exit handler, the console commands and
// scripting read. The registry holds weak references only; a toolkit leaves it when it closes or is destroyed.
#pragma once

#include "CoreMinimal.h"
#include "CoreGlobals.h"
#include "Tools/BaseAssetToolkit.h"

template <typename ToolkitType> class TTWRegisteredToolkit : public FBaseAssetToolkit
{
public:
	using FBaseAssetToolkit::FBaseAssetToolkit;

	// Records this toolkit as the most recently opened editor of its kind; one already registered moves to the end.
	// Game thread only.
	void RegisterAsOpen()
	{
		check(IsInGameThread());
		TSharedRef<ToolkitType> Self = StaticCastSharedRef<ToolkitType>(this->AsShared());
		Forget(&Self.Get());
		GetEntries().Add(Self);
	}

	// Every registered toolkit that is still alive and not closing, most recently opened last. Game thread only.
	static TArray<TSharedRef<ToolkitType>> GetOpenEditors()
	{
		check(IsInGameThread());
		TArray<TSharedRef<ToolkitType>> Open;
		for (const TWeakPtr<ToolkitType>& Entry : GetEntries())
		{
			if (const TSharedPtr<ToolkitType> Pinned = Entry.Pin(); Pinned.IsValid() && !Pinned->IsClosed())
			{
				Open.Add(Pinned.ToSharedRef());
			}
		}
		return Open;
	}

protected:
	virtual void OnClose() override
	{
		Forget(this);
		FBaseAssetToolkit::OnClose();
	}

private:
	static TArray<TWeakPtr<ToolkitType>>& GetEntries()
	{
		static TArray<TWeakPtr<ToolkitType>> Entries;
		return Entries;
	}

	// Drops the toolkit and every entry whose toolkit is gone.
	static void Forget(const FBaseAssetToolkit* Toolkit)
	{
		GetEntries().RemoveAll(
			[Toolkit](const TWeakPtr<ToolkitType>& Entry)
			{
				const TSharedPtr<ToolkitType> Pinned = Entry.Pin();
				return !Pinned.IsValid() || Pinned.Get() == Toolkit;
			});
	}
};
