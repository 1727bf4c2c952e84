# Widgets the editors share: the hull list, its cells, drag and drop and notifications.
list(APPEND TW_EDITOR_SOURCES
	Private/Widgets/TWHullListSource.cpp
	Private/Widgets/TWHullListDragDropOp.cpp
	Private/Widgets/TWLockedHullNotification.cpp
	Private/Widgets/STWHullList.cpp
	Private/Widgets/STWHullListCells.cpp
)
