// A slow task that runs for the lifetime of the object.
#pragma once

#include "Misc/SlowTask.h"

class FScopedSlowTask : public FSlowTask
{
public:
	explicit FScopedSlowTask(float InAmountOfWork, const FText& InDefaultMessage = FText(), bool bInEnabled = true)
		: FSlowTask(InAmountOfWork, InDefaultMessage, bInEnabled)
	{
		Initialize();
	}
	~FScopedSlowTask() { Destroy(); }
};
