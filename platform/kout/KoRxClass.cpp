/*
 * Registers runtime class descriptors by name, links them into parent chains and answers type and
 * extension queries by walking those chains. One dictionary owns the descriptors. A class added
 * through newKoRxClass has no parent link until korxBuildClassHierarchy runs, while the host's
 * built-in classes are linked as they register. Each built-in class object caches its descriptor
 * and looks it up again once the dictionary's generation number has changed.
 */
#include "kout/KoRxClass.h"

#include "kout/Format.h"
#include "kout/KoString.h"
#include "kout/testing.h"

#include <algorithm>
#include <memory>
#include <vector>

// The class dictionary: every registered descriptor, in registration order.
class KoRxClassDictionary {
public:
    // Created on first use, so built-in class objects can register during static initialisation
    // whatever order the source files are initialised in.
    static KoRxClassDictionary& get() {
        static KoRxClassDictionary dictionary;
        return dictionary;
    }

    KoRxClass* find(const std::wstring& name) const {
        for (const auto& cls : mClasses) {
            if (cls->mName == name) {
                return cls.get();
            }
        }
        return nullptr;
    }

    // Does not check for a duplicate name; both callers look the name up first.
    KoRxClass* add(const std::wstring& name, const std::wstring& parent,
                   KoRxCreateFunction create) {
        ++mGeneration;
        // The constructor is private and open only to this class, so std::make_unique cannot call
        // it. Each descriptor has its own heap block, so its address stays valid when the vector
        // grows.
        mClasses.push_back(std::unique_ptr<KoRxClass>(new KoRxClass(name, parent, create)));
        return mClasses.back().get();
    }

    // Clears the parent links and extension keys that point to the class before freeing it, so the
    // remaining descriptors keep no dangling pointer to it. Pointers held by callers become
    // invalid.
    void remove(KoRxClass* cls) {
        for (auto& other : mClasses) {
            if (other->mParent == cls) {
                other->mParent = nullptr;
            }
            other->mExtensions.erase(cls);
        }
        std::erase_if(mClasses, [cls](const auto& owned) { return owned.get() == cls; });
        ++mGeneration;
    }

    // A parent name with no registered class sets the link to null.
    void link(KoRxClass* cls) { cls->mParent = find(cls->mParentName); }

    void buildHierarchy() {
        for (auto& cls : mClasses) {
            link(cls.get());
        }
        ++mBuilds;
    }

    // The host's own classes are registered and linked at once.
    void addBuiltIn(const wchar_t* name, const wchar_t* parent) {
        // Remembered so that reset can register the class again.
        mBuiltIns.emplace_back(name, parent);
        registerBuiltIn(name, parent);
    }

    // Frees all descriptors, so pointers taken earlier become invalid. The raised generation makes
    // the built-in class objects look theirs up again.
    void reset() {
        ++mGeneration;
        mClasses.clear();
        mBuilds = 0;
        mAborts.clear();
        for (const auto& [name, parent] : mBuiltIns) {
            registerBuiltIn(name, parent);
        }
    }

    int builds() const { return mBuilds; }
    // Changes whenever a descriptor is added or removed.
    std::uint64_t generation() const { return mGeneration.load(std::memory_order_acquire); }

    std::vector<kotest::ClassRecord> records() const {
        std::vector<kotest::ClassRecord> list;
        for (const auto& cls : mClasses) {
            list.push_back(
                {cls->mName, cls->mParentName, cls->mParent != nullptr, isBuiltIn(cls->mName)});
        }
        return list;
    }
    std::vector<std::wstring>& aborts() { return mAborts; }

private:
    void registerBuiltIn(const std::wstring& name, const std::wstring& parent) {
        if (find(name) != nullptr) {
            return;
        }
        KoRxClass* cls = add(name, parent, nullptr);
        link(cls);
        // Static initialisation may register a child before its parent, so built-in children still
        // waiting for this name are linked now. Other classes wait for buildHierarchy.
        for (auto& other : mClasses) {
            if (other->mParent == nullptr && other->mParentName == name &&
                isBuiltIn(other->mName)) {
                other->mParent = cls;
            }
        }
    }

    bool isBuiltIn(const std::wstring& name) const {
        return std::any_of(mBuiltIns.begin(), mBuiltIns.end(),
                           [&](const auto& entry) { return entry.first == name; });
    }

    std::vector<std::unique_ptr<KoRxClass>> mClasses;
    std::vector<std::pair<std::wstring, std::wstring>> mBuiltIns;
    std::vector<std::wstring> mAborts;
    int mBuilds = 0;
    // Starts at 1 while the built-in class objects start at 0, so their first desc() call does a
    // lookup.
    std::atomic<std::uint64_t> mGeneration{1};
};

namespace {
const KoRxBuiltInClass kRxObjectClass(L"KoRxObject", L"");
}

// A derived class that does not override this reports itself as KoRxObject.
KoRxClass* KoRxObject::isA() const {
    return desc();
}

KoRxClass* KoRxObject::desc() {
    return kRxObjectClass.desc();
}

bool KoRxObject::isKindOf(const KoRxClass* cls) const {
    const KoRxClass* mine = isA();
    return mine != nullptr && mine->isDerivedFrom(cls);
}

KoRxObject* KoRxObject::queryX(const KoRxClass* protocolClass) const {
    const KoRxClass* mine = isA();
    return mine ? mine->getX(protocolClass) : nullptr;
}

// A class counts as derived from itself. While its parent is not linked, nothing else matches, and
// null answers false.
bool KoRxClass::isDerivedFrom(const KoRxClass* other) const {
    for (const KoRxClass* cls = this; cls != nullptr; cls = cls->mParent) {
        if (cls == other) {
            return true;
        }
    }
    return false;
}

KoRxObject* KoRxClass::addX(const KoRxClass* protocolClass, KoRxObject* extension) {
    if (protocolClass == nullptr) {
        return nullptr;
    }
    // The old extension is detached first so that it can be returned; with a null extension the
    // call only removes.
    KoRxObject* previous = delX(protocolClass);
    if (extension != nullptr) {
        mExtensions[protocolClass] = extension;
    }
    return previous;
}

KoRxObject* KoRxClass::delX(const KoRxClass* protocolClass) {
    auto it = mExtensions.find(protocolClass);
    if (it == mExtensions.end()) {
        return nullptr;
    }
    KoRxObject* removed = it->second;
    mExtensions.erase(it);
    return removed;
}

KoRxObject* KoRxClass::getX(const KoRxClass* protocolClass) const {
    for (const KoRxClass* cls = this; cls != nullptr; cls = cls->mParent) {
        auto it = cls->mExtensions.find(protocolClass);
        if (it != cls->mExtensions.end()) {
            return it->second;
        }
    }
    return nullptr;
}

// The flags and the last two names are ignored. For a name already registered, the first create
// function stays in use.
KoRxClass* newKoRxClass(const wchar_t* className, const wchar_t* parentClassName, int,
                        KoRxCreateFunction create, const wchar_t*, const wchar_t*) {
    if (className == nullptr || *className == L'\0') {
        return nullptr;
    }
    std::wstring parent = parentClassName ? parentClassName : L"";
    auto& dictionary = KoRxClassDictionary::get();
    if (KoRxClass* existing = dictionary.find(className)) {
        // Compares the text, not the pointers, because parent is a std::wstring. A null parent
        // name counts as an empty one.
        if (parent != existing->parentName()) {
            korx_abort(L"Class mismatch");
        }
        return existing;
    }
    return dictionary.add(className, parent, create);
}

KoRxClass* korxFindKoRxClass(const wchar_t* className) {
    return className ? KoRxClassDictionary::get().find(className) : nullptr;
}

void deleteKoRxClass(KoRxClass* cls) {
    if (cls != nullptr) {
        KoRxClassDictionary::get().remove(cls);
    }
}

void korxBuildClassHierarchy() {
    KoRxClassDictionary::get().buildHierarchy();
}

// The UTF-8 copy is made here because what() must return a pointer that lives as long as the
// exception. mText is declared before mUtf8, so it is already set when the copy is built from it.
KoRxAbortError::KoRxAbortError(std::wstring text)
    : mText(std::move(text)), mUtf8(KoString(mText).toUtf8()) {}

void korx_abort(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    std::wstring text = kout::formatV(format, args).text;
    va_end(args);
    // Recorded before the throw, so abortTexts still shows the text after a caller has caught the
    // exception.
    KoRxClassDictionary::get().aborts().push_back(text);
    throw KoRxAbortError(text);
}

// Keeps only the pointer to the name, so the text must outlive this object, as a string literal
// does.
KoRxBuiltInClass::KoRxBuiltInClass(const wchar_t* name, const wchar_t* parentName) : mName(name) {
    KoRxClassDictionary::get().addBuiltIn(name, parentName);
}

KoRxClass* KoRxBuiltInClass::desc() const {
    // Read before the lookup: if the generation rises meanwhile, the older number is stored and
    // the next call looks again.
    const std::uint64_t generation = KoRxClassDictionary::get().generation();
    if (mGeneration.load(std::memory_order_acquire) == generation)
        return mCached.load(std::memory_order_relaxed);
    KoRxClass* found = korxFindKoRxClass(mName);
    mCached.store(found, std::memory_order_relaxed);
    // Stored after the pointer with release order, so a thread that reads this generation also
    // sees the pointer that belongs to it. A failed lookup is cached as null in the same way.
    mGeneration.store(generation, std::memory_order_release);
    return found;
}

namespace kotest {

void resetRuntimeClasses() {
    KoRxClassDictionary::get().reset();
}

std::vector<ClassRecord> registeredClasses() {
    return KoRxClassDictionary::get().records();
}

int classHierarchyBuilds() {
    return KoRxClassDictionary::get().builds();
}

// Refers to the dictionary's own list, which grows with later aborts and is emptied by a reset.
const std::vector<std::wstring>& abortTexts() {
    return KoRxClassDictionary::get().aborts();
}

} // namespace kotest
