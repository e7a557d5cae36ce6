#pragma once
// Status codes of the host's libraries. Host-facing operations answer an
// ErrorStatus; prompts, variable access and file search answer a PromptStatus.

namespace Vorn {

enum ErrorStatus : int {
    eOk = 0,
    eGeneralFailure = 1,
    eInvalidId = 2, // failed, or an id that names nothing
    eRefused = 3,   // refused, or a bad argument
    eNoDocument = 15,
    eOpenFailed = 16,
    eNullObject = 20,
    eNullDatabase = 124,
    eNotExactlyOne = 290,
    eNoCurrentDocument = 330,
    eLayoutScanFailed = 506,
    eNoContext = 507,
    eSelectionSetFailed = 600,
};

enum PromptStatus : int {
    eNormal = 5100,
    eNone = 5000,
    eError = -5001,
    eCancel = -5002,
    eRejected = -5003,
    eFailed = -5004,
    eKeyword = -5005,
    eTruncated = -5008,
};

} // namespace Vorn
