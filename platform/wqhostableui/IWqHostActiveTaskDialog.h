#pragma once
// The dialog on screen, as its callback receives it. The module asks nothing
// of it yet; the callback tells dialogs apart by its reference data.

class IWqHostActiveTaskDialog {
public:
    virtual ~IWqHostActiveTaskDialog() = default;
};
