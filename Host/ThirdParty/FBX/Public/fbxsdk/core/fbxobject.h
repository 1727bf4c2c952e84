// FbxObject: the base of everything a manager creates. Objects are owned by their manager: Destroy releases one,
// FbxManager::Destroy releases all that remain. Names are UTF-8.
#pragma once

#include <string>

class FbxManager;
class FbxScene;

class FbxObject
{
public:
	FbxObject(const FbxObject&) = delete;
	FbxObject& operator=(const FbxObject&) = delete;
	virtual ~FbxObject() = default;

	const char* GetName() const { return mName.c_str(); }
	void SetName(const char* pName) { mName = pName ? pName : ""; }
	FbxManager* GetFbxManager() const { return mManager; }
	// Releases the object through its manager; the pointer is dangling afterwards.
	void Destroy();

protected:
	FbxObject(FbxManager& pManager, const char* pName) : mManager(&pManager), mName(pName ? pName : "") {}

	// The manager of a container object (a manager's own objects, or a scene's); null for a null container.
	static FbxManager* ManagerOf(FbxObject* pContainer) { return pContainer ? pContainer->mManager : nullptr; }

private:
	FbxManager* mManager;
	std::string mName;
};
