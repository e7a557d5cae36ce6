#pragma once
// One substitution of a task-dialog entry: the placeholder and its text.

#include <string>

struct WqHostTaskDialogKeyValue {
    std::wstring key;
    std::wstring value;

    friend bool operator==(const WqHostTaskDialogKeyValue&,
                           const WqHostTaskDialogKeyValue&) = default;
};
