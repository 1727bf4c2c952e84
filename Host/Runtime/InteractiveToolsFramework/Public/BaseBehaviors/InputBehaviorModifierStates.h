// FInputBehaviorModifierStates: the modifiers a behaviour reports to its target, each a number chosen by the
// behaviour's owner and a test of the input state (FInputDeviceState::IsShiftKeyDown, ...).
#pragma once

#include "CoreMinimal.h"
#include "BaseBehaviors/BehaviorTargetInterfaces.h"
#include "Templates/Function.h"

class FInputBehaviorModifierStates
{
public:
	// Registering an id again replaces its test.
	void RegisterModifier(int ModifierID, const TFunction<bool(const FInputDeviceState&)>& ModifierTest)
	{
		for (FModifier& Modifier : Modifiers)
			if (Modifier.ID == ModifierID)
			{
				Modifier.Test = ModifierTest;
				return;
			}
		Modifiers.Add(FModifier{ModifierID, ModifierTest});
	}

	// Tells Target (may be null) the state of every registered modifier, in registration order.
	void UpdateModifiers(const FInputDeviceState& Input, IModifierToggleBehaviorTarget* Target) const
	{
		if (!Target)
			return;
		for (const FModifier& Modifier : Modifiers)
			Target->OnUpdateModifierState(Modifier.ID, Modifier.Test(Input));
	}

private:
	struct FModifier
	{
		int ID = 0;
		TFunction<bool(const FInputDeviceState&)> Test;
	};
	TArray<FModifier> Modifiers;
};
