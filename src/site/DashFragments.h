// The pieces of a DASH stream as the extractor lists them (its fragments).
#pragma once

#include <string>
#include <vector>

#include "site/SegmentList.h"
#include "site/StreamChoice.h"

// Each fragment's own address, or its path below baseUrl (the extractor's fragment_base_url,
// else the manifest's address), with its byte range; in the order given, the first (the init
// section where there is one) counted like any other. A fragment without an address, or more
// than SegmentListLimit of them, give no pieces and the problem.
SegmentList DashSegmentList(const std::vector<StreamFragment>& fragments,
                            const std::string& baseUrl);
