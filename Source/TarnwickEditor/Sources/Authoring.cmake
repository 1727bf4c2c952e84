# Hull records, authoring data and its lifecycle, mirror links, paint remap and the generation result record.
list(APPEND TW_EDITOR_REFLECTED
	Public/Authoring/TWHullTypes.h
	Public/Authoring/TWFitSettings.h
	Public/Authoring/TWDecompositionSettings.h
	Public/Authoring/TWShape.h
	Public/Authoring/TWTriangleSample.h
	Public/Authoring/TWMeshFingerprint.h
	Public/Authoring/TWBakedElementLink.h
	Public/Authoring/TWHullDef.h
	Public/Authoring/TWAuthoringData.h
	Public/Authoring/TWPhysicsAssetAuthoringData.h
	Public/Authoring/TWCollectionCollisionSettings.h
	Public/Authoring/TWCollectionAuthoringData.h
)
list(APPEND TW_EDITOR_SOURCES
	Private/Authoring/TWTriangleSample.cpp
	Private/Authoring/TWTriangleSampleTable.cpp
	Private/Authoring/TWMeshFingerprint.cpp
	Private/Authoring/TWHullDef.cpp
	Private/Authoring/TWMirrorLinks.cpp
	Private/Authoring/TWAuthoringUpgrade.cpp
	Private/Authoring/TWAuthoringData.cpp
	Private/Authoring/TWPaintRemap.cpp
	Private/Authoring/TWSampleMatcher.cpp
	Private/Authoring/TWSelectionOverlay.cpp
	Private/Authoring/TWHullPaintChange.cpp
	Private/Authoring/TWHullListChange.cpp
	Private/Authoring/TWHullSettingsCopy.cpp
)
