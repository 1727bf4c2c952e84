// FbxTime: a point in time in the SDK's ticks. FBXSDK_TIME_INFINITE, the largest signed 64-bit value, evaluates a
// scene's static pose.
#pragma once

#include <cstdint>

typedef int64_t FbxLongLong;

#define FBXSDK_TC_INFINITY FbxLongLong(0x7fffffffffffffffLL)

class FbxTime
{
public:
	FbxTime(FbxLongLong pTime = 0) : mTime(pTime) {}
	FbxLongLong Get() const { return mTime; }

private:
	FbxLongLong mTime;
};

#define FBXSDK_TIME_INFINITE FbxTime(FBXSDK_TC_INFINITY)
