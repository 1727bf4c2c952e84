// FbxManager: creates and owns every SDK object of one session. Destroy releases the manager with all its objects.
#pragma once

#include <memory>
#include <utility>
#include <vector>

class FbxIOSettings;
class FbxObject;

class FbxManager
{
public:
	// Null only when the manager cannot be allocated.
	static FbxManager* Create();
	// Releases every object created through the manager, then the manager.
	void Destroy();

	void SetIOSettings(FbxIOSettings* pIOSettings) { mIOSettings = pIOSettings; }
	FbxIOSettings* GetIOSettings() const { return mIOSettings; }

	// Used by the objects' Create functions: constructs an object owned by this manager.
	template <typename T, typename... ArgsT> T* CreateOwned(ArgsT&&... pArgs)
	{
		T* Object = new T(*this, std::forward<ArgsT>(pArgs)...);
		mObjects.emplace_back(Object);
		return Object;
	}
	// Releases one owned object; nothing for an object of another manager.
	void DestroyOwned(FbxObject* pObject);

	FbxManager(const FbxManager&) = delete;
	FbxManager& operator=(const FbxManager&) = delete;

private:
	FbxManager() = default;
	~FbxManager();

	std::vector<std::unique_ptr<FbxObject>> mObjects;
	FbxIOSettings* mIOSettings = nullptr;
};
