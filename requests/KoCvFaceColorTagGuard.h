#pragma once
// The faces that KoCvViewRepUtil::tagFaceColors newly marked with
// "Corvane_Color_Face", solid by solid, and a scope that takes the marks
// away again unless it is released (the marks then stay in the drawing).
//
// A tag names a face by its position in its solid's body, not by the
// kernel's face: a solid may get a new body meanwhile (an undo, an edit),
// and the kernel's faces of the old one are gone with it.

#include "kodb/KoDbObjectId.h"
#include "kout/KoArray.h"

struct KoCvFaceColorTag {
    KoDbObjectId solidId;
    // Positions of the faces marked, in the order they were.
    KoArray<int> faces;
};

using KoCvFaceColorTags = KoArray<KoCvFaceColorTag>;

class KoCvFaceColorTagGuard {
public:
    static constexpr const wchar_t* kMarkName = L"Corvane_Color_Face";

    KoCvFaceColorTagGuard() = default;
    ~KoCvFaceColorTagGuard();
    KoCvFaceColorTagGuard(const KoCvFaceColorTagGuard&) = delete;
    KoCvFaceColorTagGuard& operator=(const KoCvFaceColorTagGuard&) = delete;

    // What tagFaceColors fills.
    KoCvFaceColorTags& tags() { return mTags; }
    // The marks are to stay.
    void release() { mReleased = true; }
    bool isReleased() const { return mReleased; }

    // Takes the mark off every face recorded, solid by solid; the change is
    // announced for undo. A solid that does not open is passed over, and so
    // is a position its body no longer has.
    void removeTags();

private:
    bool mReleased = false;
    KoCvFaceColorTags mTags;
};
