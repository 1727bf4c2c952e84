# The plug-in's own triangle mesh and the geometry built on it.
list(APPEND TW_EDITOR_SOURCES
	Private/Core/Geometry/TWTriangleNormal.cpp
	Private/Core/Geometry/TWMeshComponents.cpp
	Private/Core/Geometry/TWMesh.cpp
)
