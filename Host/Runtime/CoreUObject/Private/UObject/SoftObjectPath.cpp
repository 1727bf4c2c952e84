/*
 * Refers to objects by path text, which stays usable when the object is not in memory. The soft
 * pointer pairs that path with a weak pointer used as a cache: Get tries the cache and then a
 * search by path, and LoadSynchronous adds a load as the last resort. Assignment changes both
 * halves together.
 */
#include "UObject/SoftObjectPtr.h"

#include "Misc/PackageName.h"
#include "UObject/UObjectGlobals.h"

FSoftObjectPath::FSoftObjectPath(const UObject* Object)
{
	if (Object)
		AssetPath = Object->GetPathName();
}

// "/Game/Meshes/Rock" is stored as "/Game/Meshes/Rock.Rock"; text that has a dot or lacks the
// leading slash is only trimmed.
void FSoftObjectPath::SetPath(const FString& Path)
{
	FString Clean = Path.TrimStartAndEnd();
	// A bare package name names its asset of the same name.
	if (!Clean.IsEmpty() && !Clean.Contains(TEXT(".")) && Clean.StartsWith(TEXT("/")))
		Clean = Clean + TEXT(".") + FPackageName::GetLongPackageAssetName(Clean);
	AssetPath = Clean;
}

FString FSoftObjectPath::GetAssetPathString() const
{
	const int32 Colon = AssetPath.Find(TEXT(":"));
	return Colon == INDEX_NONE ? AssetPath : AssetPath.Left(Colon);
}
FString FSoftObjectPath::GetLongPackageName() const
{
	return FPackageName::ObjectPathToPackageName(AssetPath);
}
FString FSoftObjectPath::GetAssetName() const
{
	// The part after the colon is cut first, so a path to a subobject still yields the name of its
	// asset.
	return FPackageName::ObjectPathToObjectName(GetAssetPathString());
}
FString FSoftObjectPath::GetSubPathString() const
{
	const int32 Colon = AssetPath.Find(TEXT(":"));
	return Colon == INDEX_NONE ? FString() : AssetPath.Mid(Colon + 1);
}
UObject* FSoftObjectPath::ResolveObject() const
{
	return IsNull() ? nullptr : StaticFindObject(nullptr, nullptr, *AssetPath);
}
UObject* FSoftObjectPath::TryLoad() const
{
	return IsNull() ? nullptr : StaticLoadObject(UObject::StaticClass(), nullptr, *AssetPath, nullptr, LOAD_NoWarn);
}

FSoftObjectPtr::FSoftObjectPtr(const UObject* Object) : Path(Object), Weak(Object) {}
FSoftObjectPtr& FSoftObjectPtr::operator=(const UObject* Object)
{
	Path = FSoftObjectPath(Object);
	Weak = Object;
	return *this;
}
FSoftObjectPtr& FSoftObjectPtr::operator=(const FSoftObjectPath& InPath)
{
	Path = InPath;
	// Without this, Get would keep returning the object cached for the previous path.
	Weak.Reset();
	return *this;
}
UObject* FSoftObjectPtr::Get() const
{
	if (UObject* Object = Weak.Get())
		return Object;
	UObject* Object = Path.ResolveObject();
	// A failed search stores null, so the next call searches again.
	Weak = Object;
	return Object;
}
UObject* FSoftObjectPtr::LoadSynchronous() const
{
	if (UObject* Object = Get())
		return Object;
	UObject* Object = Path.TryLoad();
	Weak = Object;
	return Object;
}
