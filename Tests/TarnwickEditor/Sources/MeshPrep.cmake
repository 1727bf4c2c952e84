# Mesh preparation: extraction, bounded proxy, clean-up and topology, Geometry Collection pieces.
list(APPEND TW_EDITOR_TEST_SOURCES
	Core/Mesh/TWMeshTopologyTest.cpp
	Core/Mesh/TWMeshCleanupTest.cpp
	Core/Mesh/TWMeshCleanupRecordTest.cpp
	Core/Mesh/TWCollectionPieceTest.cpp
	Core/Mesh/TWMeshAdapterTest.cpp
	Core/Mesh/TWBoundedProxyTest.cpp
	Core/Mesh/TWMeshUVIslandsTest.cpp
)
# The extraction tests import the sample meshes of Content/.
list(APPEND TW_EDITOR_TEST_DEFINITIONS "TW_CONTENT_DIR=\"${CMAKE_SOURCE_DIR}/Content\"")
