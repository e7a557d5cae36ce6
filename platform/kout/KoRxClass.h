#pragma once
// Runtime class descriptors, the class dictionary and protocol extensions.

#include "kout/KoRxObject.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <map>
#include <string>

using KoRxCreateFunction = KoRxObject* (*)();

class KoRxClass {
public:
    KoRxClass(const KoRxClass&) = delete;
    KoRxClass& operator=(const KoRxClass&) = delete;

    const wchar_t* name() const { return mName.c_str(); }
    const wchar_t* parentName() const { return mParentName.c_str(); }
    // The parent descriptor; null until the class hierarchy is built.
    KoRxClass* myParent() const { return mParent; }
    KoRxObject* create() const { return mCreate ? mCreate() : nullptr; }
    bool isDerivedFrom(const KoRxClass* other) const;

    // Attaches an extension object (not owned) for a protocol class; answers
    // the extension it replaced, or null.
    KoRxObject* addX(const KoRxClass* protocolClass, KoRxObject* extension);
    // Detaches the extension of a protocol class; answers it, or null.
    KoRxObject* delX(const KoRxClass* protocolClass);
    // The extension of this class, or else of the nearest parent that has one.
    KoRxObject* getX(const KoRxClass* protocolClass) const;

private:
    friend class KoRxClassDictionary;
    KoRxClass(std::wstring name, std::wstring parentName, KoRxCreateFunction create)
        : mName(std::move(name)), mParentName(std::move(parentName)), mCreate(create) {}

    std::wstring mName;
    std::wstring mParentName;
    KoRxCreateFunction mCreate;
    KoRxClass* mParent = nullptr;
    std::map<const KoRxClass*, KoRxObject*> mExtensions;
};

// Registers a new class. A class of that name already registered with the same
// parent answers its descriptor; with another parent the host aborts ("Class
// mismatch"). The parent is linked by korxBuildClassHierarchy.
KoRxClass* newKoRxClass(const wchar_t* className, const wchar_t* parentClassName,
                        int proxyFlags = 0, KoRxCreateFunction create = nullptr,
                        const wchar_t* dxfName = nullptr, const wchar_t* appName = nullptr);
KoRxClass* korxFindKoRxClass(const wchar_t* className);
// Removes the class from the dictionary and frees it; its children lose their parent.
void deleteKoRxClass(KoRxClass* cls);
// Links every registered class to its parent by name.
void korxBuildClassHierarchy();

// Thrown by korx_abort. The real host ends its process here; this host
// records the text and throws, so the caller can fail cleanly and tests live on.
class KoRxAbortError : public std::exception {
public:
    explicit KoRxAbortError(std::wstring text);
    const char* what() const noexcept override { return mUtf8.c_str(); }
    const std::wstring& text() const { return mText; }

private:
    std::wstring mText;
    std::string mUtf8;
};

[[noreturn]] void korx_abort(const wchar_t* format, ...);

// A class the host itself provides ("KoRxObject", "KoEditorReactor", ...). Each
// library declares its own as namespace-scope objects; they are registered and
// linked at once, and registered again after a reset of the class dictionary.
#define KORX_WIDEN_IMPL(text) L##text
#define KORX_WIDEN(text) KORX_WIDEN_IMPL(text)

// Defines Class::desc() and Class::isA() for a class the host registers at
// start, so every such class is described in one line:
//     KORX_DEFINE_BUILTIN_CLASS(KoDbLayout, L"KoDbObject")
#define KORX_DEFINE_BUILTIN_CLASS(Class, parentName)                                               \
    static const KoRxBuiltInClass kBuiltIn##Class(KORX_WIDEN(#Class), parentName);                 \
    KoRxClass* Class::desc() {                                                                     \
        return kBuiltIn##Class.desc();                                                             \
    }                                                                                              \
    KoRxClass* Class::isA() const {                                                                \
        return desc();                                                                             \
    }

class KoRxBuiltInClass {
public:
    KoRxBuiltInClass(const wchar_t* name, const wchar_t* parentName);
    // Looked up by name once per change of the class dictionary: every typed
    // open of a database object asks for its class.
    KoRxClass* desc() const;

private:
    const wchar_t* mName;
    mutable std::atomic<KoRxClass*> mCached{nullptr};
    mutable std::atomic<std::uint64_t> mGeneration{0};
};
