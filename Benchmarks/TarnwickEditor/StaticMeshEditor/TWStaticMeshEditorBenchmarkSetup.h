// What the Static Mesh editor benchmarks share: the task graph and Slate with its software renderer.
#pragma once

#include "Async/TaskGraphInterfaces.h"
#include "Framework/Application/SlateApplication.h"
#include "SlateCairoRenderer.h"

namespace TWStaticMeshEditorBenchmark
{
inline void StartEditorServices()
{
	if (!FTaskGraphInterface::IsRunning())
		FTaskGraphInterface::Startup();
	if (!FSlateApplication::IsInitialized())
	{
		FSlateApplication::Create();
		FSlateApplication::Get().InitializeRenderer(MakeShared<FSlateCairoRenderer>());
	}
}
} // namespace TWStaticMeshEditorBenchmark
