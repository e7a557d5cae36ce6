#pragma once
// Kernel objects: the handle table, named events and mutexes, file mappings
// and waits. Named objects live in POSIX shared memory under names that carry
// the key of a private folder of the user (one per object namespace, below),
// so the model server and the module see the same object under the same name
// and no other user can open or squat one. A named object goes with the last
// live process that holds it, also when the others died holding it.

#include "win/WinTypes.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

inline constexpr DWORD INFINITE = 0xFFFFFFFFu;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_ABANDONED_0 = 0x80;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

inline constexpr DWORD SYNCHRONIZE = 0x00100000;
inline constexpr DWORD EVENT_MODIFY_STATE = 0x0002;
inline constexpr DWORD EVENT_ALL_ACCESS = 0x001F0003;
inline constexpr DWORD MUTEX_ALL_ACCESS = 0x001F0001;
inline constexpr DWORD PAGE_READONLY = 0x02;
inline constexpr DWORD PAGE_READWRITE = 0x04;
inline constexpr DWORD FILE_MAP_WRITE = 0x0002;
inline constexpr DWORD FILE_MAP_READ = 0x0004;
inline constexpr DWORD FILE_MAP_ALL_ACCESS = 0x000F001F;

// Null on failure. An existing named object is opened instead, with its own
// reset mode and state; a name held by another kind of object fails.
HANDLE CreateEventW(void* security, BOOL manualReset, BOOL initialState, const wchar_t* name);
HANDLE OpenEventW(DWORD access, BOOL inherit, const wchar_t* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

HANDLE CreateMutexW(void* security, BOOL initialOwner, const wchar_t* name);
HANDLE OpenMutexW(DWORD access, BOOL inherit, const wchar_t* name);
BOOL ReleaseMutex(HANDLE mutex);

// INFINITE is capped by the internal wait limit: a wait that reaches it
// answers WAIT_FAILED, so a dead peer cannot hang the caller.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// Wait for any (waitAll must be FALSE); when several are signalled the lowest
// index wins.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

// Only mappings backed by the paging file (file = INVALID_HANDLE_VALUE).
HANDLE CreateFileMappingW(HANDLE file, void* security, DWORD protect, DWORD sizeHigh, DWORD sizeLow,
                          const wchar_t* name);
HANDLE OpenFileMappingW(DWORD access, BOOL inherit, const wchar_t* name);
// Offsets must be 0; bytes 0 maps the whole mapping.
void* MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow,
                    std::size_t bytes);
BOOL UnmapViewOfFile(const void* view);

inline constexpr DWORD MEM_COMMIT = 0x1000;
inline constexpr DWORD MEM_MAPPED = 0x40000;
struct MEMORY_BASIC_INFORMATION {
    void* BaseAddress;
    void* AllocationBase;
    DWORD AllocationProtect;
    SIZE_T RegionSize;
    DWORD State;
    DWORD Protect;
    DWORD Type;
};
// Only views of file mappings are known: for an address inside one, its base
// and its size (the mapping's); 0 for any other address.
SIZE_T VirtualQuery(const void* address, MEMORY_BASIC_INFORMATION* info, SIZE_T length);

BOOL CloseHandle(HANDLE handle);

namespace win {

using Deadline = std::chrono::steady_clock::time_point;

// What a handle refers to. Waitable objects answer tryAcquire (take the
// signal without blocking) and waitUntil (block until signalled or the deadline).
class KernelObject {
public:
    virtual ~KernelObject() = default;
    // WAIT_OBJECT_0, WAIT_ABANDONED_0 or WAIT_TIMEOUT (not signalled).
    virtual DWORD tryAcquire() { return WAIT_FAILED; }
    virtual DWORD waitUntil(Deadline) { return WAIT_FAILED; }
};

HANDLE addHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> objectOf(HANDLE handle);

// Typed lookup: null when the handle is unknown or of another kind.
template <class T>
std::shared_ptr<T> objectAs(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(objectOf(handle));
}

// The object namespace: KORV_OBJECT_NAMESPACE from the environment (inherited
// by started processes), empty by default.
std::string objectNamespace();
// The namespace's private folder, "objects-<namespace>" ("objects-default"
// for the empty one) in the user's temporary folder, for its key, its lock
// and its sockets; ends in '/'. Empty when it cannot be made safely (a name
// planted by someone else is refused, not taken over).
std::string objectNamespaceFolder();
// Removes the named objects of this namespace that no live process holds.
void removeStaleObjects();

} // namespace win

namespace kotest {

// Gives this process and the processes it starts a namespace of their own.
void setObjectNamespace(const std::string& name);
// Unlinks every named object and socket of the current namespace.
void removeObjectNamespace();
// Creating, opening or mapping an object of this name fails while set.
void failSyncObject(const std::wstring& name);
// Only mapping views of the mapping of this name fail while set.
void failMappingView(const std::wstring& name);
// The nth event or mutex made without a name from now on (from 1) cannot be made.
void failUnnamedSyncObject(int nth);
// How often the named event or mutex was set (an event) or released (a
// mutex), and how often a wait took it, by every process since it was made;
// zeros when no such object exists.
struct ObjectCounts {
    std::uint32_t signals = 0;
    std::uint32_t waits = 0;
};
ObjectCounts objectCounts(const std::wstring& name);
// Size in bytes of the named mapping, or -1 when it does not exist.
long long mappingSize(const std::wstring& name);
// The limit that INFINITE waits stop at (default 60 s).
void setWaitLimit(std::chrono::milliseconds limit);
// Clears the faults and restores the wait limit.
void resetSync();

} // namespace kotest
