/*
 * Reads typed scale text and adds new scales to the host's list by loading the whole list,
 * checking it and saving it back one entry longer.
 */
#include "editor/KoCvViewRepUtilScale.h"

#include "editor/KoCvScaleText.h"
#include "kocore/KoEdScaleList.h"
#include "kout/VornStatus.h"

#include <memory>
#include <vector>

namespace {

constexpr double kThreshold = 1e-7;

struct FreeScaleList {
    void operator()(KoScaleEntry* entries) const { koedFreeScaleList(entries); }
};

} // namespace

bool KoCvViewRepUtil::parseScaleText(const wchar_t* text, double& value) {
    return KoCvScaleText::parse(text ? text : L"", kThreshold, value);
}

void KoCvViewRepUtil::addScaleToList(const KoString& text) {
    KoScaleEntry* loaded = nullptr;
    int count = 0;
    const int status = koedLoadScaleList(&loaded, &count, nullptr);
    // Takes ownership before the status is looked at, so the early returns below free the list
    // too.
    const std::unique_ptr<KoScaleEntry, FreeScaleList> entries(loaded);
    if (status != Vorn::eNormal)
        return;
    for (int i = 0; i < count; ++i)
        if (text.equalsNoCase(KoString(entries.get()[i].name)))
            return;
    double value = 0.0;
    // Written as !(value > 0.0) so that NaN is turned away as well.
    if (!parseScaleText(text.kwsz(), value) || !(value > 0.0))
        return;
    std::vector<KoScaleEntry> list(entries.get(), entries.get() + count);
    // Text that reads as 0.5 is stored as the pair 0.5 and 1.0.
    list.push_back({text.kwsz(), value, 1.0});
    koedSaveScaleList(list.data(), static_cast<int>(list.size()), nullptr);
}
