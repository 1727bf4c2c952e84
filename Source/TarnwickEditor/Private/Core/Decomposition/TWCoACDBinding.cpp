/*
 * Routes solver calls through a table of function pointers that LoadCoACDModule has the solver
 * module fill. Each forwarding function tests its own pointer first, so calls made before binding,
 * or after it failed, end in an ordinary failure result instead of a null call.
 */
#include "Core/Decomposition/TWCoACDBinding.h"

#include "Modules/ModuleManager.h"
#include "TWLog.h"
#include "TarnwickCoACDModule.h"

#include <cstring>

namespace TW
{
tw_coacd::Api GCoACDApi = {nullptr, nullptr, nullptr};

namespace
{
int32 FailUnavailable(tw_coacd::Result* OutResult)
{
	// The hull fields are cleared too, so a caller that reads the result after this failure finds
	// an empty list.
	if (OutResult)
	{
		OutResult->Hulls = nullptr;
		OutResult->HullCount = 0;
		static const char Text[] = "CoACD is not available in this session.";
		std::memset(OutResult->Message, 0, sizeof(OutResult->Message));
		// The copy is bounded by the smaller of the two sizes, and the last byte is then set to
		// zero so that even a shortened text is terminated.
		std::memcpy(OutResult->Message, Text,
					sizeof(Text) < sizeof(OutResult->Message) ? sizeof(Text) : sizeof(OutResult->Message));
		OutResult->Message[sizeof(OutResult->Message) - 1] = '\0';
	}
	return tw_coacd::DecomposeFailed;
}
} // namespace

bool LoadCoACDModule()
{
	// GetApi is a virtual function of the module object, so calling it needs the class declaration only, no link.
	IModuleInterface* Module = FModuleManager::Get().LoadModule(TEXT("TarnwickCoACD"));
	// The short-circuit keeps GetApi from being called on a null module.
	const bool bBound = Module && static_cast<FTarnwickCoACDModule*>(Module)->GetApi(&GCoACDApi);
	if (!bBound)
	{
		UE_LOG(LogTarnwick, Error, TEXT("Tarnwick could not start its CoACD backend."));
	}
	return bBound;
}

int32 CoACDDecompose(const tw_coacd::InputMesh* Mesh, const tw_coacd::Settings* Settings, const tw_coacd::Callbacks* Callbacks,
					 tw_coacd::Result* OutResult)
{
	return GCoACDApi.Decompose ? GCoACDApi.Decompose(Mesh, Settings, Callbacks, OutResult) : FailUnavailable(OutResult);
}

int32 CoACDDecomposeParallel(const tw_coacd::InputMesh* Mesh, const tw_coacd::Settings* Settings,
							 const tw_coacd::Callbacks* Callbacks, const tw_coacd::ParallelOptions* Parallel,
							 tw_coacd::Result* OutResult)
{
	return GCoACDApi.DecomposeParallel ? GCoACDApi.DecomposeParallel(Mesh, Settings, Callbacks, Parallel, OutResult)
									   : FailUnavailable(OutResult);
}

void CoACDFreeResult(tw_coacd::Result* InOutResult)
{
	if (GCoACDApi.FreeResult)
	{
		GCoACDApi.FreeResult(InOutResult);
	}
}
} // namespace TW
