// FbxIOSettings: the import and export options of a manager. The readers and the writer of this SDK have no options,
// so the object only names the settings root.
#pragma once

#include "fbxsdk/core/fbxmanager.h"
#include "fbxsdk/core/fbxobject.h"

#define IOSROOT "IOSRoot"

class FbxIOSettings : public FbxObject
{
public:
	static FbxIOSettings* Create(FbxManager* pManager, const char* pName);

	FbxIOSettings(FbxManager& pManager, const char* pName) : FbxObject(pManager, pName) {}
};
