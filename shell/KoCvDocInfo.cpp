#include "shell/KoCvDocInfo.h"

#include "kocore/KoEdFunctions.h"
#include "kout/VornStatus.h"

KoCvDocInfo* KoCvDocInfo::getDocInfo(KoApDocument* document) {
    if (!document)
        return nullptr;
    if (isInSDImode()) {
        msSDImodeDocInfo.mDocument = document;
        return &msSDImodeDocInfo;
    }
    auto& state = msDocInfoMap[document];
    if (!state) {
        state = std::make_unique<KoCvDocInfo>();
        state->mDocument = document;
    }
    return state.get();
}

bool KoCvDocInfo::isInSDImode() {
    KoRbValue value;
    return koedGetVar(L"SDI", &value) == Vorn::eNormal && value.shortValue != 0;
}

void KoCvDocInfo::onLoadModule() {}

void KoCvDocInfo::onIdleUpdateViewGlyphs() {}

const wchar_t* KoCvDocInfo::currentCommand() const {
    return mCommandStack.empty() ? nullptr : mCommandStack.back().c_str();
}

void KoCvDocInfo::pushCommand(const wchar_t* name) {
    mCommandStack.emplace_back(name ? name : L"");
}

void KoCvDocInfo::popCommand(const wchar_t* name) {
    if (!mCommandStack.empty() && mCommandStack.back() == (name ? name : L""))
        mCommandStack.pop_back();
}
