// Locks: FCriticalSection (recursive: the owning thread may lock it again) and FRWLock (many readers or one
// writer, not recursive).
#pragma once

#include "HAL/Platform.h"

#include <mutex>
#include <shared_mutex>

class FCriticalSection
{
public:
	FCriticalSection() = default;
	FCriticalSection(const FCriticalSection&) = delete;
	FCriticalSection& operator=(const FCriticalSection&) = delete;

	void Lock() { Mutex.lock(); }
	bool TryLock() { return Mutex.try_lock(); }
	void Unlock() { Mutex.unlock(); }

	// Spinning before sleeping is a Windows tuning knob; the host's mutex decides for itself, so the count is
	// accepted and has no effect.
	void SetSpinCount(uint32 /*SpinCount*/) {}

private:
	std::recursive_mutex Mutex;
};

class FRWLock
{
public:
	FRWLock() = default;
	explicit FRWLock(uint32 /*Level*/) {}
	FRWLock(const FRWLock&) = delete;
	FRWLock& operator=(const FRWLock&) = delete;

	void ReadLock() { Mutex.lock_shared(); }
	void ReadUnlock() { Mutex.unlock_shared(); }
	void WriteLock() { Mutex.lock(); }
	void WriteUnlock() { Mutex.unlock(); }
	bool TryReadLock() { return Mutex.try_lock_shared(); }
	bool TryWriteLock() { return Mutex.try_lock(); }

private:
	std::shared_mutex Mutex;
};
