// FToolCommandChange: the undo record a tool emits through its tool manager (EmitObjectChange).
#pragma once

#include "Misc/Change.h"

class FToolCommandChange : public FCommandChange
{
public:
	FString ToString() const override { return TEXT("Unknown Tool Change"); }
};
