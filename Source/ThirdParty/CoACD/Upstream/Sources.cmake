# The decomposition core's sources and dependencies, include()d by the TarnwickCoACD module's CMakeLists.
# Bullet LinearMath in single precision (libLinearMath, not the -float64 build) provides the exact integer hull;
# nanoflann is header-only.
find_path(TW_BULLET_INCLUDE_DIR LinearMath/btConvexHullComputer.h PATH_SUFFIXES bullet REQUIRED)
find_library(TW_BULLET_LINEARMATH LinearMath REQUIRED)
find_path(TW_NANOFLANN_INCLUDE_DIR nanoflann.hpp REQUIRED)

set(TW_COACD_UPSTREAM_SOURCES
	${CMAKE_CURRENT_LIST_DIR}/ConcavityCost.cpp
	${CMAKE_CURRENT_LIST_DIR}/Decomposition.cpp
	${CMAKE_CURRENT_LIST_DIR}/GeometryHelpers.cpp
	${CMAKE_CURRENT_LIST_DIR}/HullMerge.cpp
	${CMAKE_CURRENT_LIST_DIR}/IntegerHull.cpp
	${CMAKE_CURRENT_LIST_DIR}/ManifoldCheck.cpp
	${CMAKE_CURRENT_LIST_DIR}/ParallelWorkItems.cpp
	${CMAKE_CURRENT_LIST_DIR}/PartMesh.cpp
	${CMAKE_CURRENT_LIST_DIR}/PlaneSearch.cpp
	${CMAKE_CURRENT_LIST_DIR}/QuickHull.cpp
)
set(TW_COACD_UPSTREAM_INCLUDES ${CMAKE_CURRENT_LIST_DIR} ${TW_BULLET_INCLUDE_DIR} ${TW_NANOFLANN_INCLUDE_DIR})
set(TW_COACD_UPSTREAM_LIBRARIES ${TW_BULLET_LINEARMATH})
