/*
 * Saves property sets under an identifier and restores them into other sets of the same class, to
 * show what the cache keeps and for how long. Every save and restore passes a null tool, so only
 * the identifier tells the caches apart.
 */
#include "ToolPropertySetTestTypes.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

TEST(UInteractiveToolPropertySet, RestoresSavedSettingsExceptTransientToolProperties)
{
	UTestBrushProperties* First = NewObject<UTestBrushProperties>(GetTransientPackage());
	First->Radius = 25.0;
	First->Layers = {TEXT("Paint")};
	First->bAvailable = true;
	First->SaveProperties(nullptr, TEXT("Saved"));

	UTestBrushProperties* Next = NewObject<UTestBrushProperties>(GetTransientPackage());
	Next->RestoreProperties(nullptr, TEXT("Saved"));
	EXPECT_EQ(Next->Radius, 25.0);
	EXPECT_EQ(Next->Layers, TArray<FName>({TEXT("Paint")}));
	// The saved set had this flag on, so finding it off shows that restoring left it out.
	EXPECT_FALSE(Next->bAvailable);

	// The cache is a copy: later edits of the saved set do not reach it.
	First->Radius = 3.0;
	UTestBrushProperties* Third = NewObject<UTestBrushProperties>(GetTransientPackage());
	Third->RestoreProperties(nullptr, TEXT("Saved"));
	EXPECT_EQ(Third->Radius, 25.0);
}

TEST(UInteractiveToolPropertySet, RestoreWithoutSavedSettingsKeepsTheSet)
{
	UTestBrushProperties* Set = NewObject<UTestBrushProperties>(GetTransientPackage());
	Set->Radius = 7.0;
	// No test may save under this name, since saved settings outlast the set they came from. The
	// value 7 must stay and not fall back to the default.
	Set->RestoreProperties(nullptr, TEXT("NeverSaved"));
	EXPECT_EQ(Set->Radius, 7.0);

	// Identifiers keep separate caches.
	Set->SaveProperties(nullptr, TEXT("A"));
	UTestBrushProperties* Other = NewObject<UTestBrushProperties>(GetTransientPackage());
	Other->Radius = 2.0;
	Other->RestoreProperties(nullptr, TEXT("B"));
	EXPECT_EQ(Other->Radius, 2.0);
	Other->RestoreProperties(nullptr, TEXT("A"));
	EXPECT_EQ(Other->Radius, 7.0);
}

TEST(UInteractiveToolPropertySet, CachedSettingsSurviveGarbageCollection)
{
	UTestBrushProperties* Set = NewObject<UTestBrushProperties>(GetTransientPackage());
	Set->Radius = 12.5;
	Set->SaveProperties(nullptr, TEXT("GC"));
	// RF_NoFlags keeps no object for its flags alone. Set is referenced by nothing but a local
	// pointer and must not be used after this.
	CollectGarbage(RF_NoFlags);
	UTestBrushProperties* Next = NewObject<UTestBrushProperties>(GetTransientPackage());
	Next->RestoreProperties(nullptr, TEXT("GC"));
	EXPECT_EQ(Next->Radius, 12.5);
}
