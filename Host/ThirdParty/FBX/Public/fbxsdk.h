// The FBX SDK's umbrella header: the manager, IO settings, importer and exporter, scenes with their global settings,
// nodes, meshes and the math types they use.
#pragma once

#include "fbxsdk/core/base/fbxstatus.h"
#include "fbxsdk/core/base/fbxtime.h"
#include "fbxsdk/core/fbxmanager.h"
#include "fbxsdk/core/fbxobject.h"
#include "fbxsdk/core/math/fbxaffinematrix.h"
#include "fbxsdk/core/math/fbxvector4.h"
#include "fbxsdk/fileio/fbxexporter.h"
#include "fbxsdk/fileio/fbximporter.h"
#include "fbxsdk/fileio/fbxiosettings.h"
#include "fbxsdk/scene/fbxaxissystem.h"
#include "fbxsdk/scene/fbxglobalsettings.h"
#include "fbxsdk/scene/fbxscene.h"
#include "fbxsdk/scene/fbxsystemunit.h"
#include "fbxsdk/scene/geometry/fbxmesh.h"
#include "fbxsdk/scene/geometry/fbxnode.h"
#include "fbxsdk/scene/geometry/fbxnodeattribute.h"
