#pragma once
// A connected client with the example models at hand, the server's call log
// and the hidden-line blocks the server writes into the shared memory.

#include "ServerBlockReader.h"
#include "ServerFixture.h"

#include "geomentobj/KoHiddenLineBlock.h"
#include "koge/KoGeLineSeg3d.h"
#include "server/kobk/ByteCursor.h"
#include "server/kobk/ViewRecords.h"
#include "win/Sync.h"

#include <cstring>
#include <functional>

class OperationsFixture : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        mModels = std::filesystem::path(__FILE__).parent_path() / "../../examples/models";
        mModels = std::filesystem::canonical(mModels);
    }

    void connect() { ASSERT_EQ(mClient.connectDrawingManager(manifest(), false, true), KoCv::eOk); }

    std::wstring model(const char* name) const { return win::fromUtf8((mModels / name).string()); }
    std::wstring inInstall(const char* name) const {
        return win::fromUtf8((mInstall / name).string());
    }
    static std::string utf8(const std::wstring& text) { return win::toUtf8(text); }
    static std::string quoted(const std::wstring& text) { return '"' + utf8(text) + '"'; }

    // A view record of the example bracket, seen from the front.
    kobk::ViewData bracketView() const {
        kobk::ViewData data;
        data.fullFileName = model("lbracket.kmodel");
        data.eye = {30, -100, 20};
        data.target = {30, 20, 20};
        data.upDirection = {0, 0, 1};
        data.center = {100, 100, 0};
        return data;
    }

    static std::string hex(const std::function<void(kobk::ByteCursor&)>& write) {
        kobk::ByteCursor cursor;
        write(cursor);
        static const char digits[] = "0123456789abcdef";
        std::string out = "bytes:";
        for (std::uint64_t i = 0; i < cursor.size(); ++i) {
            out += digits[cursor.data()[i] >> 4];
            out += digits[cursor.data()[i] & 0xF];
        }
        return out;
    }

    // The server refuses the document file in the install folder as invalid
    // input (facility 4, code 5005) and opens nothing.
    void expectRefusedAsInvalid(const char* file) {
        std::uint32_t opened = 0;
        EXPECT_EQ(mClient.openCachedDrawingDoc(KoString(inInstall(file)), false, &opened, nullptr),
                  static_cast<HRESULT>(0x8004138Du));
        EXPECT_EQ(opened, 0u);
    }

    static std::string lastCall() {
        const auto log = kotest::serverCallLog();
        return log.empty() ? std::string() : log.back();
    }

    // The next block the server writes, read as the module's single read does
    // (wait for the full event, read, set the empty event); false on a time-out.
    static bool readBlock(KoHiddenLineBlock& block, DWORD timeoutMs = 10000) {
        std::vector<std::uint8_t> bytes;
        return readServerBlockBytes(bytes, timeoutMs) &&
               KoHiddenLineBlock::fromBytes(bytes.data(), bytes.size(), block) ==
                   KoKernel::Status::kOk;
    }

    // A new document with one sheet and a base view of the bracket: {doc, sheet, view}.
    struct Drawing {
        std::uint32_t doc = 0;
        std::uint32_t sheet = 0;
        std::uint64_t view = 0;
    };
    Drawing makeDrawing() {
        Drawing d;
        EXPECT_EQ(mClient.addNewDrawingDocument(KoString(inInstall("drawing.kbdr")), false, &d.doc,
                                                nullptr),
                  S_OK);
        EXPECT_EQ(mClient.createSheet(d.doc, KoString(L"Layout1"), true, &d.sheet, nullptr), S_OK);
        EXPECT_EQ(mClient.addBaseView(d.doc, d.sheet, bracketView(), &d.view, nullptr), S_OK);
        KoHiddenLineBlock block;
        EXPECT_TRUE(readBlock(block));
        return d;
    }

    std::filesystem::path mModels;
};
