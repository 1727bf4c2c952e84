// What a paint pass passes down the tree besides geometry: the application's time and the frame's delta.
#pragma once

#include "CoreMinimal.h"

class SWidget;

class FPaintArgs
{
public:
	FPaintArgs(const SWidget* InPaintParent, double InCurrentTime, float InDeltaTime)
		: PaintParent(InPaintParent), CurrentTime(InCurrentTime), DeltaTime(InDeltaTime)
	{
	}

	FPaintArgs WithNewParent(const SWidget* InPaintParent) const { return FPaintArgs(InPaintParent, CurrentTime, DeltaTime); }

	const SWidget* GetPaintParent() const { return PaintParent; }
	double GetCurrentTime() const { return CurrentTime; }
	float GetDeltaTime() const { return DeltaTime; }

private:
	const SWidget* PaintParent;
	double CurrentTime;
	float DeltaTime;
};
