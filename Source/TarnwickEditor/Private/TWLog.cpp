/*
 * Gives the module's four log categories their one definition.
 */
#include "TWLog.h"

DEFINE_LOG_CATEGORY(LogTarnwick)
DEFINE_LOG_CATEGORY(LogTarnwickPaint)
DEFINE_LOG_CATEGORY(LogTarnwickReplay)
DEFINE_LOG_CATEGORY(LogTarnwickScripting)
