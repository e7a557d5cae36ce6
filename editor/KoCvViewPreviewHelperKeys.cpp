// The texts that name a cloud design's preview image in the host's folder.

#include "editor/KoCvViewPreviewHelper.h"

#include "velmirobj/KoDbViewRepInfo.h"

#include <cwchar>

namespace {

// The key as one file name: separators, drive colons, wildcards and control
// characters become "_", so no key reaches outside the host's folder; a key
// too long for a file name keeps its start and gets its hash.
std::wstring safeFileName(const std::wstring& key) {
    // Counts the characters of the cleaned key; the camera text and the extension are added to it
    // later.
    constexpr std::size_t kLongest = 80;
    std::wstring safe;
    for (const wchar_t c : key)
        safe += (c < 0x20 || std::wcschr(L"/\\:*?\"<>|", c) != nullptr) ? L'_' : c;
    // "." and ".." alone would name a folder.
    if (safe.find_first_not_of(L'.') == std::wstring::npos)
        safe = std::wstring(safe.size(), L'_');
    // Replacement is one for one, so the length is still that of the key. An empty key stays
    // empty.
    if (safe.size() <= kLongest)
        return safe;
    std::uint64_t hash = 14695981039346656037ull;
    // The hash runs over the original key, not the cleaned and cut one, so characters that were
    // replaced or cut off still influence the name. The unsigned product wraps.
    for (const wchar_t c : key) {
        hash ^= static_cast<std::uint64_t>(c);
        hash *= 1099511628211ull;
    }
    wchar_t tail[24];
    std::swprintf(tail, std::size(tail), L"~%016llx", static_cast<unsigned long long>(hash));
    // 63 characters of the key, the "~" and 16 hex digits make exactly 80.
    return safe.substr(0, kLongest - 16 - 1) + tail;
}

} // namespace

KoString KoCvViewPreviewHelper::zoneName(int key) {
    static const wchar_t* const kNames[] = {L"Undefined", L"Center",     L"Right", L"TopRight",
                                            L"Top",       L"TopLeft",    L"Left",  L"BottomLeft",
                                            L"Bottom",    L"BottomRight"};
    // The table starts at key -1, hence the shift by one: 0 is "Center" and 8 is "BottomRight".
    // Other keys give an empty text.
    if (key < -1 || key > 8)
        return {};
    return KoString(kNames[key + 1]);
}

KoString KoCvViewPreviewHelper::formatPoint(const KoGePoint3d& point) {
    return KoString::format(L"(%f,%f,%f)", point.x, point.y, point.z);
}

// The text holds what tells images of one source apart. Base and projected views need the whole
// camera and the zone, a detail the zone alone, a section its side and constraint.
KoString KoCvViewPreviewHelper::previewKeyText(const KoDbViewRepInfo& info,
                                               const KoDbViewRepCamera& camera, int key) {
    auto baseText = [&] {
        // The up vector is added to the origin so that formatPoint can take it as a point.
        return formatPoint(camera.eye()).str() + L"_" + formatPoint(camera.target()).str() + L"_" +
               formatPoint(KoGePoint3d::kOrigin + camera.upVector()).str() + L"_" +
               zoneName(key).str();
    };
    switch (info.viewType()) {
    case KoDbViewRep::kBaseView:
        return KoString(baseText());
    case KoDbViewRep::kDetailView:
        return zoneName(key);
    case KoDbViewRep::kSectionView: {
        const bool first = info.sectionConstrainTo() == kobk::ViewEnums::ESectionConstrainTo(1);
        const wchar_t* side = info.isSectionViewDirectionLeft() ? L"Left" : L"Right";
        return KoString(std::wstring(L"SectionView") + side + (first ? L"First" : L"Last"));
    }
    case KoDbViewRep::kProjectedView: {
        // The parent's handle goes in front as two hex halves: 0x1f gives "01f".
        const std::uint64_t handle = info.parentViewRepId().handle().value();
        return KoString(KoString::format(L"%x%x", static_cast<unsigned>(handle >> 32),
                                         static_cast<unsigned>(handle & 0xFFFFFFFFu))
                            .str() +
                        baseText());
    }
    default:
        return {};
    }
}

KoString KoCvViewPreviewHelper::merrowImageFileName(const KoDbViewRepInfo& info,
                                                    const KoDbViewRepCamera& camera, int key) {
    std::wstring name = safeFileName(info.sourceKey().str());
    // For example, a detail of source "part1" in the centre becomes "part1_Center.png"; a view
    // type without a text gives "part1.png".
    const KoString text = previewKeyText(info, camera, key);
    if (!text.isEmpty())
        name += L"_" + text.str();
    return KoString(name + L".png");
}
