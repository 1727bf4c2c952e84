// One load of packages from their files: the requested package and every package its objects refer to.
#pragma once

#include "Containers/UnrealString.h"
#include "Templates/UniquePtr.h"

#include <string>
#include <vector>

class UPackage;

class FPackageLoader
{
public:
	// Becomes the load of this thread until it is destroyed or its objects start PostLoad.
	FPackageLoader();
	~FPackageLoader();
	FPackageLoader(const FPackageLoader&) = delete;
	FPackageLoader& operator=(const FPackageLoader&) = delete;

	// Loads LongName from Filename and the packages it refers to. Null, with the file and the problem in the log,
	// when the package's file is damaged; a damaged package it refers to only leaves those references null.
	UPackage* Load(const FString& LongName, const FString& Filename);

	// The package LongName when the load running on this thread holds it, else null.
	static UPackage* FindInActiveLoad(const FString& LongName);

private:
	struct FObjectEntry;
	struct FPackageState;

	void Enqueue(const FString& LongName, const FString& Filename);
	void EnqueueReferencedPackages(const std::vector<std::string>& Paths);
	bool CreateObjects(FPackageState& State);
	bool SerializeObjects(FPackageState& State);
	void FinishPackage(FPackageState& State);
	void Discard(FPackageState& State);
	static bool Fail(FPackageState& State, const FString& Problem);

	FPackageLoader* Previous;
	std::vector<TUniquePtr<FPackageState>> Packages;
};
