# The collision result record, backend names, hull-count warning and quality presets.
list(APPEND TW_EDITOR_REFLECTED
	Public/Core/Generation/TWCollisionResult.h
)
list(APPEND TW_EDITOR_SOURCES
	Private/Core/Generation/TWQualityPresets.cpp
	Private/Core/Generation/TWHullCountWarning.cpp
	Private/Core/Generation/TWCollisionResult.cpp
)
