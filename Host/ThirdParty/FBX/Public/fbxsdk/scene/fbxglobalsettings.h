// FbxGlobalSettings: a scene's unit and axis system. New scenes are in centimetres, Y up, parity odd, right-handed.
#pragma once

#include "fbxsdk/scene/fbxaxissystem.h"
#include "fbxsdk/scene/fbxsystemunit.h"

class FbxGlobalSettings
{
public:
	void SetSystemUnit(const FbxSystemUnit& pOther) { mSystemUnit = pOther; }
	FbxSystemUnit GetSystemUnit() const { return mSystemUnit; }
	void SetAxisSystem(const FbxAxisSystem& pAxisSystem) { mAxisSystem = pAxisSystem; }
	FbxAxisSystem GetAxisSystem() const { return mAxisSystem; }

private:
	FbxSystemUnit mSystemUnit = FbxSystemUnit::cm;
	FbxAxisSystem mAxisSystem;
};
