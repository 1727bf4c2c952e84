// Callback recorder for solver entry-point tests: progress, messages and a cancel switch.
#pragma once

#include "TarnwickCoACDApi.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace TWTest
{
struct FProgressStep
{
	double Fraction;
	std::string Stage;
};

// Make hands out this object's address as the user pointer, so the recorder must outlive every use
// of the callbacks and stay in place.
class FCallbackRecorder
{
public:
	std::vector<FProgressStep> Progress;
	std::vector<std::string> Messages;
	// ShouldCancel answers nonzero from this call on (1-based); 0 never cancels.
	int32 CancelAtCall = 0;
	// Atomic so that ShouldCancel can be called from several threads at once. The two vectors
	// above have no lock, so progress and messages must not arrive concurrently.
	std::atomic<int32> CancelCalls{0};
	// Optional hook, run after the step is stored, so it can already see that step.
	std::function<void()> OnProgress;

	tw_coacd::Callbacks Make()
	{
		return {this, &FCallbackRecorder::ShouldCancel, &FCallbackRecorder::OnProgressCallback, &FCallbackRecorder::OnMessage};
	}

private:
	static int32 ShouldCancel(void* User)
	{
		FCallbackRecorder& Self = *static_cast<FCallbackRecorder*>(User);
		// Counting before comparing makes the first call number 1, so CancelAtCall = 1 cancels
		// immediately.
		const int32 Call = ++Self.CancelCalls;
		return Self.CancelAtCall > 0 && Call >= Self.CancelAtCall ? 1 : 0;
	}
	static void OnProgressCallback(void* User, double Fraction, const char* Stage)
	{
		FCallbackRecorder& Self = *static_cast<FCallbackRecorder*>(User);
		Self.Progress.push_back({Fraction, Stage});
		if (Self.OnProgress)
		{
			Self.OnProgress();
		}
	}
	static void OnMessage(void* User, const char* Text) { static_cast<FCallbackRecorder*>(User)->Messages.push_back(Text); }
};
} // namespace TWTest
