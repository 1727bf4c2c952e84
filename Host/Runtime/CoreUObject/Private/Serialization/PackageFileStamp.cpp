/*
 * Joins the stat fields as device:inode:size:seconds.nanoseconds; any stat failure, not only a
 * missing file, gives an empty string.
 */
#include "PackageFileStamp.h"

#include <sys/stat.h>

std::string PackageFileStamp::Read(const std::string& Path)
{
	struct stat Info;
	if (::stat(Path.c_str(), &Info) != 0)
		return std::string();
	return std::to_string(Info.st_dev) + ":" + std::to_string(Info.st_ino) + ":" + std::to_string(Info.st_size) + ":" +
		   std::to_string(Info.st_mtim.tv_sec) + "." + std::to_string(Info.st_mtim.tv_nsec);
}
