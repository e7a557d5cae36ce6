// The names of a cloud design's preview images, as the host's folder and
// its other readers expect them.

#include "editor/KoCvViewPreviewHelper.h"
#include "kodb/KoDbDatabase.h"
#include "velmirobj/KoDbViewRepInfo.h"

#include <gtest/gtest.h>

namespace {

const KoDbViewRepCamera kCamera({0, 0, 1}, {0, 0, 0}, {0, 1, 0});
// Eye, target and up vector in that order, six decimals each, with an underscore after each group;
// the last one joins the zone name.
const std::wstring kBase = L"(0.000000,0.000000,1.000000)_(0.000000,0.000000,0.000000)_"
                           L"(0.000000,1.000000,0.000000)_";

TEST(PreviewKeyText, ZoneNames) {
    // 1 to 8 run counterclockwise from the right. -1 still has a name, while numbers past either
    // end give an empty text.
    const std::pair<int, const wchar_t*> names[] = {
        {-1, L"Undefined"}, {0, L"Center"},      {1, L"Right"}, {2, L"TopRight"},
        {3, L"Top"},        {4, L"TopLeft"},     {5, L"Left"},  {6, L"BottomLeft"},
        {7, L"Bottom"},     {8, L"BottomRight"}, {9, L""},      {-2, L""},
    };
    for (const auto& [key, name] : names)
        EXPECT_EQ(KoCvViewPreviewHelper::zoneName(key).str(), name) << key;
}

TEST(PreviewKeyText, TextsByViewType) {
    KoDbDatabase database;
    struct Case {
        KoDbViewRep::ViewType type;
        bool left;
        std::uint32_t constraint;
        int key;
        std::wstring text;
    };
    // The camera enters only the base and projected texts. A section view's text ignores the zone:
    // the direction gives left or right, and constraint 1 gives First while 0 and 2 give Last.
    const Case cases[] = {
        {KoDbViewRep::kBaseView, false, 1, 3, kBase + L"Top"},
        {KoDbViewRep::kDetailView, false, 1, 7, L"Bottom"},
        {KoDbViewRep::kSectionView, true, 1, 4, L"SectionViewLeftFirst"},
        {KoDbViewRep::kSectionView, true, 2, 6, L"SectionViewLeftLast"},
        {KoDbViewRep::kSectionView, false, 1, 2, L"SectionViewRightFirst"},
        {KoDbViewRep::kSectionView, false, 0, 8, L"SectionViewRightLast"},
        // Parent handle 0x2A3: high part 0, then 2a3, then the base text.
        {KoDbViewRep::kProjectedView, false, 1, 1, L"02a3" + kBase + L"Right"},
        {KoDbViewRep::kOtherView, false, 1, 1, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        KoDbViewRepInfo info;
        info.setViewType(c.type);
        info.setIsSectionViewDirectionLeft(c.left);
        info.setSectionConstrainTo(kobk::ViewEnums::ESectionConstrainTo(c.constraint));
        info.setParentViewRepId(KoDbObjectId(&database, KoDbHandle(0x2A3)));
        EXPECT_EQ(KoCvViewPreviewHelper::previewKeyText(info, kCamera, c.key).str(), c.text);
    }
    KoDbViewRepInfo projected;
    projected.setViewType(KoDbViewRep::kProjectedView);
    // The handle is written as two hexadecimal halves without padding: 0x1000000AB has a high half
    // of 1 and a low half of ab, so 1ab.
    projected.setParentViewRepId(KoDbObjectId(&database, KoDbHandle(0x1000000ABull)));
    EXPECT_EQ(KoCvViewPreviewHelper::previewKeyText(projected, kCamera, 5).str(),
              L"1ab" + kBase + L"Left");
}

TEST(PreviewKeyText, FileNamesStayInTheHostsFolder) {
    struct Case {
        std::wstring key;
        std::wstring name; // empty: only checked to be one bounded name
    };
    // Slashes, backslashes and colons become underscores while dots stay, so ../../etc/passwd
    // gives .._.._etc_passwd. A key of two dots alone would name a folder, so they are replaced
    // too: two underscores and the joining one make three.
    const Case cases[] = {
        {L"design42", L"design42_" + kBase + L"Center.png"},
        {L"../../etc/passwd", L".._.._etc_passwd_" + kBase + L"Center.png"},
        {L"a\\b:c", L"a_b_c_" + kBase + L"Center.png"},
        {L"..", L"___" + kBase + L"Center.png"},
        {std::wstring(300, L'k'), L""},
    };
    for (const Case& c : cases) {
        KoDbViewRepInfo info;
        info.setViewType(KoDbViewRep::kBaseView);
        info.setSourceKey(KoString(c.key));
        const std::wstring name =
            KoCvViewPreviewHelper::merrowImageFileName(info, kCamera, 0).str();
        if (!c.name.empty()) {
            EXPECT_EQ(name, c.name);
        }
        EXPECT_EQ(name.find_first_of(L"/\\"), std::wstring::npos) << name;
        // The 300-character key alone is over the limit, so the name must shorten it.
        EXPECT_LT(name.size(), 255u) << "one name the file system takes";
    }
    // Two long keys that share their start still name two files.
    KoDbViewRepInfo a, b;
    // Both keys have 201 characters and differ only in the last, so cutting them to a common
    // length would give one name; the name has to depend on the whole key.
    a.setSourceKey(KoString(std::wstring(200, L'k') + L"1"));
    b.setSourceKey(KoString(std::wstring(200, L'k') + L"2"));
    EXPECT_NE(KoCvViewPreviewHelper::merrowImageFileName(a, kCamera, 0).str(),
              KoCvViewPreviewHelper::merrowImageFileName(b, kCamera, 0).str());
}

} // namespace
