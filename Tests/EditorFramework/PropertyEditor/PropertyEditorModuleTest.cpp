/*
 * Loads the property editor module by name and takes its two registries, one for property types
 * and one for classes, through a full cycle: register a factory delegate under a name, notify
 * listeners, look the factory up, unregister it and unload the module. The two customization
 * classes do nothing; they give the factories something to create.
 */
#include "IDetailCustomization.h"
#include "IPropertyTypeCustomization.h"
#include "Modules/ModuleManager.h"
#include "PropertyEditorModule.h"

#include <gtest/gtest.h>

namespace
{
class FTestDetails : public IDetailCustomization
{
public:
	virtual void CustomizeDetails(IDetailLayoutBuilder&) override {}
};

class FTestStructCustomization : public IPropertyTypeCustomization
{
public:
	virtual void CustomizeHeader(TSharedRef<IPropertyHandle>, FDetailWidgetRow&, IPropertyTypeCustomizationUtils&) override {}
	virtual void CustomizeChildren(TSharedRef<IPropertyHandle>, IDetailChildrenBuilder&,
								   IPropertyTypeCustomizationUtils&) override
	{
	}
};
} // namespace

TEST(FPropertyEditorModule, LoadsByNameAndKeepsTheCustomizationRegistries)
{
	FPropertyEditorModule& Module = FModuleManager::LoadModuleChecked<FPropertyEditorModule>(TEXT("PropertyEditor"));
	EXPECT_TRUE(FModuleManager::Get().IsModuleLoaded(TEXT("PropertyEditor")));
	int32 Notifications = 0;
	// The lambda counts in a local variable by reference, so the module must not broadcast once
	// this test has returned.
	Module.OnCustomizationModuleChanged().AddLambda([&] { ++Notifications; });

	Module.RegisterCustomPropertyTypeLayout(
		TEXT("TWDecompositionSettings"),
		FOnGetPropertyTypeCustomizationInstance::CreateLambda(
			[] { return TSharedRef<IPropertyTypeCustomization>(MakeShared<FTestStructCustomization>()); }));
	Module.RegisterCustomClassLayout(TEXT("TWSettings"),
									 FOnGetDetailCustomizationInstance::CreateLambda(
										 [] { return TSharedRef<IDetailCustomization>(MakeShared<FTestDetails>()); }));
	Module.NotifyCustomizationModuleChanged();
	EXPECT_EQ(Notifications, 1);

	FOnGetDetailCustomizationInstance ClassLayout = Module.FindCustomClassLayout(TEXT("TWSettings"));
	// Both instances are alive during the comparison below, so their addresses cannot match
	// through reuse of memory.
	ASSERT_TRUE(ClassLayout.IsBound());
	// Each call makes a fresh instance for one panel.
	EXPECT_NE(&ClassLayout.Execute().Get(), &ClassLayout.Execute().Get());
	EXPECT_TRUE(Module.FindCustomPropertyTypeLayout(TEXT("TWDecompositionSettings")).IsBound());
	// This name was registered as a property type, so finding it here would mean that the
	// registries are mixed.
	EXPECT_FALSE(Module.FindCustomClassLayout(TEXT("TWDecompositionSettings")).IsBound());

	Module.UnregisterCustomPropertyTypeLayout(TEXT("TWDecompositionSettings"));
	Module.UnregisterCustomClassLayout(TEXT("TWSettings"));
	Module.NotifyCustomizationModuleChanged();
	EXPECT_EQ(Notifications, 2);
	EXPECT_FALSE(Module.FindCustomClassLayout(TEXT("TWSettings")).IsBound());
	EXPECT_FALSE(Module.FindCustomPropertyTypeLayout(TEXT("TWDecompositionSettings")).IsBound());

	// From here on the Module reference must not be used, as its module has been unloaded.
	EXPECT_TRUE(FModuleManager::Get().UnloadModule(TEXT("PropertyEditor")));
	EXPECT_EQ(FModuleManager::GetModulePtr<FPropertyEditorModule>(TEXT("PropertyEditor")), nullptr);
}
