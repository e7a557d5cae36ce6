#pragma once
// Test control of the solid-body stand-in. Its model kernel (model files,
// projection, hidden-line blocks) keeps no global state, so there is nothing
// to reset between tests.

namespace kotest {} // namespace kotest
