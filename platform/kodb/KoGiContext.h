#pragma once
// What a draw is for. The slot order is the host's: isPlotGeneration is the
// ninth operation (counted from 1, the destructor first), which graphics that
// must not reach paper ask before they draw.

class KoDbDatabase;

class KoGiContext {
public:
    virtual ~KoGiContext() = default;                          // 1
    virtual KoDbDatabase* database() const { return nullptr; } // 2
    virtual bool isPsOut() const { return false; }             // 3
    virtual bool isBoundaryClipping() const { return false; }  // 4
    virtual bool isNesting() const { return false; }           // 5
    virtual bool disableFastMoveDrag() const { return false; } // 6
    virtual bool isPlotPreview() const { return false; }       // 7
    virtual bool isRegenForPrint() const { return false; }     // 8
    // The draw makes graphics for a plot.
    virtual bool isPlotGeneration() const { return false; } // 9
};
