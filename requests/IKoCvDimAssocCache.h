#pragma once
// A cached dimension association that the sheet update keeps while it runs
// (made by the view update command of a higher layer); whoever holds one
// deletes it through this destructor.

class IKoCvDimAssocCache {
public:
    virtual ~IKoCvDimAssocCache() = default;
};
