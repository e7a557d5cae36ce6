#pragma once
// Test control of the solid-body stand-in. Its model kernel (model files,
// views, cuts, hidden-line blocks) keeps no state a test could change (only
// the lock around the STEP translator and the library's silenced messages),
// so there is nothing to reset between tests.

namespace kotest {} // namespace kotest
