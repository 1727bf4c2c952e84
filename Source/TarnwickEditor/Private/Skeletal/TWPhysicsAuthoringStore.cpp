/*
 * Keeps the collision authoring data of an asset as JSON text in its package's metadata and works
 * on it through a transient object inside the asset. Loading parses the text into that object and
 * remembers the text, so later loads return the same object while the two still match. Storing
 * writes the object back and updates the remembered text. The stored hull check goes through the
 * same load, while element removal works from the links its caller passes in. Loading and storing
 * must run on the game thread.
 */
#include "CoreMinimal.h"

#include "CoreGlobals.h"
#include "Templates/Casts.h"
#include "UObject/UObjectGlobals.h"
#include "JsonObjectConverter.h"
#include "PhysicsEngine/AggregateGeom.h"
#include "ReferenceSkeleton.h"
#include "Skeletal/TWSkeletalCollisionService.h"
#include "UObject/MetaData.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

namespace
{
// False when an enumeration property anywhere in the value holds a number that names no enumerator.
bool HasValidEnums(const UStruct* Struct, const void* Container);

// Recurses through structs, arrays and maps down to the enumeration values; HasValidEnums calls
// back here for each property of a nested struct.
bool IsValidValue(const FProperty* Property, const void* Value)
{
	if (const FEnumProperty* E = CastField<FEnumProperty>(Property))
	{
		return E->GetEnum()->IsValidEnumValue(E->GetUnderlyingProperty()->GetSignedIntPropertyValue(Value));
	}
	if (const FByteProperty* B = CastField<FByteProperty>(Property))
	{
		// A byte property without an enumeration is a plain number, so every value passes.
		return !B->Enum || B->Enum->IsValidEnumValue(*static_cast<const uint8*>(Value));
	}
	if (const FStructProperty* S = CastField<FStructProperty>(Property))
	{
		return HasValidEnums(S->Struct, Value);
	}
	if (const FArrayProperty* A = CastField<FArrayProperty>(Property))
	{
		const int32 Num = A->ArrayOps.Num(Value);
		const uint8* Data = static_cast<const uint8*>(A->ArrayOps.GetData(const_cast<void*>(Value)));
		for (int32 Index = 0; Index < Num; ++Index)
		{
			if (!IsValidValue(A->Inner, Data + Index * A->Inner->GetElementSize()))
			{
				return false;
			}
		}
		return true;
	}
	if (const FMapProperty* M = CastField<FMapProperty>(Property))
	{
		bool bValid = true;
		// After the first bad entry the && skips the checks of the remaining ones.
		M->MapOps.ForEach(const_cast<void*>(Value), [&bValid, M](const void* Key, void* MapValue)
						  { bValid = bValid && IsValidValue(M->KeyProp, Key) && IsValidValue(M->ValueProp, MapValue); });
		return bValid;
	}
	return true;
}

bool HasValidEnums(const UStruct* Struct, const void* Container)
{
	for (TFieldIterator<FProperty> It(Struct); It; ++It)
	{
		// ArrayDim is above 1 for a fixed-size C array member, whose elements are each checked.
		for (int32 Index = 0; Index < It->ArrayDim; ++Index)
		{
			if (!IsValidValue(*It, It->ContainerPtrToValuePtr<void>(Container, Index)))
			{
				return false;
			}
		}
	}
	return true;
}

// Clears the object before a read, because the JSON reader leaves a property untouched when the
// text does not mention it and a value from an earlier read would survive.
void ResetAuthoring(UTWPhysicsAssetAuthoringData& Data)
{
	Data.SourceMesh.Reset();
	Data.BoneLinks.Empty();
	Data.SourceFingerprints.Empty();
	Data.Hulls.Empty();
	Data.SourceFingerprint = FTWMeshFingerprint();
	Data.bHasSourceFingerprint = false;
	Data.SchemaVersion = 3;
	Data.BakedLinks.Empty();
}

UMetaData* GetMetaDataOf(const UObject* Asset)
{
	UPackage* Package = Asset ? Asset->GetOutermost() : nullptr;
	return Package ? Package->GetMetaData() : nullptr;
}
} // namespace

UTWPhysicsAssetAuthoringData* FTWSkeletalCollisionService::LoadPhysicsAuthoring(UObject* Asset)
{
	check(IsInGameThread());
	const UMetaData* MetaData = GetMetaDataOf(Asset);
	const FString* Value = MetaData ? MetaData->FindValue(Asset, PhysicsAuthoringKey) : nullptr;
	if (!Value || Value->IsEmpty())
	{
		return nullptr;
	}
	UTWPhysicsAssetAuthoringData* Data = Cast<UTWPhysicsAssetAuthoringData>(
		StaticFindObjectFast(UTWPhysicsAssetAuthoringData::StaticClass(), Asset, PhysicsAuthoringObjectName, true));
	// The remembered text is compared without case, so a text that differs only in letter case is not read again.
	if (Data && Data->StoredJson.Equals(*Value, ESearchCase::IgnoreCase))
	{
		// Returned as it stands, including changes made to the object since the last read or
		// store.
		return Data;
	}
	if (!Data)
	{
		// Transient keeps the object out of the saved package, where the metadata text is the
		// lasting copy; transactional lets undo record it.
		Data = NewObject<UTWPhysicsAssetAuthoringData>(Asset, PhysicsAuthoringObjectName, RF_Transactional | RF_Transient);
	}
	ResetAuthoring(*Data);
	// The enumeration check needs the filled object, so it runs after parsing; one invalid value
	// rejects the whole text.
	const bool bRead = FJsonObjectConverter::JsonObjectStringToUStruct(*Value, Data->GetClass(), Data, 0, CPF_Transient) &&
					   HasValidEnums(Data->GetClass(), Data);
	if (bRead)
	{
		for (FTWHullDef& Hull : Data->Hulls)
		{
			TW::SortUniqueTriangleIds(Hull.Triangles);
		}
	}
	else
	{
		// Unreadable text: the object reads as a schema newer than any, which every caller refuses.
		ResetAuthoring(*Data);
		Data->SchemaVersion = TNumericLimits<int32>::Max();
	}
	// Remembered after a failed read too, so the same unreadable text is not parsed again on the
	// next load.
	Data->StoredJson = *Value;
	return Data;
}

void FTWSkeletalCollisionService::StorePhysicsAuthoring(UObject* Asset, UTWPhysicsAssetAuthoringData& Data)
{
	check(IsInGameThread());
	UMetaData* MetaData = GetMetaDataOf(Asset);
	// A null asset has no metadata to write to and stops here.
	check(MetaData);
	FString Json;
	FJsonObjectConverter::UStructToJsonObjectString(Data.GetClass(), &Data, Json, 0, CPF_Transient, 0, nullptr, false);
	MetaData->SetValue(Asset, PhysicsAuthoringKey, Json);
	// Without this the next load would see a mismatch and rebuild the object from the text.
	Data.StoredJson = Json;
}

bool FTWSkeletalCollisionService::HasStoredHull(UObject* Asset, const FReferenceSkeleton& Skeleton)
{
	const UTWPhysicsAssetAuthoringData* Data = LoadPhysicsAuthoring(Asset);
	if (!Data)
	{
		return false;
	}
	// False turns folding on: a hull on lowerarm_twist_01 below lowerarm is owned by lowerarm, so
	// the result is true.
	const TArray<int32> Owners = GetWeightOwners(Skeleton, false);
	for (const FTWHullDef& Hull : Data->Hulls)
	{
		if (Hull.BoneName.IsNone())
		{
			continue;
		}
		const int32 Bone = Skeleton.FindBoneIndex(Hull.BoneName);
		// A bone name the skeleton lacks gives an invalid index, and its hull is passed over.
		if (Owners.IsValidIndex(Bone) && Owners[Bone] != Bone)
		{
			return true;
		}
	}
	return false;
}

int32 FTWSkeletalCollisionService::RemoveGeneratedBoneElements(FKAggregateGeom& AggGeom, FName BoneName,
															   TArrayView<const FTWBoneElementLink> Links)
{
	// Bone, name and kind must all match, so a link to a box named A leaves a sphere named A
	// alone.
	const auto IsLinked = [BoneName, Links](FName ElementName, std::initializer_list<ETWHullType> Types)
	{
		for (const FTWBoneElementLink& Link : Links)
		{
			if (Link.BoneName == BoneName && Link.ElementName == ElementName)
			{
				for (const ETWHullType Type : Types)
				{
					if (Link.Type == Type)
					{
						return true;
					}
				}
			}
		}
		return false;
	};
	// Only linked elements go: tapered capsules and level sets are never produced from a hull, so no link names them
	// and they stay like every other hand-made element.
	const int32 Removed =
		AggGeom.BoxElems.RemoveAll([&](const FKBoxElem& E) { return IsLinked(E.GetName(), {ETWHullType::Box}); }) +
		AggGeom.SphereElems.RemoveAll([&](const FKSphereElem& E) { return IsLinked(E.GetName(), {ETWHullType::Sphere}); }) +
		AggGeom.SphylElems.RemoveAll([&](const FKSphylElem& E) { return IsLinked(E.GetName(), {ETWHullType::Capsule}); }) +
		AggGeom.ConvexElems.RemoveAll(
			[&](const FKConvexElem& E) {
				// Cylinders and decompositions are held as convex elements, so links of all three
				// kinds are looked up here.
				return IsLinked(E.GetName(), {ETWHullType::Convex, ETWHullType::Cylinder, ETWHullType::AutoDecompose});
			});
	return Removed;
}
