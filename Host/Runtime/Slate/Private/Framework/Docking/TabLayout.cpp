// The layout data of FTabManager and its text form: one JSON object per node, {"Type": "Stack" | "Splitter" |
// "Area", ...}, under {"Type": "Layout", "Version": 1, "Name": ..., "Areas": [...]}. Reading checks every field, so a
// damaged or foreign text yields null and a reason rather than a half-read layout.
#include "Framework/Docking/TabManager.h"

#include "Dom/JsonObject.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace
{
// Deeper nesting than this is not a layout a user made.
constexpr int32 MaxLayoutDepth = 32;
// Counted over the areas of one layout together: node 4096 is still read, and node 4097 makes the
// whole layout fail.
constexpr int32 MaxLayoutNodes = 4096;

// The chained setters turn a bad share into 1 instead of reporting it: -2 or NaN becomes 1, and
// 0.25 stays 0.25.
float CleanCoefficient(const float InSizeCoefficient)
{
	// A zero, negative or non-finite share would hide the node or break the splitter's arithmetic.
	return FMath::IsFinite(InSizeCoefficient) && InSizeCoefficient > 0.0f ? InSizeCoefficient : 1.0f;
}

// ReadOrientation compares with the same two texts, so changing one here makes layouts already
// saved fail to load.
const TCHAR* OrientationName(EOrientation Orientation)
{
	return Orientation == Orient_Vertical ? TEXT("Orient_Vertical") : TEXT("Orient_Horizontal");
}

// Serves both directions: NodeToJson writes the name, and ReadStack finds a state by comparing the
// text with the name of each candidate. A new state needs a case here, or it is saved as
// InvalidTab, and a place in that candidate list, or it cannot be read back.
const TCHAR* TabStateName(ETabState::Type State)
{
	switch (State)
	{
		case ETabState::OpenedTab:
			return TEXT("OpenedTab");
		case ETabState::ClosedTab:
			return TEXT("ClosedTab");
		case ETabState::SidebarTab:
			return TEXT("SidebarTab");
		case ETabState::InvalidTab:
			return TEXT("InvalidTab");
	}
	return TEXT("InvalidTab");
}

// ReadNode matches the saved text against these names and takes an unknown one without an error,
// so a changed name would silently drop the placement of areas already saved.
const TCHAR* PlacementName(FTabManager::FArea::EWindowPlacement Placement)
{
	switch (Placement)
	{
		case FTabManager::FArea::Placement_NoWindow:
			return TEXT("Placement_NoWindow");
		case FTabManager::FArea::Placement_Automatic:
			return TEXT("Placement_Automatic");
		case FTabManager::FArea::Placement_Specified:
			return TEXT("Placement_Specified");
	}
	return TEXT("Placement_Automatic");
}

// Recurses through the children, so one call on an area writes the whole tree below it. The field
// names must stay the same as those FLayoutReader asks for.
TSharedRef<FJsonObject> NodeToJson(const TSharedRef<FTabManager::FLayoutNode>& Node)
{
	TSharedRef<FJsonObject> Json = MakeShared<FJsonObject>();
	Json->SetNumberField(TEXT("SizeCoefficient"), Node->GetSizeCoefficient());
	if (const TSharedPtr<FTabManager::FStack> Stack = Node->AsStack())
	{
		Json->SetStringField(TEXT("Type"), TEXT("Stack"));
		Json->SetBoolField(TEXT("HideTabWell"), Stack->IsTabWellHidden());
		// An unset name is written as "None", which FName turns back into the unset name when the
		// layout is read.
		Json->SetStringField(TEXT("ForegroundTab"), Stack->GetForegroundTab().TabType.ToString());
		TArray<TSharedPtr<FJsonValue>> Tabs;
		for (const FTabManager::FTab& Tab : Stack->GetTabs())
		{
			TSharedRef<FJsonObject> TabJson = MakeShared<FJsonObject>();
			TabJson->SetStringField(TEXT("TabId"), Tab.TabId.TabType.ToString());
			TabJson->SetStringField(TEXT("TabState"), TabStateName(Tab.TabState));
			Tabs.Add(MakeShared<FJsonValueObject>(TabJson));
		}
		Json->SetArrayField(TEXT("Tabs"), Tabs);
		return Json;
	}
	// Stacks have returned above, so the node must be a splitter. An area passes as well, since
	// FArea derives from FSplitter; its window fields are added to the ones both share.
	const TSharedPtr<FTabManager::FSplitter> Splitter = Node->AsSplitter();
	check(Splitter.IsValid());
	Json->SetStringField(TEXT("Orientation"), OrientationName(Splitter->GetOrientation()));
	if (const TSharedPtr<FTabManager::FArea> Area = Node->AsArea())
	{
		Json->SetStringField(TEXT("Type"), TEXT("Area"));
		Json->SetStringField(TEXT("WindowPlacement"), PlacementName(Area->GetWindowPlacement()));
		Json->SetNumberField(TEXT("WindowPosition_X"), Area->GetWindowPosition().X);
		Json->SetNumberField(TEXT("WindowPosition_Y"), Area->GetWindowPosition().Y);
		Json->SetNumberField(TEXT("WindowSize_X"), Area->GetWindowSize().X);
		Json->SetNumberField(TEXT("WindowSize_Y"), Area->GetWindowSize().Y);
		Json->SetBoolField(TEXT("bIsMaximized"), Area->IsMaximized());
	}
	else
	{
		Json->SetStringField(TEXT("Type"), TEXT("Splitter"));
	}
	TArray<TSharedPtr<FJsonValue>> Nodes;
	for (const TSharedRef<FTabManager::FLayoutNode>& Child : Splitter->GetChildNodes())
	{
		Nodes.Add(MakeShared<FJsonValueObject>(NodeToJson(Child)));
	}
	Json->SetArrayField(TEXT("Nodes"), Nodes);
	return Json;
}

// Reads one node; on failure sets Error and returns null.
class FLayoutReader
{
public:
	// Stays empty until the first Fail; NewFromJson hands it to its caller.
	FString Error;
	// Covers the whole layout, not one stack. FName compares without regard to case, so "Log" and
	// "log" count as the same tab.
	TSet<FName> SeenTabs;
	int32 NodeCount = 0;

	// Returns false so that a bool method can report and leave in one statement. Methods that
	// return a pointer call it and then return null.
	bool Fail(const FString& Reason)
	{
		// The first reason is kept, so a later failure cannot hide the one that stopped the
		// reading.
		if (Error.IsEmpty())
			Error = Reason;
		return false;
	}

	bool ReadCoefficient(const FJsonObject& Json, float& Out)
	{
		double Value = 0.0;
		// The finite test is needed for NaN, which would slip through both comparisons. 0 is
		// refused, while 0.5 and 1000000 are accepted.
		if (!Json.TryGetNumberField(TEXT("SizeCoefficient"), Value) || !FMath::IsFinite(Value) || Value <= 0.0 || Value > 1.0e6)
			return Fail(TEXT("a node has no valid SizeCoefficient"));
		Out = float(Value);
		return true;
	}

	bool ReadOrientation(const FJsonObject& Json, EOrientation& Out)
	{
		FString Text;
		// The result can be ignored: without the field Text stays empty and ends in the same
		// failure as an unknown name.
		Json.TryGetStringField(TEXT("Orientation"), Text);
		if (Text == TEXT("Orient_Horizontal"))
			Out = Orient_Horizontal;
		else if (Text == TEXT("Orient_Vertical"))
			Out = Orient_Vertical;
		else
			return Fail(FString::Printf(TEXT("unknown orientation '%s'"), *Text));
		return true;
	}

	TSharedPtr<FTabManager::FStack> ReadStack(const FJsonObject& Json)
	{
		TSharedRef<FTabManager::FStack> Stack = FTabManager::NewStack();
		float Coefficient = 1.0f;
		bool bHideTabWell = false;
		const TArray<TSharedPtr<FJsonValue>>* Tabs = nullptr;
		if (!ReadCoefficient(Json, Coefficient))
			return nullptr;
		if (!Json.TryGetBoolField(TEXT("HideTabWell"), bHideTabWell) || !Json.TryGetArrayField(TEXT("Tabs"), Tabs))
		{
			Fail(TEXT("a stack has no HideTabWell or Tabs"));
			return nullptr;
		}
		Stack->SetSizeCoefficient(Coefficient)->SetHideTabWell(bHideTabWell);
		for (const TSharedPtr<FJsonValue>& Value : *Tabs)
		{
			const TSharedPtr<FJsonObject>* TabJson = nullptr;
			FString TabId;
			FString State;
			// The order matters, as each test guards the dereference in the next. The length has
			// to be checked before the FName is built below, because an FName cannot hold a longer
			// text.
			if (!Value.IsValid() || !Value->TryGetObject(TabJson) || !(*TabJson).IsValid() ||
				!(*TabJson)->TryGetStringField(TEXT("TabId"), TabId) || !(*TabJson)->TryGetStringField(TEXT("TabState"), State) ||
				TabId.IsEmpty() || TabId.Len() > NAME_SIZE - 1)
			{
				Fail(TEXT("a tab entry has no valid TabId and TabState"));
				return nullptr;
			}
			// InvalidTab doubles as "nothing matched". For the text "Foo" no candidate matches,
			// TabState stays InvalidTab, and the comparison after the loop fails because "Foo" is
			// not its name; the text "InvalidTab" passes that same comparison.
			ETabState::Type TabState = ETabState::InvalidTab;
			for (ETabState::Type Candidate :
				 {ETabState::OpenedTab, ETabState::ClosedTab, ETabState::SidebarTab, ETabState::InvalidTab})
			{
				if (State == TabStateName(Candidate))
					TabState = Candidate;
			}
			if (State != TabStateName(TabState))
			{
				Fail(FString::Printf(TEXT("tab %s has the unknown state '%s'"), *TabId, *State));
				return nullptr;
			}
			const FName TabName(*TabId);
			// The manager finds a tab's stack and its live widget by id, so a second entry would
			// leave it unclear which stack the tab belongs to.
			if (SeenTabs.Contains(TabName))
			{
				Fail(FString::Printf(TEXT("tab %s is listed twice"), *TabId));
				return nullptr;
			}
			SeenTabs.Add(TabName);
			Stack->AddTab(TabName, TabState);
		}
		FString Foreground;
		// A missing or overlong foreground name is not an error, and it need not name a tab of
		// this stack: FTabManager::GetForegroundTab falls back to the first shown tab.
		if (Json.TryGetStringField(TEXT("ForegroundTab"), Foreground) && !Foreground.IsEmpty() && Foreground.Len() < NAME_SIZE)
		{
			Stack->SetForegroundTab(FTabId(FName(*Foreground)));
		}
		return Stack;
	}

	// Calls ReadNode, which calls this again for nested splitters. Children are appended in the
	// order of the text, and an empty Nodes array is accepted.
	bool ReadChildren(const FJsonObject& Json, FTabManager::FSplitter& Splitter, int32 Depth)
	{
		const TArray<TSharedPtr<FJsonValue>>* Nodes = nullptr;
		if (!Json.TryGetArrayField(TEXT("Nodes"), Nodes))
			return Fail(TEXT("a splitter has no Nodes"));
		for (const TSharedPtr<FJsonValue>& Value : *Nodes)
		{
			const TSharedPtr<FJsonObject>* ChildJson = nullptr;
			if (!Value.IsValid() || !Value->TryGetObject(ChildJson) || !(*ChildJson).IsValid())
				return Fail(TEXT("a splitter holds a value that is not a node"));
			// Passing false refuses an area below the root. When the child is null, ReadNode has
			// already set Error, so no new reason is given.
			const TSharedPtr<FTabManager::FLayoutNode> Child = ReadNode(**ChildJson, Depth + 1, false);
			if (!Child.IsValid())
				return false;
			Splitter.Split(Child.ToSharedRef());
		}
		return true;
	}

	TSharedPtr<FTabManager::FLayoutNode> ReadNode(const FJsonObject& Json, int32 Depth, bool bExpectArea)
	{
		// An area has depth 0, so a node at depth 32 is read and one at depth 33 is refused.
		// Testing before any child is read bounds the recursion, whatever the text holds.
		if (Depth > MaxLayoutDepth || ++NodeCount > MaxLayoutNodes)
		{
			Fail(TEXT("the layout is nested too deeply or has too many nodes"));
			return nullptr;
		}
		FString Type;
		Json.TryGetStringField(TEXT("Type"), Type);
		// Works both ways: an area inside a splitter fails, and so does a stack or splitter at the
		// top, where NewFromJson expects an area.
		if (bExpectArea != (Type == TEXT("Area")))
		{
			Fail(FString::Printf(TEXT("a node of type '%s' where %s was expected"), *Type,
								 bExpectArea ? TEXT("an area") : TEXT("a stack or splitter")));
			return nullptr;
		}
		if (Type == TEXT("Stack"))
		{
			return ReadStack(Json);
		}
		if (Type != TEXT("Splitter") && Type != TEXT("Area"))
		{
			Fail(FString::Printf(TEXT("unknown node type '%s'"), *Type));
			return nullptr;
		}
		float Coefficient = 1.0f;
		EOrientation Orientation = Orient_Horizontal;
		if (!ReadCoefficient(Json, Coefficient) || !ReadOrientation(Json, Orientation))
			return nullptr;
		TSharedPtr<FTabManager::FSplitter> Splitter;
		if (Type == TEXT("Area"))
		{
			double Size[2] = {0.0, 0.0};
			double Position[2] = {0.0, 0.0};
			bool bMaximized = false;
			FString Placement;
			// The window fields are optional. An absent number leaves its zero, and an absent flag
			// leaves false.
			Json.TryGetNumberField(TEXT("WindowSize_X"), Size[0]);
			Json.TryGetNumberField(TEXT("WindowSize_Y"), Size[1]);
			Json.TryGetNumberField(TEXT("WindowPosition_X"), Position[0]);
			Json.TryGetNumberField(TEXT("WindowPosition_Y"), Position[1]);
			Json.TryGetBoolField(TEXT("bIsMaximized"), bMaximized);
			Json.TryGetStringField(TEXT("WindowPlacement"), Placement);
			for (double V : {Size[0], Size[1], Position[0], Position[1]})
			{
				// The finite test catches NaN, for which the comparison with the limit is false.
				if (!FMath::IsFinite(V) || FMath::Abs(V) > 1.0e6)
				{
					Fail(TEXT("an area has an invalid window size or position"));
					return nullptr;
				}
			}
			TSharedRef<FTabManager::FArea> Area = FTabManager::NewArea(float(Size[0]), float(Size[1]));
			// Any other placement text leaves the area with what NewArea gave it. Position and the
			// maximized flag are applied only for Placement_Specified, because SetWindow switches
			// the area to that placement.
			if (Placement == PlacementName(FTabManager::FArea::Placement_NoWindow))
				Area->SetWindowPlacementValue(FTabManager::FArea::Placement_NoWindow);
			else if (Placement == PlacementName(FTabManager::FArea::Placement_Specified))
				Area->SetWindow(FVector2D(Position[0], Position[1]), bMaximized);
			Splitter = Area;
		}
		else
		{
			Splitter = FTabManager::NewSplitter();
		}
		Splitter->SetSizeCoefficientValue(Coefficient);
		Splitter->SetOrientation(Orientation);
		if (!ReadChildren(Json, *Splitter, Depth))
			return nullptr;
		return Splitter;
	}
};
} // namespace

// ---- Nodes ----

TSharedRef<FTabManager::FStack> FTabManager::FStack::AddTab(const FTabId& TabId, ETabState::Type InTabState)
{
	// Duplicates are not checked here; the reader does that with SeenTabs, and TryInvokeTab adds a
	// tab only after FindStackOf has found none. AsShared needs the stack to be held by a shared
	// reference already, which holds for the other chained setters too.
	Tabs.Add(FTab(TabId, InTabState));
	return StaticCastSharedRef<FStack>(AsShared());
}

TSharedRef<FTabManager::FStack> FTabManager::FStack::SetSizeCoefficient(const float InSizeCoefficient)
{
	SizeCoefficient = CleanCoefficient(InSizeCoefficient);
	return StaticCastSharedRef<FStack>(AsShared());
}

TSharedRef<FTabManager::FStack> FTabManager::FStack::SetHideTabWell(const bool bShouldHideTabWell)
{
	bHideTabWell = bShouldHideTabWell;
	return StaticCastSharedRef<FStack>(AsShared());
}

TSharedRef<FTabManager::FStack> FTabManager::FStack::SetForegroundTab(const FTabId& TabId)
{
	ForegroundTabId = TabId;
	return StaticCastSharedRef<FStack>(AsShared());
}

TSharedRef<FTabManager::FLayoutNode> FTabManager::FStack::Clone() const
{
	// The tabs are held by value, so changing a state or the order in the copy leaves this stack
	// as it was.
	TSharedRef<FStack> Copy = MakeShared<FStack>();
	Copy->SizeCoefficient = SizeCoefficient;
	Copy->Tabs = Tabs;
	Copy->bHideTabWell = bHideTabWell;
	Copy->ForegroundTabId = ForegroundTabId;
	return Copy;
}

TSharedRef<FTabManager::FSplitter> FTabManager::FSplitter::Split(const TSharedRef<FLayoutNode>& InNode)
{
	// The node is shared, not copied, so later changes to it show up here. It must not contain
	// this splitter, or the recursive walks over the tree would not end.
	ChildNodes.Add(InNode);
	return StaticCastSharedRef<FSplitter>(AsShared());
}

TSharedRef<FTabManager::FSplitter> FTabManager::FSplitter::SetOrientation(const EOrientation InOrientation)
{
	Orientation = InOrientation;
	return StaticCastSharedRef<FSplitter>(AsShared());
}

TSharedRef<FTabManager::FSplitter> FTabManager::FSplitter::SetSizeCoefficient(const float InSizeCoefficient)
{
	SizeCoefficient = CleanCoefficient(InSizeCoefficient);
	return StaticCastSharedRef<FSplitter>(AsShared());
}

// Holds what the clones of a splitter and an area have in common. Children are appended, so Out
// must start without any.
void FTabManager::FSplitter::CloneInto(FSplitter& Out) const
{
	Out.SizeCoefficient = SizeCoefficient;
	Out.Orientation = Orientation;
	for (const TSharedRef<FLayoutNode>& Child : ChildNodes)
	{
		// The virtual Clone makes a copy of the child's own type, which makes the whole subtree
		// independent.
		Out.ChildNodes.Add(Child->Clone());
	}
}

TSharedRef<FTabManager::FLayoutNode> FTabManager::FSplitter::Clone() const
{
	TSharedRef<FSplitter> Copy = MakeShared<FSplitter>();
	CloneInto(*Copy);
	return Copy;
}

FTabManager::FArea::FArea(const float InWidth, const float InHeight) : WindowSize(InWidth, InHeight) {}

TSharedRef<FTabManager::FArea> FTabManager::FArea::Split(const TSharedRef<FLayoutNode>& InNode)
{
	// Repeated in FArea only to return the area type, so that a chain of calls can go on with area
	// methods such as SetWindow.
	FSplitter::Split(InNode);
	return StaticCastSharedRef<FArea>(AsShared());
}

TSharedRef<FTabManager::FArea> FTabManager::FArea::SetOrientation(const EOrientation InOrientation)
{
	FSplitter::SetOrientation(InOrientation);
	return StaticCastSharedRef<FArea>(AsShared());
}

TSharedRef<FTabManager::FArea> FTabManager::FArea::SetWindow(const FVector2D& InPosition, const bool bInIsMaximized)
{
	// Giving a position also fixes the placement; without this the position would be stored under
	// another placement, and the reader would not restore it.
	WindowPlacement = Placement_Specified;
	WindowPosition = InPosition;
	bIsMaximized = bInIsMaximized;
	return StaticCastSharedRef<FArea>(AsShared());
}

TSharedRef<FTabManager::FLayoutNode> FTabManager::FArea::Clone() const
{
	// Overrides the splitter's Clone, which would make a plain FSplitter and lose the window
	// fields.
	TSharedRef<FArea> Copy = MakeShared<FArea>(float(WindowSize.X), float(WindowSize.Y));
	CloneInto(*Copy);
	Copy->WindowPlacement = WindowPlacement;
	Copy->WindowPosition = WindowPosition;
	Copy->bIsMaximized = bIsMaximized;
	return Copy;
}

TSharedRef<FTabManager::FArea> FTabManager::NewPrimaryArea()
{
	TSharedRef<FArea> Area = MakeShared<FArea>(0.0f, 0.0f);
	Area->SetWindowPlacementValue(FArea::Placement_NoWindow);
	return Area;
}

TSharedRef<FTabManager::FArea> FTabManager::NewArea(const float Width, const float Height)
{
	return MakeShared<FArea>(Width, Height);
}

// ---- Layout ----

TSharedRef<FTabManager::FLayout> FTabManager::FLayout::AddArea(const TSharedRef<FArea>& InArea)
{
	Areas.Add(InArea);
	return AsShared();
}

TSharedRef<FTabManager::FLayout> FTabManager::FLayout::Clone() const
{
	TSharedRef<FLayout> Copy = MakeShared<FLayout>(LayoutName);
	for (const TSharedRef<FArea>& Area : Areas)
	{
		// The cast holds because FArea::Clone creates an FArea.
		Copy->Areas.Add(StaticCastSharedRef<FArea>(Area->Clone()));
	}
	return Copy;
}

TSharedRef<FJsonObject> FTabManager::FLayout::ToJson() const
{
	TSharedRef<FJsonObject> Json = MakeShared<FJsonObject>();
	Json->SetStringField(TEXT("Type"), TEXT("Layout"));
	// NewFromJson accepts exactly this number, so a change to the format that raises it makes
	// older texts unreadable.
	Json->SetNumberField(TEXT("Version"), FormatVersion);
	Json->SetStringField(TEXT("Name"), LayoutName.ToString());
	TArray<TSharedPtr<FJsonValue>> AreasJson;
	for (const TSharedRef<FArea>& Area : Areas)
	{
		AreasJson.Add(MakeShared<FJsonValueObject>(NodeToJson(Area)));
	}
	Json->SetArrayField(TEXT("Areas"), AreasJson);
	return Json;
}

FString FTabManager::FLayout::ToString() const
{
	FString Text;
	const TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer =
		TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text);
	FJsonSerializer::Serialize(ToJson(), Writer);
	return Text;
}

TSharedPtr<FTabManager::FLayout> FTabManager::FLayout::NewFromString(const FString& LayoutAsText, FString* OutError)
{
	TSharedPtr<FJsonObject> Json;
	// A text that parses but does not yield an object is treated like one that does not parse.
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(LayoutAsText), Json) || !Json.IsValid())
	{
		if (OutError)
			*OutError = TEXT("the text is not a JSON object");
		return nullptr;
	}
	return NewFromJson(Json, OutError);
}

TSharedPtr<FTabManager::FLayout> FTabManager::FLayout::NewFromJson(const TSharedPtr<FJsonObject>& LayoutAsJson, FString* OutError)
{
	// One reader serves all the areas, so the node limit and the check for repeated tabs span the
	// whole layout.
	FLayoutReader Reader;
	TSharedPtr<FLayout> Layout;
	FString Type;
	FString Name;
	int32 Version = 0;
	const TArray<TSharedPtr<FJsonValue>>* AreasJson = nullptr;
	// Each branch relies on the ones before it having failed to match: the null test comes first,
	// and the areas are looked at only once type and version fit.
	if (!LayoutAsJson.IsValid() || !LayoutAsJson->TryGetStringField(TEXT("Type"), Type) || Type != TEXT("Layout"))
	{
		Reader.Fail(TEXT("it is not a layout"));
	}
	else if (!LayoutAsJson->TryGetNumberField(TEXT("Version"), Version) || Version != FormatVersion)
	{
		// Without a Version field the number stays 0, so the message then reads "it is of version
		// 0, not 1" for a FormatVersion of 1.
		Reader.Fail(FString::Printf(TEXT("it is of version %d, not %d"), Version, FormatVersion));
	}
	else if (!LayoutAsJson->TryGetStringField(TEXT("Name"), Name) || Name.IsEmpty() || Name.Len() >= NAME_SIZE ||
			 !LayoutAsJson->TryGetArrayField(TEXT("Areas"), AreasJson) || AreasJson->Num() == 0)
	{
		Reader.Fail(TEXT("it has no name or no area"));
	}
	else
	{
		Layout = NewLayout(FName(*Name));
		for (const TSharedPtr<FJsonValue>& Value : *AreasJson)
		{
			const TSharedPtr<FJsonObject>* AreaJson = nullptr;
			TSharedPtr<FLayoutNode> Area;
			if (!Value.IsValid() || !Value->TryGetObject(AreaJson) || !(*AreaJson).IsValid())
			{
				Reader.Fail(TEXT("an area is not an object"));
			}
			else
			{
				Area = Reader.ReadNode(**AreaJson, 0, true);
			}
			if (!Area.IsValid())
			{
				// One bad area drops the areas already read too, so the caller gets a complete
				// layout or null.
				Layout.Reset();
				break;
			}
			// AsArea cannot be null here, since ReadNode was told to expect an area and fails for
			// other types.
			Layout->AddArea(Area->AsArea().ToSharedRef());
		}
	}
	// OutError is optional and is written only on failure; after success it keeps what the caller
	// had in it.
	if (!Layout.IsValid() && OutError)
	{
		*OutError = Reader.Error;
	}
	return Layout;
}
