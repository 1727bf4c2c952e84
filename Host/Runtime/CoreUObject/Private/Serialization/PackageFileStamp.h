// What a package file was when it was read or written: its device, inode, size and modification time, so that a save
// can tell that another process (or a user) replaced or changed the file since.
#pragma once

#include <string>

namespace PackageFileStamp
{
// The stamp of the file at Path, or empty when there is no such file.
std::string Read(const std::string& Path);
} // namespace PackageFileStamp
