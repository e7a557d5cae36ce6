#pragma once
// Statuses of the model kernel: model files, views, cuts and hidden-line
// blocks. Every failing operation leaves its output as it was.

namespace KoKernel {

enum class Status : int {
    kOk = 0,
    // A model or geometry file could not be opened, read or written.
    kFileError = 1,
    // A model or geometry file's contents do not follow its format.
    kMalformedModel = 2,
    // The camera, scale or centre does not describe a view, or a fence does
    // not bound an area.
    kInvalidView = 3,
    // A hidden-line block's bytes do not follow the format.
    kMalformedBlock = 4,
    // A value cannot be written in the format (a curve kind a block cannot
    // carry), or a body has no solid to compute with.
    kUnsupported = 5,
    // A body stated inline whose faces do not close into a solid.
    kOpenBody = 6,
    // A file or text larger than the kernel reads.
    kTooLarge = 7,
    // The geometry computation (hidden lines, a cut, a clip) failed.
    kComputationFailed = 8,
};

} // namespace KoKernel
