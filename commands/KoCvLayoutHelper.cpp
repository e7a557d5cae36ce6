/*
 * Takes one reading of a database's layouts at construction and later makes a chosen one current.
 * The constructor fills the list that the lookups search. choose() only records a name and whether
 * it exists, and activateOrCreate() acts on that record, so choose() has to come first; without it
 * the empty name makes activation succeed and change nothing. Layouts added elsewhere after
 * construction are not seen here, only one created through this object is appended.
 */
#include "commands/KoCvLayoutHelper.h"

#include "kocore/KoEdFunctions.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbDictionary.h"
#include "kodb/KoDbFunctions.h"
#include "kodb/KoDbLayout.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoRbValue.h"
#include "shell/KoCorvaneUtil.h"
#include "shell/KoCvSystemVariable.h"

#include <algorithm>
#include <cwctype>

namespace {

// Only the part above 127 depends on the C locale, as towlower does; plain ASCII names compare the
// same under any locale.
wchar_t foldCase(wchar_t c) {
    if (c >= L'A' && c <= L'Z')
        return static_cast<wchar_t>(c + 32);
    if (c > 127)
        return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return c;
}

// Writes a 16-bit variable; false when the host refuses it.
bool writeShortVariable(const wchar_t* name, std::int16_t value) {
    const KoRbValue record = KoRbValue::ofShort(value);
    return koedSetVar(name, &record) == 5100;
}

} // namespace

bool layoutNamesEqual(const KoString& a, const KoString& b) {
    const std::wstring& left = a.str();
    const std::wstring& right = b.str();
    // The sizes are compared first because this form of std::equal reads as many characters from
    // the right as the left holds, and would run past the end of a shorter right-hand name.
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(),
                      [](wchar_t x, wchar_t y) { return foldCase(x) == foldCase(y); });
}

KoCvLayoutHelper::KoCvLayoutHelper(KoDbDatabase* database) : mDatabase(database) {
    // With a null database the list stays empty and the ids and names keep their defaults, so both
    // lookups return null.
    if (database == nullptr)
        return;
    mModelSpaceBlockId = KoCorvaneUtil::getModelSpaceBlockId(database);
    KoDbObjectPointer<KoDbDictionary> dictionary(database->layoutDictionaryId(),
                                                 KoDbOpenMode::kForRead);
    if (dictionary.openStatus() == Vorn::eOk) {
        for (const auto& [name, id] : dictionary->entries()) {
            KoDbObjectPointer<KoDbLayout> layout(id, KoDbOpenMode::kForRead);
            // An entry that cannot be opened is left out of the list, so find() does not know its
            // name.
            if (layout.openStatus() == Vorn::eOk)
                mLayouts.push_back({KoString(name), id, layout->getBlockTableRecordId()});
        }
    }
    const KoDbObjectId paperSpace = database->paperSpaceId();
    const auto paper = std::find_if(mLayouts.begin(), mLayouts.end(), [&](const Layout& layout) {
        // Without the null test, a null paper-space id could match a layout whose own block id is
        // null.
        return !paperSpace.isNull() && layout.blockId == paperSpace;
    });
    if (paper != mLayouts.end())
        mDefaultLayoutName = paper->name;
    if (KoDbLayoutManager* manager = kodbLayoutManager())
        mProposedLayoutName = manager->proposedNewLayoutName(database);
}

// The pointer leads into mLayouts, so it must not be kept across activateOrCreate(), which may
// append to the vector and move its elements.
const KoCvLayoutHelper::Layout* KoCvLayoutHelper::find(const KoString& name) const {
    const auto found = std::find_if(mLayouts.begin(), mLayouts.end(), [&](const Layout& layout) {
        return layoutNamesEqual(layout.name, name);
    });
    return found == mLayouts.end() ? nullptr : &*found;
}

const KoCvLayoutHelper::Layout* KoCvLayoutHelper::modelLayout() const {
    const auto found = std::find_if(mLayouts.begin(), mLayouts.end(), [&](const Layout& layout) {
        return !mModelSpaceBlockId.isNull() && layout.blockId == mModelSpaceBlockId;
    });
    return found == mLayouts.end() ? nullptr : &*found;
}

void KoCvLayoutHelper::choose(const KoString& name, bool exists) {
    mChosenName = name;
    mChosenExists = exists;
}

bool KoCvLayoutHelper::activateOrCreate() {
    if (mChosenName.isEmpty())
        return true;
    KoDbLayoutManager* manager = kodbLayoutManager();
    if (manager == nullptr)
        return false;
    if (!mChosenExists) {
        KoDbObjectId layoutId;
        KoDbObjectId blockId;
        if (manager->createLayout(mChosenName.kwsz(), layoutId, blockId, mDatabase) != Vorn::eOk)
            return false;
        // The new layout is recorded before the switch is tried, so a second call after a failed
        // switch goes straight to activation instead of creating the name again.
        mLayouts.push_back({mChosenName, layoutId, blockId});
        mChosenExists = true;
    }
    KoString active;
    if (manager->getActiveLayoutName(active, true, mDatabase) == Vorn::eOk &&
        layoutNamesEqual(active, mChosenName)) {
        // The layout may be current while one of its model viewports is active, so paper space is
        // still asked for. Its result does not change the answer.
        ensurePaperSpace();
        return true;
    }
    // A layout made current would otherwise get a viewport of its own.
    const bool viewportOff = KoCv::readShortVariable(L"LAYOUTCREATEVIEWPORT") == 1 &&
                             writeShortVariable(L"LAYOUTCREATEVIEWPORT", 0);
    // The result is held rather than returned at once, so that the variable is put back after a
    // failed switch too.
    const bool switched = manager->setCurrentLayout(mChosenName.kwsz(), mDatabase) == Vorn::eOk;
    if (switched)
        ensurePaperSpace();
    // True only when the variable was 1 and setting it to 0 worked, so a 0 that the user had set
    // is never turned into 1.
    if (viewportOff)
        writeShortVariable(L"LAYOUTCREATEVIEWPORT", 1);
    return switched;
}

bool KoCvLayoutHelper::ensurePaperSpace() {
    const std::optional<std::int16_t> viewport = KoCv::readShortVariable(L"CVPORT");
    if (!viewport)
        return false;
    if (*viewport == 1)
        return true;
    KoCorvaneUtil::switchToPaperSpace();
    // The variable is read again because the switch itself reports nothing.
    return KoCv::readShortVariable(L"CVPORT") == 1;
}

// The lookup ignores case, so "LAYOUT1" is refused while "Layout1" exists.
bool KoCvLayoutHelper::isValidNewName(const KoString& name) const {
    return kodbSNValid(name.kwsz(), 0) && find(name) == nullptr;
}
