# Mesh preparation: extraction of engine meshes, the bounded proxy, clean-up, topology, spatial trees and pieces.
list(APPEND TW_EDITOR_REFLECTED
	Public/Core/Mesh/TWAuthoringMeshSource.h
)
list(APPEND TW_EDITOR_SOURCES
	Private/Core/Mesh/TWMeshSpatialTrees.cpp
	Private/Core/Mesh/TWMeshTopology.cpp
	Private/Core/Mesh/TWMeshCleanup.cpp
	Private/Core/Mesh/TWMeshUVIslands.cpp
	Private/Core/Mesh/TWCollectionPiece.cpp
	Private/Core/Mesh/TWMeshAdapter.cpp
	Private/Core/Mesh/TWProxySimplification.cpp
	Private/Core/Mesh/TWBoundedProxy.cpp
	Private/Core/Mesh/TWAuthoringMeshExtraction.cpp
)
