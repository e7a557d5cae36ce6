#pragma once
// Implemented by the library's drawing-view objects: the server view and sheet
// a view rep stands for, read when the view rep enters the mappings.

#include <cstdint>

class KoDbBdrViewIdHolder {
public:
    virtual ~KoDbBdrViewIdHolder() = default;
    virtual std::uint64_t bdrViewId() const = 0;
    virtual std::uint32_t bdrSheetId() const = 0;
};
