/*
 * Creates the built-in engine materials, keeps parameter overrides on material instances and works
 * out the colour and render state that a material resolves to. An override is looked up on the
 * instance first and then along its Parent chain. FMaterialRenderProxy asks its Owner afresh on
 * each call: the base material says which parameter names matter, and the Owner supplies their
 * values, so a changed parameter shows at the next query.
 */
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

// The proxy receives this while the object is still under construction, so its constructor must
// not make virtual calls on it that expect the derived class.
UMaterialInterface::UMaterialInterface() : RenderProxy(MakeUnique<FMaterialRenderProxy>(this)) {}

UMaterialInterface::~UMaterialInterface() = default;

namespace
{
struct FBuiltInMaterial
{
	const TCHAR* PackageName;
	const TCHAR* ObjectName;
	EBlendMode BlendMode;
	EMaterialShadingModel ShadingModel;
	FLinearColor BaseColor;
	// Vector parameter that replaces BaseColor, or null when the colour is fixed.
	const TCHAR* ColorParameter;
	// Scalar parameter that multiplies the colour's alpha, or null for none.
	const TCHAR* OpacityParameter;
};

// The engine materials the editor and its previews load by path.
const FBuiltInMaterial BuiltInMaterials[] = {
	{TEXT("/Engine/EngineMaterials/DefaultMaterial"), TEXT("DefaultMaterial"), BLEND_Opaque, MSM_DefaultLit,
	 FLinearColor(0.5f, 0.5f, 0.5f, 1.0f), nullptr, nullptr},
	{TEXT("/Engine/EngineMaterials/WorldGridMaterial"), TEXT("WorldGridMaterial"), BLEND_Opaque, MSM_DefaultLit,
	 FLinearColor(0.5f, 0.5f, 0.5f, 1.0f), nullptr, nullptr},
	{TEXT("/Engine/EngineDebugMaterials/WireframeMaterial"), TEXT("WireframeMaterial"), BLEND_Opaque, MSM_Unlit,
	 FLinearColor(0.0f, 0.0f, 0.0f, 1.0f), TEXT("Color"), nullptr},
	{TEXT("/Engine/EngineDebugMaterials/VertexColorMaterial"), TEXT("VertexColorMaterial"), BLEND_Opaque, MSM_Unlit,
	 FLinearColor(1.0f, 1.0f, 1.0f, 1.0f), nullptr, nullptr},
	{TEXT("/Engine/EngineDebugMaterials/M_SimpleUnlitTranslucent"), TEXT("M_SimpleUnlitTranslucent"), BLEND_Translucent,
	 MSM_Unlit, FLinearColor(1.0f, 1.0f, 1.0f, 0.5f), TEXT("Color"), nullptr},
	{TEXT("/Engine/EditorMaterials/PhAT_ElemSelectedMaterial"), TEXT("PhAT_ElemSelectedMaterial"), BLEND_Translucent, MSM_Unlit,
	 FLinearColor(1.0f, 0.5f, 0.0f, 1.0f), TEXT("SelectionColor"), TEXT("Opacity")},
	{TEXT("/Engine/EditorMaterials/FloorMaterial"), TEXT("FloorMaterial"), BLEND_Opaque, MSM_DefaultLit,
	 FLinearColor(0.3f, 0.3f, 0.3f, 1.0f), nullptr, nullptr},
};
} // namespace

// Can be called repeatedly: an entry whose object already exists is skipped, so changes made to
// that material since are kept.
void UMaterialInterface::InitDefaultMaterials()
{
	for (const FBuiltInMaterial& Entry : BuiltInMaterials)
	{
		UPackage* Package = CreatePackage(Entry.PackageName);
		if (FindObject<UMaterial>(Package, Entry.ObjectName))
			continue;
		UMaterial* Material = NewObject<UMaterial>(Package, FName(Entry.ObjectName), RF_Public | RF_Standalone);
		Material->BlendMode = Entry.BlendMode;
		Material->ShadingModel = Entry.ShadingModel;
		Material->BaseColor = Entry.BaseColor;
		// The table has no column for this; translucent entries show both faces and the opaque
		// ones do not.
		Material->TwoSided = Entry.BlendMode == BLEND_Translucent;
		Material->ColorParameterName = Entry.ColorParameter ? FName(Entry.ColorParameter) : NAME_None;
		Material->OpacityParameterName = Entry.OpacityParameter ? FName(Entry.OpacityParameter) : NAME_None;
		// Nothing here keeps a pointer to either object, so both are rooted to survive garbage
		// collection.
		Package->AddToRoot();
		Material->AddToRoot();
	}
}

// The domain is ignored, so every domain gets the same material. The table is run first, which
// lets this work before any explicit initialisation.
UMaterial* UMaterial::GetDefaultMaterial(EMaterialDomain)
{
	InitDefaultMaterials();
	return FindObject<UMaterial>(nullptr, TEXT("/Engine/EngineMaterials/DefaultMaterial.DefaultMaterial"));
}

// The nearest override wins: a value set here hides the same name on Parent. A miss at this level
// leaves OutValue alone, so callers can preload it with a default.
bool UMaterialInstance::GetVectorParameterOverride(FName ParameterName, FLinearColor& OutValue) const
{
	if (const FLinearColor* Found = VectorParameterValues.Find(ParameterName))
	{
		OutValue = *Found;
		return true;
	}
	return Parent && Parent->GetVectorParameterOverride(ParameterName, OutValue);
}

bool UMaterialInstance::GetScalarParameterOverride(FName ParameterName, float& OutValue) const
{
	if (const float* Found = ScalarParameterValues.Find(ParameterName))
	{
		OutValue = *Found;
		return true;
	}
	return Parent && Parent->GetScalarParameterOverride(ParameterName, OutValue);
}

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* ParentMaterial, UObject* InOuter, FName Name)
{
	if (!ParentMaterial)
		return nullptr;
	// Without an outer the instance lives in the transient package, which is not saved.
	UObject* Outer = InOuter ? InOuter : GetTransientPackage();
	UMaterialInstanceDynamic* Instance = NewObject<UMaterialInstanceDynamic>(Outer, Name);
	Instance->Parent = ParentMaterial;
	return Instance;
}

// Replaces an earlier value of the same name. The name is not checked against the material, and
// Parent is not changed.
void UMaterialInstanceDynamic::SetVectorParameterValue(FName ParameterName, const FLinearColor& Value)
{
	VectorParameterValues.Add(ParameterName, Value);
}

void UMaterialInstanceDynamic::SetScalarParameterValue(FName ParameterName, float Value)
{
	ScalarParameterValues.Add(ParameterName, Value);
}

// When no override is found the result is all zeros, not the material's BaseColor.
FLinearColor UMaterialInstanceDynamic::K2_GetVectorParameterValue(FName ParameterName) const
{
	FLinearColor Value(0.0f, 0.0f, 0.0f, 0.0f);
	GetVectorParameterOverride(ParameterName, Value);
	return Value;
}

float UMaterialInstanceDynamic::K2_GetScalarParameterValue(FName ParameterName) const
{
	float Value = 0.0f;
	GetScalarParameterOverride(ParameterName, Value);
	return Value;
}

// Lookups fall through to Parent again afterwards; Parent itself is kept.
void UMaterialInstanceDynamic::ClearParameterValues()
{
	VectorParameterValues.Reset();
	ScalarParameterValues.Reset();
}

const UMaterial* FMaterialRenderProxy::GetMaterialNoFallback() const
{
	return Owner ? Owner->GetMaterial() : nullptr;
}

// Starts from BaseColor, lets the colour parameter replace it whole, alpha included, then scales
// alpha by the opacity parameter. With alpha 0.5 and an opacity of 0.5, a translucent material
// resolves to alpha 0.25.
FLinearColor FMaterialRenderProxy::GetResolvedColor() const
{
	const UMaterial* Material = GetMaterialNoFallback();
	// Opaque magenta makes a missing material easy to spot.
	if (!Material)
		return FLinearColor(1.0f, 0.0f, 1.0f, 1.0f);
	FLinearColor Color = Material->BaseColor;
	// Owner cannot be null here, as Material came from it. The search starts at Owner rather than
	// Material so that instance overrides count.
	if (!Material->ColorParameterName.IsNone())
		Owner->GetVectorParameterOverride(Material->ColorParameterName, Color);
	float Opacity = 1.0f;
	if (!Material->OpacityParameterName.IsNone())
		Owner->GetScalarParameterOverride(Material->OpacityParameterName, Opacity);
	// Only alpha is clamped; red, green and blue may exceed 1. A material that is not translucent
	// gets alpha 1 whatever its parameters say.
	Color.A = IsTranslucent() ? FMath::Clamp(Color.A * Opacity, 0.0f, 1.0f) : 1.0f;
	return Color;
}

EBlendMode FMaterialRenderProxy::GetBlendMode() const
{
	const UMaterial* Material = GetMaterialNoFallback();
	return Material ? Material->GetBlendMode() : BLEND_Opaque;
}

bool FMaterialRenderProxy::IsTranslucent() const
{
	const EBlendMode Mode = GetBlendMode();
	return Mode == BLEND_Translucent || Mode == BLEND_Additive || Mode == BLEND_AlphaComposite || Mode == BLEND_Modulate;
}

bool FMaterialRenderProxy::IsUnlit() const
{
	const UMaterial* Material = GetMaterialNoFallback();
	return Material && Material->ShadingModel == MSM_Unlit;
}

// The disable flag counts only on a translucent material; an opaque one, or none at all, is still
// depth tested.
bool FMaterialRenderProxy::IsDepthTested() const
{
	const UMaterial* Material = GetMaterialNoFallback();
	return !(Material && IsTranslucent() && Material->bDisableDepthTest);
}

bool FMaterialRenderProxy::IsTwoSided() const
{
	const UMaterial* Material = GetMaterialNoFallback();
	return Material && Material->TwoSided;
}
