# Hull records, authoring data, mirror links, paint remap; the generation result record, presets and threshold.
list(APPEND TW_EDITOR_TEST_SOURCES
	Authoring/TWHullRecordsTest.cpp
	Authoring/TWHullPaintTest.cpp
	Authoring/TWMirrorLinksTest.cpp
	Authoring/TWAuthoringDataTest.cpp
	Authoring/TWPaintRemapTest.cpp
	Core/Generation/TWQualityPresetsTest.cpp
	Core/Generation/TWCollisionResultTest.cpp
)
