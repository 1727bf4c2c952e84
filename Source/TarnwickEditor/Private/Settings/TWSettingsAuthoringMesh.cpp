// The settings' entry to the authoring-mesh extraction: the editors and the mode's tool extract only through it, so
// the user's choice of source, budget and fallback LOD always applies.
#include "Core/Mesh/TWMeshAdapter.h"
#include "Settings/TWSettings.h"

bool UTWSettings::ExtractAuthoringMesh(UStaticMesh* Mesh, FTWMesh& OutMesh, FString& OutError, FString* OutDescription) const
{
	FTWAuthoringMeshOptions Options;
	Options.AuthoringMeshSource = AuthoringMeshSource;
	Options.ProxyTriangleThreshold = ProxyTriangleThreshold;
	Options.FallbackLOD = FallbackLOD;
	return FTWMeshAdapter::ExtractAuthoringMesh(Mesh, OutMesh, OutError, Options, OutDescription);
}
