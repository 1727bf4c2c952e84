// FbxExporter: writes a scene as a binary FBX 7.4 file, through a temporary file that replaces the target only once
// it is complete. Every failure leaves a text in GetStatus().
#pragma once

#include "fbxsdk/core/base/fbxstatus.h"
#include "fbxsdk/core/fbxmanager.h"
#include "fbxsdk/core/fbxobject.h"

#include <string>

class FbxIOSettings;
class FbxScene;

class FbxExporter : public FbxObject
{
public:
	static FbxExporter* Create(FbxManager* pManager, const char* pName);

	FbxExporter(FbxManager& pManager, const char* pName) : FbxObject(pManager, pName) {}

	// pFileName (UTF-8) must not be empty; pFileFormat -1 (the writer chooses binary FBX 7.4) is the only format. The
	// IO settings may be null.
	bool Initialize(const char* pFileName, int pFileFormat = -1, FbxIOSettings* pIOSettings = nullptr);
	// Writes pScene to the initialised path. Only blocking writes are supported.
	bool Export(FbxScene* pScene, bool pNonBlocking = false);

	FbxStatus& GetStatus() { return mStatus; }

private:
	FbxStatus mStatus;
	std::string mFileName;
};
