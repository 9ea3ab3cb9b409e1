// What a desktop's eject finds busy: the descriptors by which this process holds files and
// folders under a folder (a card in a reader), named for a test's failure message.
#pragma once

#include <string>

// "fd 5 on /tmp/x/media/B/card, fd 7 on /tmp/x/media/B/card/WAYPOINT.NVB", or "none".
std::string DescriptorsUnder(const std::string& folder);
