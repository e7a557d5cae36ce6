// A server document file comes out of a drawing, so the stand-in server reads
// it as outside input: a damaged file, or one describing a document that
// cannot be, is refused whole, and what is open stays as it was.

#include "OperationsFixture.h"

#include <fstream>
#include <iterator>

namespace {

// A document file, taken apart by hand from its format: "KBDR", u32 stream
// count, streams of (u32 name units, UTF-16 name, u32 size, bytes), then the
// FNV-1a checksum of every byte before it. The "Document" stream begins:
// string name, i32 version, u64 revision, u8 host drawing, u8 manual update,
// u32 standard, u32 active sheet, u32 next sheet, u64 next view, u32 next
// sketch, i32 next constraint, string body file, string occurrence info,
// u32 sheet count, sheets (u32 id, string name), u32 view count, views
// (u64 id, u32 sheet, u64 parent, ...).
class DocumentFileImage {
public:
    explicit DocumentFileImage(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        mBytes.assign(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(std::string(mBytes.begin(), mBytes.begin() + 4), "KBDR");
        EXPECT_EQ(u32(4), 1u) << "one stream";
        const std::size_t name = 8;
        mDocument = name + 4 + 2 * u32(name) + 4;
        const std::size_t afterName = mDocument + 4 + 2 * u32(mDocument);
        mNextView = afterName + 4 + 8 + 1 + 1 + 4 + 4 + 4;
        std::size_t at = mNextView + 8 + 4 + 4;
        at = skipString(skipString(at));
        const std::uint32_t sheets = u32(at);
        at += 4;
        for (std::uint32_t i = 0; i < sheets; ++i)
            at = skipString(at + 4);
        mFirstView = at + 4;
    }

    std::uint64_t firstViewId() const { return u64(mFirstView); }
    void setFirstViewParent(std::uint64_t parent) { put(mFirstView + 12, parent); }
    void setNextView(std::uint64_t next) { put(mNextView, next); }
    void flipByteOfTheName() { mBytes[mDocument + 4] ^= 0x20; }

    // Writes the image with its checksum made anew (or kept, as damaged).
    void write(const std::filesystem::path& path, bool freshChecksum = true) {
        if (freshChecksum) {
            std::uint32_t sum = 2166136261u;
            for (std::size_t i = 0; i + 4 < mBytes.size(); ++i)
                sum = (sum ^ static_cast<std::uint8_t>(mBytes[i])) * 16777619u;
            put(mBytes.size() - 4, sum);
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(mBytes.data(), static_cast<std::streamsize>(mBytes.size()));
    }

private:
    std::uint32_t u32(std::size_t at) const {
        std::uint32_t value = 0;
        std::memcpy(&value, mBytes.data() + at, sizeof value);
        return value;
    }
    std::uint64_t u64(std::size_t at) const {
        std::uint64_t value = 0;
        std::memcpy(&value, mBytes.data() + at, sizeof value);
        return value;
    }
    template <class T>
    void put(std::size_t at, T value) {
        std::memcpy(mBytes.data() + at, &value, sizeof value);
    }
    std::size_t skipString(std::size_t at) const { return at + 4 + 2 * u32(at); }

    std::vector<char> mBytes;
    std::size_t mDocument = 0;
    std::size_t mNextView = 0;
    std::size_t mFirstView = 0;
};

struct Damage {
    const char* name;
    void (*apply)(DocumentFileImage& image, std::uint64_t projected);
    bool freshChecksum;
};

class ServerDocumentFileTest : public OperationsFixture,
                               public ::testing::WithParamInterface<Damage> {};

TEST_P(ServerDocumentFileTest, IsRefusedAndNothingOpenIsTouched) {
    connect();
    const auto d = makeDrawing();
    std::uint64_t projected = 0;
    ASSERT_EQ(
        mClient.addProjectedView(d.doc, d.view, 1, KoGePoint3d(200, 100, 0), &projected, nullptr),
        S_OK);
    KoHiddenLineBlock block;
    ASSERT_TRUE(readBlock(block));
    ASSERT_EQ(mClient.saveDrawingDoc(d.doc, nullptr), S_OK);

    DocumentFileImage image(mInstall / "drawing.kbdr");
    ASSERT_EQ(image.firstViewId(), d.view);
    GetParam().apply(image, projected);
    image.write(mInstall / "damaged.kbdr", GetParam().freshChecksum);

    expectRefusedAsInvalid("damaged.kbdr");
    kobk::IdList views;
    EXPECT_EQ(mClient.getDrawingViews(d.doc, d.sheet, views, nullptr), S_OK);
    EXPECT_EQ(views, (kobk::IdList{d.view, projected}));
}

INSTANTIATE_TEST_SUITE_P(
    Damages, ServerDocumentFileTest,
    ::testing::Values(
        Damage{"ChecksumDoesNotMatch",
               [](DocumentFileImage& i, std::uint64_t) { i.flipByteOfTheName(); }, false},
        Damage{"ViewIsItsOwnParent",
               [](DocumentFileImage& i, std::uint64_t) { i.setFirstViewParent(i.firstViewId()); },
               true},
        Damage{
            "ViewIsAncestorOfItsParent",
            [](DocumentFileImage& i, std::uint64_t projected) { i.setFirstViewParent(projected); },
            true},
        Damage{"NextViewIdTakenAlready",
               [](DocumentFileImage& i, std::uint64_t projected) { i.setNextView(projected); },
               true},
        Damage{"NextViewIdZero", [](DocumentFileImage& i, std::uint64_t) { i.setNextView(0); },
               true}),
    [](const auto& info) { return std::string(info.param.name); });

using ServerDocumentReopenTest = OperationsFixture;

// The same file, written out again by hand, opens as a document of its own.
TEST_F(ServerDocumentReopenTest, SavedDocumentFileOpensAgainWithItsViews) {
    connect();
    const auto d = makeDrawing();
    ASSERT_EQ(mClient.saveDrawingDoc(d.doc, nullptr), S_OK);
    DocumentFileImage(mInstall / "drawing.kbdr").write(mInstall / "copy.kbdr");
    std::uint32_t opened = 0;
    ASSERT_EQ(
        mClient.openCachedDrawingDoc(KoString(inInstall("copy.kbdr")), false, &opened, nullptr),
        S_OK);
    kobk::IdList views;
    EXPECT_EQ(mClient.getDrawingViews(opened, d.sheet, views, nullptr), S_OK);
    EXPECT_EQ(views, kobk::IdList{d.view});
}

} // namespace

// Selection sets travel in a stream of their own, which a document without
// any does not have: u32 count, then per set its u64 handle, u32 count and
// the u64 handles of its objects.
TEST_F(ServerDocumentReopenTest, SelectionSetsAreFiledByTheirHandle) {
    connect();
    const auto d = makeDrawing();
    ASSERT_EQ(mClient.addSelSet(d.doc, 0x51, {0x2b, 0x2a}, nullptr), S_OK);
    EXPECT_NE(mClient.addSelSet(d.doc, 0x51, {0x2c}, nullptr), S_OK) << "taken";
    ASSERT_EQ(mClient.updateSelSet(d.doc, 0x52, {0x2c}, nullptr), S_OK) << "made by an update";
    ASSERT_EQ(mClient.deleteSelSet(d.doc, 0x52, nullptr), S_OK);
    ASSERT_EQ(mClient.saveDrawingDoc(d.doc, nullptr), S_OK);

    std::ifstream in(mInstall / "drawing.kbdr", std::ios::binary);
    const std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
    const std::u16string name = u"SelectionSets";
    std::vector<char> stream;
    const auto put = [&](std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i, value >>= 8)
            stream.push_back(static_cast<char>(value & 0xFF));
    };
    put(name.size(), 4);
    for (const char16_t unit : name)
        put(unit, 2);
    put(4 + 8 + 4 + 16, 4);
    put(1, 4);
    put(0x51, 8);
    put(2, 4);
    put(0x2b, 8);
    put(0x2a, 8);
    ASSERT_GE(bytes.size(), stream.size() + 4);
    EXPECT_TRUE(std::equal(stream.begin(), stream.end(), bytes.end() - 4 - stream.size()))
        << "the last stream, before the checksum";
    std::uint32_t streams = 0;
    std::memcpy(&streams, bytes.data() + 4, 4);
    EXPECT_EQ(streams, 2u);

    std::uint32_t opened = 0;
    ASSERT_EQ(mClient.openCachedDrawingDoc(KoString(inInstall("drawing.kbdr")), false, &opened,
                                           nullptr),
              S_OK);
    EXPECT_EQ(mClient.deleteSelSet(opened, 0x51, nullptr), S_OK) << "the set came back";
    EXPECT_NE(mClient.deleteSelSet(opened, 0x52, nullptr), S_OK);
}
