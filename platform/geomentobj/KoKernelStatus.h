#pragma once
// Statuses of the model kernel: model files, view projection and hidden-line
// blocks. Every failing operation leaves its output as it was.

namespace KoKernel {

enum class Status : int {
    kOk = 0,
    // A model file could not be opened, read or written.
    kFileError = 1,
    // A model file's text does not follow the format.
    kMalformedModel = 2,
    // The camera, scale or centre does not describe a view.
    kInvalidView = 3,
    // A hidden-line block's bytes do not follow the format.
    kMalformedBlock = 4,
    // A value cannot be written in the format (a curve kind a block cannot carry).
    kUnsupported = 5,
};

} // namespace KoKernel
