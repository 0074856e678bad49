#pragma once

namespace resources {

// Registers the compiled-in data under ":/"; safe to call more than once.
void initialize();

} // namespace resources
