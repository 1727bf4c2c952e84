// UTWSettings: the per-user defaults of collision authoring and generation, on the editor's settings page under
// Plugins > Tarnwick and stored in the per-user, per-project editor settings file.
//
// Code reads the class default object (GetDefault<UTWSettings>()); every member is read and written on the game thread.
// Changes take effect for the next operation that reads them (new hulls, the next remap, extraction or generation, the
// next drawn frame). HullCountWarningThreshold is also pushed into the generation pipeline's process-wide threshold
// (TW::SetHullCountWarningThreshold), which workers read.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWWalkableSlope.h"
#include "Engine/DeveloperSettings.h"
#include "Math/Color.h"
#include "Core/Mesh/TWAuthoringMeshSource.h"
#include "UObject/SoftObjectPtr.h"
#include "TWSettings.generated.h"

class UStaticMesh;
class UTWSkeletonProfile;
struct FTWMesh;

/** Per-user collision authoring defaults. Settings do not enable unimplemented backends. */
UCLASS(config = EditorPerProjectUserSettings)
class TARNWICKEDITOR_API UTWSettings : public UDeveloperSettings
{
	GENERATED_BODY()

public:
	UTWSettings();

	/** Preferred CPU backend. CoACD remains the default as other backends are added. */
	UPROPERTY(EditAnywhere, Config, Category = "Decomposition", meta = (GetOptions = "GetBackendOptions"))
	FName DefaultBackend = TEXT("CoACD");

	/** Authoring budget, not a Chaos hard limit. */
	UPROPERTY(EditAnywhere, Config, Category = "Collision", meta = (ClampMin = "4", ClampMax = "255", UIMin = "4", UIMax = "64"))
	int32 MaxHullVertices = 64;

	/** Warn above this many convex elements per body. This is not a physics limit. */
	UPROPERTY(EditAnywhere, Config, Category = "Collision", meta = (ClampMin = "1", UIMax = "128"))
	int32 HullCountWarningThreshold = 32;

	UPROPERTY(EditAnywhere, Config, Category = "Collision",
			  meta = (ClampMin = "1", UIMax = "1000",
					  ToolTip = "Warn when the estimated total cost of a body exceeds this. A primitive costs 1; a convex costs "
								"more with its vertex count."))
	double CostWarningThreshold = 150.0;

	/** Maximum distance in centimetres when attempting to remap painted triangles. */
	UPROPERTY(EditAnywhere, Config, Category = "Reimport", meta = (ClampMin = "0.000001", Units = "cm"))
	float RemapDistanceTolerance = 0.1f;

	UPROPERTY(
		EditAnywhere, Config, Category = "Characters",
		meta = (ToolTip = "Your rig's naming convention, used by every Generate Character you run in this project (saved per "
						  "user): which bones are joints, what kind, and which\nget a body. Bones it does not name are read "
						  "from the usual names (thigh, calf, upperarm, LeftForeArm and so on)."))
	TSoftObjectPtr<UTWSkeletonProfile> DefaultSkeletonProfile;

	/** Automatic uses an engine-built Nanite fallback when source geometry exceeds the triangle budget. */
	UPROPERTY(EditAnywhere, Config, Category = "Authoring Source")
	ETWAuthoringMeshSource AuthoringMeshSource = ETWAuthoringMeshSource::Automatic;

	/** Triangle budget of the authoring mesh in Automatic. */
	UPROPERTY(EditAnywhere, Config, Category = "Authoring Source", meta = (ClampMin = "1"))
	int32 ProxyTriangleThreshold = 200000;

	/** Render LOD used by Render Fallback, and the first render LOD that Automatic tries. */
	UPROPERTY(EditAnywhere, Config, Category = "Authoring Source", meta = (ClampMin = "0", ClampMax = "31"))
	int32 FallbackLOD = 0;

	/** The walkable slope that the Static Mesh editor's QA preview starts with. */
	UPROPERTY(EditAnywhere, Config, Category = "QA",
			  meta = (DisplayName = "Default Walkable Slope", ClampMin = "0", ClampMax = "90", Units = "Degrees"))
	double DefaultWalkableSlopeDegrees = TW::DefaultWalkableSlopeDegrees;

	/** Collision inside the render mesh (undersized). Default steel blue, sRGB #4A84C4. */
	UPROPERTY(EditAnywhere, Config, Category = "Preview")
	FLinearColor HeatmapInsideColor = FLinearColor(0.068f, 0.231f, 0.552f, 1.0f);

	/** Collision outside the render mesh (oversized). Default crimson, sRGB #C2464F. */
	UPROPERTY(EditAnywhere, Config, Category = "Preview")
	FLinearColor HeatmapOutsideColor = FLinearColor(0.539f, 0.061f, 0.078f, 1.0f);

	/** Wireframes of overlapping shape pairs. Default violet, sRGB #A85CC2, apart from selection orange and the heatmap ramp. */
	UPROPERTY(EditAnywhere, Config, Category = "Preview")
	FLinearColor OverlapColor = FLinearColor(0.392f, 0.107f, 0.539f, 1.0f);

	/** Walkable collision faces and samples. Default muted olive yellow, sRGB #C6C95B (hue about 62 degrees). */
	UPROPERTY(EditAnywhere, Config, Category = "Preview")
	FLinearColor WalkableColor = FLinearColor(0.565f, 0.584f, 0.105f, 1.0f);

	// Only the class default object pushes its threshold: instances made for a details panel must not overwrite it.
	// The class default object also checks the values its configuration file gave it (KeepValidConfigValues).
	void PostInitProperties() override;
	// Pushes the threshold whatever property changed.
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
	FName GetCategoryName() const override;
	FText GetSectionText() const override;
	FText GetSectionDescription() const override;

	/** Backends that can run now, for the Default Backend dropdown. A stored value that is not listed is shown as it is. */
	UFUNCTION()
	static TArray<FName> GetBackendOptions();

	// Hands HullCountWarningThreshold to the generation pipeline (negative values reach it as 0). Module start-up
	// calls it on the class default object.
	void ApplyHullCountWarningThreshold() const;

	// Extracts the mesh the editors paint on with this object's AuthoringMeshSource, ProxyTriangleThreshold and
	// FallbackLOD; the mesh adapter defines it. Game thread only; may block while a proxy is built. Returns false with
	// OutError when nothing could be extracted. OutDescription (may be null) receives the one-line description.
	bool ExtractAuthoringMesh(UStaticMesh* Mesh, FTWMesh& OutMesh, FString& OutError, FString* OutDescription = nullptr) const;

	// A configured value outside its limits (MaxHullVertices 4..255, CostWarningThreshold of at least 1, a positive
	// RemapDistanceTolerance, ProxyTriangleThreshold of at least 1, FallbackLOD 0..31, DefaultWalkableSlopeDegrees
	// 0..90, non-finite numbers) is named in a warning and replaced by its default. A negative HullCountWarningThreshold
	// and a DefaultBackend that no backend answers to are kept, with a warning that says what they do.
	void KeepValidConfigValues();
};
