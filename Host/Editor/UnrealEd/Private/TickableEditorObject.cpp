#include "TickableEditorObject.h"

#include "CoreGlobals.h"

#include <algorithm>
#include <vector>

namespace
{
// Registered objects in creation order. A destroyed object is nulled, not erased, while a tick walks the list.
std::vector<FTickableEditorObject*>& Objects()
{
	static std::vector<FTickableEditorObject*> List;
	return List;
}
int32 GTickDepth = 0;
} // namespace

FTickableEditorObject::FTickableEditorObject()
{
	check(IsInGameThread());
	Objects().push_back(this);
}

FTickableEditorObject::~FTickableEditorObject()
{
	check(IsInGameThread());
	std::vector<FTickableEditorObject*>& List = Objects();
	const auto It = std::find(List.begin(), List.end(), this);
	if (It != List.end())
	{
		if (GTickDepth > 0)
		{
			*It = nullptr;
		}
		else
		{
			List.erase(It);
		}
	}
}

void FTickableEditorObject::TickObjects(float DeltaSeconds)
{
	check(IsInGameThread());
	std::vector<FTickableEditorObject*>& List = Objects();
	++GTickDepth;
	const size_t Count = List.size(); // objects created during this tick wait for the next one
	for (size_t Index = 0; Index < Count; ++Index)
	{
		FTickableEditorObject* Object = List[Index];
		if (!Object)
		{
			continue;
		}
		const ETickableTickType Type = Object->GetTickableTickType();
		if (Type == ETickableTickType::Always || (Type == ETickableTickType::Conditional && Object->IsTickable()))
		{
			Object->Tick(DeltaSeconds);
		}
	}
	--GTickDepth;
	if (GTickDepth == 0)
	{
		std::erase(List, nullptr);
	}
}
