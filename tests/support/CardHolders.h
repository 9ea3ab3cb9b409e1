// What a desktop's eject finds busy: the descriptors by which this process holds files and
// folders under a folder (a card in a reader), named for a test's failure message.
#pragma once

#include <sys/types.h>

#include <string>

// "fd 5 on /tmp/x/media/B/card, fd 7 on /tmp/x/media/B/card/WAYPOINT.NVB", or "none".
std::string DescriptorsUnder(const std::string& folder);
// How many descriptors process `pid` holds on the folder `folder` or on files under it, by
// the kernel's record of their paths, which asks no file system (nor a stopped driver).
int DescriptorsOfUnder(pid_t pid, const std::string& folder);
