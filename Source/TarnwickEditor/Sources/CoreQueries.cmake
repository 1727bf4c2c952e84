# Collision queries: the triangle tree, prepared shapes, walkable clearance, quality metrics and previews.
list(APPEND TW_EDITOR_SOURCES
	Private/Core/Queries/TWWalkableClearanceSampling.cpp
	Private/Core/Queries/TWWalkableClearanceSpheres.cpp
	Private/Core/Queries/TWTriangleTree.cpp
	Private/Core/Queries/TWPreparedShape.cpp
	Private/Core/Queries/TWShapesOverlap.cpp
	Private/Core/Queries/TWQualityMetrics.cpp
	Private/Core/Queries/TWWalkableClearance.cpp
	Private/Core/Queries/TWWalkableFacesMesh.cpp
	Private/Core/Queries/TWQualityPreviewTests.cpp
)
