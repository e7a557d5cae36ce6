#pragma once
// Tolerances for comparing points and vectors, and the library-wide default.

class KoGeTol {
public:
    static constexpr double kDefault = 1e-6;

    KoGeTol() = default;
    KoGeTol(double equalPoint, double equalVector)
        : mEqualPoint(equalPoint), mEqualVector(equalVector) {}

    double equalPoint() const { return mEqualPoint; }
    double equalVector() const { return mEqualVector; }
    void setEqualPoint(double value) { mEqualPoint = value; }
    void setEqualVector(double value) { mEqualVector = value; }

private:
    double mEqualPoint = kDefault;
    double mEqualVector = kDefault;
};

// The global tolerance that operations use when the caller gives none.
struct KoGeContext {
    static KoGeTol gTol;
};
