// FbxImporter: reads a file into a scene. Formats: binary and ASCII FBX 7.1 and later, and Wavefront OBJ (whose
// objects and groups become nodes). A file without unit or axis metadata (OBJ) is taken as centimetres, Z up, parity
// odd, left-handed. Every failure leaves a text in GetStatus().
#pragma once

#include "fbxsdk/core/base/fbxstatus.h"
#include "fbxsdk/core/fbxmanager.h"
#include "fbxsdk/core/fbxobject.h"

#include <string>

class FbxIOSettings;
class FbxScene;

class FbxImporter : public FbxObject
{
public:
	static FbxImporter* Create(FbxManager* pManager, const char* pName);

	FbxImporter(FbxManager& pManager, const char* pName) : FbxObject(pManager, pName) {}

	// Opens pFileName (UTF-8) and picks its reader from its content and extension. pFileFormat -1 lets the importer
	// choose; no other value is accepted. The IO settings may be null.
	bool Initialize(const char* pFileName, int pFileFormat = -1, FbxIOSettings* pIOSettings = nullptr);
	// Reads the initialised file into pScene, replacing nothing the scene holds: the file's nodes become new children
	// of the root node, and the scene takes the file's unit and axis system. Only blocking reads are supported. On
	// failure the scene keeps what it held before.
	bool Import(FbxScene* pScene, bool pNonBlocking = false);

	FbxStatus& GetStatus() { return mStatus; }

private:
	FbxStatus mStatus;
	std::string mFileName;
	int mFileKind = -1;
};
