#pragma once

#include <string>
#include <vector>

namespace pombel::test {

// Tests that need a real window run under xvfb-run (Mesa's software GL).
bool VirtualDisplayAvailable();

// Runs `command` under a virtual X display of its own and returns its exit
// status (-1 when it could not run). Sanitizer leak checks are off in the
// child: the software GL keeps memory past exit through frames the checker
// cannot unwind.
int RunUnderVirtualDisplay(const std::vector<std::string>& command);

} // namespace pombel::test
