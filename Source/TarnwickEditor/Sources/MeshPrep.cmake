# Mesh preparation: extraction of engine meshes into FTWMesh, the bounded proxy, clean-up and topology repair,
# Geometry Collection pieces.
list(APPEND TW_EDITOR_SOURCES
	Private/Core/Mesh/TWMeshTopology.cpp
	Private/Core/Mesh/TWMeshCleanup.cpp
	Private/Core/Mesh/TWMeshUVIslands.cpp
	Private/Core/Mesh/TWCollectionPiece.cpp
	Private/Core/Mesh/TWMeshAdapter.cpp
	Private/Core/Mesh/TWProxySimplification.cpp
	Private/Core/Mesh/TWBoundedProxy.cpp
	Private/Core/Mesh/TWAuthoringMeshExtraction.cpp
	Private/Core/Mesh/TWSettingsAuthoringMesh.cpp
)
