# The collection collision write onto the pieces of a Geometry Collection.
list(APPEND TW_EDITOR_SOURCES
	Private/GeometryCollection/TWCollectionCollisionWrite.cpp
)
