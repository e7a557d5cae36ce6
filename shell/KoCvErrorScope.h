#pragma once
// Brackets a top-level user operation. The outermost scope empties the
// process's error list when it opens and appends the list to the dump file
// when it closes, also when an exception leaves the bracket. The records stay
// in the list after the close, for the caller to inspect.
//
//     KoCv::ErrorScope errorScope;

namespace KoCv {

class ErrorScope {
public:
    ErrorScope();
    ~ErrorScope();
    ErrorScope(const ErrorScope&) = delete;
    ErrorScope& operator=(const ErrorScope&) = delete;
};

} // namespace KoCv
