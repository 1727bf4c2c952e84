/*
 * Records each edit notification as a line of text, then passes it on to UObject, so tests can
 * compare the exact sequence.
 */
#include "PropertyEditorTestTypes.h"

#include "UObject/UnrealType.h"

void UTWDetailsTestObject::PreEditChange(FProperty* PropertyAboutToChange)
{
	// A null property is recorded as Pre:None.
	Notifications.Add(FString(TEXT("Pre:")) + (PropertyAboutToChange ? PropertyAboutToChange->GetName() : FString(TEXT("None"))));
	UObject::PreEditChange(PropertyAboutToChange);
}

void UTWDetailsTestObject::PostEditChangeChainProperty(FPropertyChangedChainEvent& PropertyChangedEvent)
{
	FString Chain;
	// Walks from the outermost member inwards: Inner followed by Radius gives Inner.Radius.
	for (FEditPropertyChain::FNode* Node = PropertyChangedEvent.PropertyChain.GetHead(); Node; Node = Node->GetNextNode())
	{
		Chain += (Chain.IsEmpty() ? TEXT("") : TEXT(".")) + Node->GetValue()->GetName();
	}
	Notifications.Add(FString::Printf(TEXT("Post:%s/%s:%s:%u"), *PropertyChangedEvent.GetMemberPropertyName().ToString(),
									  *PropertyChangedEvent.GetPropertyName().ToString(), *Chain,
									  PropertyChangedEvent.ChangeType));
	UObject::PostEditChangeChainProperty(PropertyChangedEvent);
}
