/*
 * Gathers the command lists, extenders and objects that a menu is generated for. They are stored
 * separately as they are added and combined only when a getter asks, so adding more later affects
 * the next request.
 */
#include "ToolMenuContext.h"

#include "UObject/Class.h"

FToolMenuContext::FToolMenuContext(const TSharedPtr<FUICommandList>& InCommandList, const TSharedPtr<FExtender>& InExtender,
								   UObject* InContext)
{
	AppendCommandList(InCommandList);
	AddExtender(InExtender);
	AddObject(InContext);
}

void FToolMenuContext::AddObject(UObject* InObject)
{
	if (InObject)
	{
		ContextObjects.Add(InObject);
	}
}

UObject* FToolMenuContext::FindByClass(UClass* InClass) const
{
	for (const TWeakObjectPtr<UObject>& Object : ContextObjects)
	{
		// The references are weak, so a destroyed object yields null and is skipped. Among several
		// matches the first one added wins.
		UObject* Found = Object.Get();
		if (Found && InClass && Found->IsA(InClass))
		{
			return Found;
		}
	}
	return nullptr;
}

void FToolMenuContext::AppendCommandList(const TSharedPtr<FUICommandList>& InCommandList)
{
	if (InCommandList.IsValid() && !CommandLists.Contains(InCommandList))
	{
		CommandLists.Add(InCommandList);
	}
}

void FToolMenuContext::AddExtender(const TSharedPtr<FExtender>& InExtender)
{
	if (InExtender.IsValid())
	{
		Extenders.Add(InExtender);
	}
}

TSharedPtr<const FUICommandList> FToolMenuContext::GetCommandList() const
{
	if (CommandLists.Num() <= 1)
	{
		return CommandLists.Num() == 1 ? CommandLists[0] : nullptr;
	}
	// Several lists are merged into a new one, leaving the originals unchanged. Each call builds
	// another, so a combined list lacks whatever is added to the context afterwards.
	TSharedRef<FUICommandList> Combined = MakeShared<FUICommandList>();
	for (const TSharedPtr<FUICommandList>& List : CommandLists)
	{
		Combined->Append(List.ToSharedRef());
	}
	return Combined;
}

TSharedPtr<FExtender> FToolMenuContext::GetExtender() const
{
	return Extenders.Num() > 0 ? FExtender::Combine(Extenders) : nullptr;
}
