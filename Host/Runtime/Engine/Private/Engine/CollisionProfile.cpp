/*
 * Looks up collision presets by name in a constant table. A caller gets the shared object from Get
 * and passes a name to GetProfileTemplate, which copies the matching row into the caller's
 * template. The lookup changes no state of its own.
 */
#include "Engine/CollisionProfile.h"

#include "UObject/UObjectGlobals.h"

namespace
{
// Names are kept as literals and become FNames only during a lookup.
struct FDefaultProfile
{
	const TCHAR* Name;
	ECollisionEnabled::Type CollisionEnabled;
	const TCHAR* ObjectType;
};

// The engine's default presets, in the order of its project settings.
const FDefaultProfile DefaultProfiles[] = {
	{TEXT("NoCollision"), ECollisionEnabled::NoCollision, TEXT("WorldStatic")},
	{TEXT("BlockAll"), ECollisionEnabled::QueryAndPhysics, TEXT("WorldStatic")},
	{TEXT("OverlapAll"), ECollisionEnabled::QueryOnly, TEXT("WorldStatic")},
	{TEXT("BlockAllDynamic"), ECollisionEnabled::QueryAndPhysics, TEXT("WorldDynamic")},
	{TEXT("OverlapAllDynamic"), ECollisionEnabled::QueryOnly, TEXT("WorldDynamic")},
	{TEXT("IgnoreOnlyPawn"), ECollisionEnabled::QueryOnly, TEXT("WorldDynamic")},
	{TEXT("OverlapOnlyPawn"), ECollisionEnabled::QueryOnly, TEXT("WorldDynamic")},
	{TEXT("Pawn"), ECollisionEnabled::QueryAndPhysics, TEXT("Pawn")},
	{TEXT("Spectator"), ECollisionEnabled::QueryOnly, TEXT("Pawn")},
	{TEXT("CharacterMesh"), ECollisionEnabled::QueryOnly, TEXT("Pawn")},
	{TEXT("PhysicsActor"), ECollisionEnabled::QueryAndPhysics, TEXT("PhysicsBody")},
	{TEXT("Destructible"), ECollisionEnabled::QueryAndPhysics, TEXT("Destructible")},
	{TEXT("InvisibleWall"), ECollisionEnabled::QueryAndPhysics, TEXT("WorldStatic")},
	{TEXT("InvisibleWallDynamic"), ECollisionEnabled::QueryAndPhysics, TEXT("WorldDynamic")},
	{TEXT("Trigger"), ECollisionEnabled::QueryOnly, TEXT("WorldDynamic")},
	{TEXT("Ragdoll"), ECollisionEnabled::QueryAndPhysics, TEXT("PhysicsBody")},
	{TEXT("Vehicle"), ECollisionEnabled::QueryAndPhysics, TEXT("Vehicle")},
	{TEXT("UI"), ECollisionEnabled::QueryOnly, TEXT("WorldDynamic")},
};
} // namespace

UCollisionProfile* UCollisionProfile::Get()
{
	// This is the class default object, so callers share one instance and must not delete it.
	return GetMutableDefault<UCollisionProfile>();
}

bool UCollisionProfile::GetProfileTemplate(FName ProfileName, FCollisionResponseTemplate& ProfileData) const
{
	// A linear scan that stops at the first match: "Spectator" gives QueryOnly with object type
	// Pawn, while "Pawn" gives QueryAndPhysics with the same type.
	for (const FDefaultProfile& Profile : DefaultProfiles)
		if (ProfileName == FName(Profile.Name))
		{
			ProfileData.Name = FName(Profile.Name);
			ProfileData.CollisionEnabled = Profile.CollisionEnabled;
			ProfileData.ObjectTypeName = FName(Profile.ObjectType);
			return true;
		}
	// ProfileData is untouched here, so callers must test the result before using it, as
	// SetCollisionProfileName does.
	return false;
}
