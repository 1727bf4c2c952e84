# Conversion between plug-in shapes and engine collision, and the bake service.
list(APPEND TW_EDITOR_SOURCES
	Private/Core/Bake/TWShapeConversion.cpp
	Private/Core/Bake/TWBakeService.cpp
)
