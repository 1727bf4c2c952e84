// A binding is never undone: only the bound case binds, and the unbound case can only be shown before it (as under
// ctest, where each test has its own process).
#include "Core/Decomposition/TWCoACDBinding.h"

#include "CoreGlobals.h"
#include "Misc/OutputDeviceCapture.h"
#include "Misc/OutputDeviceRedirector.h"
#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// A closed unit cube.
const double CubeVertices[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
const int32 CubeIndices[] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
							 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
// The counts are vertices and triangles, not array lengths: 24 / 3 = 8 and 36 / 3 = 12.
const tw_coacd::InputMesh BindingCube = {CubeVertices, 8, CubeIndices, 12};
const tw_coacd::Settings CubeSettings = {0.05, 8, 500, 20, 20, 2, 1234};

// Gives every field a known value first, so the checks after a failed call do not read leftover
// memory.
tw_coacd::Result ZeroResult()
{
	tw_coacd::Result Result;
	std::memset(&Result, 0, sizeof(Result));
	return Result;
}

struct FScopedCapture
{
	// The log keeps the address of this member. The destructor body takes it off the list before
	// the member is destroyed, and a copied object would not be registered.
	FOutputDeviceCapture Capture;
	FScopedCapture() { GLog->AddOutputDevice(&Capture); }
	~FScopedCapture() { GLog->RemoveOutputDevice(&Capture); }
};
} // namespace

TEST(TWCoACDBinding, WithoutTheSolverEverySolveFailsWithTheUnavailableMessage)
{
	if (TW::GCoACDApi.Decompose != nullptr)
	{
		GTEST_SKIP() << "the solver was bound earlier in this process";
	}
	FScopedCapture Log;
	FModuleManager::Get().SetModuleLoadFailureForTesting(TEXT("TarnwickCoACD"), true);
	EXPECT_FALSE(TW::LoadCoACDModule());
	// Switched off at once, as the forced failure would otherwise stay on for later loads in this
	// process.
	FModuleManager::Get().SetModuleLoadFailureForTesting(TEXT("TarnwickCoACD"), false);
	EXPECT_TRUE(Log.Capture.Contains(TEXT("LogTarnwick: Error: Tarnwick could not start its CoACD backend.")));

	tw_coacd::Result Result = ZeroResult();
	std::memset(Result.Message, 'x', sizeof(Result.Message)); // the whole buffer is rewritten, terminated at 511
	EXPECT_EQ(TW::CoACDDecompose(&BindingCube, &CubeSettings, nullptr, &Result), tw_coacd::DecomposeFailed);
	EXPECT_STREQ(Result.Message, "CoACD is not available in this session.");
	EXPECT_EQ(Result.Message[511], '\0');
	// The message has 39 characters, so position 100 lies past its end; a zero there shows that
	// the old 'x' bytes were cleared too.
	EXPECT_EQ(Result.Message[100], '\0');
	EXPECT_EQ(Result.Hulls, nullptr);
	EXPECT_EQ(Result.HullCount, 0u);
	// Null is passed for the last three arguments, and the call must still return its status.
	EXPECT_EQ(TW::CoACDDecomposeParallel(&BindingCube, &CubeSettings, nullptr, nullptr, nullptr), tw_coacd::DecomposeFailed);
	TW::CoACDFreeResult(&Result); // harmless while unbound
}

TEST(TWCoACDBinding, BoundSolvesForwardAndASecondBindingIsRefused)
{
	if (TW::GCoACDApi.Decompose == nullptr) // not bound by another test earlier in this process
	{
		ASSERT_TRUE(TW::LoadCoACDModule());
	}
	tw_coacd::Result Result = ZeroResult();
	ASSERT_EQ(TW::CoACDDecompose(&BindingCube, &CubeSettings, nullptr, &Result), tw_coacd::DecomposeSucceeded) << Result.Message;
	EXPECT_GE(Result.HullCount, 1u);
	TW::CoACDFreeResult(&Result);
	// Freeing also clears the pointer, so the result keeps no address of released hulls.
	EXPECT_EQ(Result.Hulls, nullptr);

	FScopedCapture Log;
	// The second load reports failure and logs it, yet it leaves the functions bound by the first
	// in place, as the next solve shows.
	EXPECT_FALSE(TW::LoadCoACDModule());
	EXPECT_TRUE(Log.Capture.Contains(TEXT("Tarnwick could not start its CoACD backend.")));
	tw_coacd::Result Again = ZeroResult();
	EXPECT_EQ(TW::CoACDDecompose(&BindingCube, &CubeSettings, nullptr, &Again), tw_coacd::DecomposeSucceeded)
		<< "the table keeps working";
	TW::CoACDFreeResult(&Again);
}
