/*
 * Shares events, mutexes and file mappings between processes through POSIX shared memory, and
 * waits on them through a handle table. A Segment is one mapped block with a head before its
 * payload; event, mutex and mapping objects each own one. Names carry a key read from the
 * namespace folder, and each holder keeps a shared flock, so the last to let go can remove the
 * name. NamespaceLock orders opening against removal, while the lock inside SyncState guards an
 * object's state. WaitForMultipleObjects works through tryAcquire and waitUntil alone, so other
 * kinds of object can be waited on too.
 */
#include "win/Sync.h"

#include "win/Paths.h"
#include "win/Utf16.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <set>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Guards the scripted failures and the wait limit below. It is held only for short looks and
// changes, never across a wait.
std::mutex gStateMutex;
std::set<std::wstring> gFailingNames;
std::set<std::wstring> gFailingViews;
int gUnnamedToFail = 0; // the how-manieth unnamed event or mutex from now on fails; 0 none
// Takes the place of INFINITE, so a wait without end gives up after 60 seconds unless another
// limit is set.
std::chrono::milliseconds gWaitLimit{60000};
const std::chrono::milliseconds kDefaultWaitLimit{60000};

bool nameFails(const wchar_t* name) {
    std::lock_guard lock(gStateMutex);
    return name && gFailingNames.count(name) != 0;
}

bool viewFails(const std::wstring& name) {
    std::lock_guard lock(gStateMutex);
    return gFailingViews.count(name) != 0;
}

// ---- handle table --------------------------------------------------------

struct HandleTable {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<win::KernelObject>> objects;
    // Values go up by 4 and are not given out again after a close, so an old handle finds nothing
    // instead of another object. The start above zero keeps them apart from null.
    std::uintptr_t next = 0x1000;
};
HandleTable& handles() {
    static HandleTable table;
    return table;
}

// ---- names ---------------------------------------------------------------

std::string escapedName(const wchar_t* name) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    // Other bytes become '%' and two hex digits: "a.b" turns into "a%2eb". A slash could not stand
    // in a shared memory name, and '%' is escaped itself, so two different names never come out
    // alike.
    for (unsigned char c : win::toUtf8(name)) {
        if (std::isalnum(c) || c == '_' || c == '-') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Object names carry the key of their namespace folder: only processes that
// can enter the folder know it, so no other user can open or squat a name.
std::string readNamespaceKey(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info {};
    // A key is exactly 32 lower-case hex digits, two for each of 16 random bytes. A shorter file,
    // or one with other characters, gives no key.
    char text[33] = {};
    const bool ours = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                      info.st_uid == geteuid() && ::read(fd, text, 32) == 32;
    ::close(fd);
    const std::string key(text, 32);
    if (!ours || key.find_first_not_of("0123456789abcdef") != std::string::npos)
        return {};
    return key;
}

std::string namespaceKey(const std::string& folder) {
    if (folder.empty())
        return {};
    const std::string path = folder + "objects.key";
    // The usual path: the key is made once and then read by everyone who uses the namespace.
    if (std::string key = readNamespaceKey(path); !key.empty())
        return key;
    unsigned char random[16];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
        return {};
    static const char* hex = "0123456789abcdef";
    std::string key;
    for (unsigned char byte : random) {
        // The high half comes first, so the byte 0xa7 becomes "a7".
        key += hex[byte >> 4];
        key += hex[byte & 15];
    }
    // Written aside and linked in, so a reader never sees half a key and the
    // first of two writers wins.
    const std::string aside = path + "." + std::to_string(::getpid());
    const int fd =
        ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return {};
    const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    ::close(fd);
    if (written) [[maybe_unused]]
        const int linked = ::link(aside.c_str(), path.c_str());
    ::unlink(aside.c_str());
    // The file is read back instead of returning the key made here: when another process linked
    // its key first, the link above failed and that other key is the one to use.
    return readNamespaceKey(path);
}

// Empty when the namespace has no private folder.
std::string shmPrefix() {
    const std::string key = namespaceKey(win::objectNamespaceFolder());
    if (key.empty())
        return {};
    // The closing dot ends the key, so comparing the start of a name with this prefix picks out
    // the objects of this namespace alone.
    return "korv." + std::to_string(geteuid()) + "." + key + ".";
}

// For kind "sync" and the name "a b" the result is "/", the prefix and "sync.a%20b". Empty when
// the namespace has no key, which callers must test before opening.
std::string shmName(const char* kind, const wchar_t* name) {
    const std::string prefix = shmPrefix();
    if (prefix.empty())
        return {};
    // Appended piece by piece: gcc 12 misreads a chain of temporaries here (-Wrestrict).
    std::string path = "/";
    path += prefix;
    path += kind;
    path += '.';
    path += escapedName(name);
    return path;
}

// The namespace's folder only when it is there: letting go of an object
// makes no folder, so a namespace once removed stays removed.
std::string existingNamespaceFolder() {
    const std::string user = win::existingUserTempFolder();
    if (user.empty())
        return {};
    // The folder name must be built just as objectNamespaceFolder builds it, "default" included,
    // or letting go would lock a different file than opening does.
    const std::string ns = win::objectNamespace();
    return win::existingPrivateFolder(user + "objects-" +
                                      (ns.empty() ? std::string("default") : ns));
}

// Create, open and the last close of named objects take this lock, so a name
// never points at an object that is being removed. Without a private folder
// there is no namespace, and no named object. A close takes it only from a
// namespace that is still there (one removed took its objects with it).
class NamespaceLock {
public:
    // makeOrOpen may create the folder and the lock file; letGo uses only what is there and may
    // therefore end up without the lock.
    enum class Use { makeOrOpen, letGo };

    explicit NamespaceLock(Use use = Use::makeOrOpen) {
        const bool make = use == Use::makeOrOpen;
        const std::string folder = make ? win::objectNamespaceFolder() : existingNamespaceFolder();
        if (!folder.empty())
            mFd = ::open((folder + "names.lock").c_str(),
                         O_RDWR | O_CLOEXEC | O_NOFOLLOW | (make ? O_CREAT : 0), 0600);
        // Blocks until the lock is free. The lock belongs to this opening of the file, so it also
        // keeps apart two threads of one process, and a thread that took it twice would wait for
        // itself.
        if (mFd >= 0 && ::flock(mFd, LOCK_EX) != 0) {
            ::close(mFd);
            mFd = -1;
        }
    }
    // Closing the descriptor releases the lock.
    ~NamespaceLock() {
        if (mFd >= 0)
            ::close(mFd);
    }
    NamespaceLock(const NamespaceLock&) = delete;
    NamespaceLock& operator=(const NamespaceLock&) = delete;
    bool held() const { return mFd >= 0; }

private:
    int mFd = -1;
};

// Every process that holds a named object keeps a shared lock on it; whoever
// lets go while no one else holds one removes the name. A process that dies
// lets go with it, so no object outlives the last live holder.
bool holdShared(int fd) {
    return ::flock(fd, LOCK_SH) == 0;
}

// Under the namespace lock: the caller's shared hold is dropped, and the name
// goes when no other holder is left.
void letGo(int fd, const std::string& path) {
    // Tries to turn the caller's shared lock into an exclusive one without waiting, which succeeds
    // only when nobody else holds a lock on the segment. Each opening counts as its own holder,
    // even within one process. Memory that is still mapped stays usable after the name has gone.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::shm_unlink(path.c_str());
    ::close(fd);
}

// These numbers are stored in shared memory, so every process using a namespace must agree on
// them.
enum class Kind : std::uint32_t { event = 1, mutex = 2, mapping = 3 };

// The head of every shared segment.
struct SegmentHead {
    std::uint32_t kind;
    std::uint32_t reserved;
    std::uint64_t bytes; // mapping payload size
};
// The head fields take 16 bytes; the payload starts at 64 in every segment, so processes find it
// at the same offset and it is well aligned.
constexpr std::size_t kHeadBytes = 64;

// A mapped segment; named ones are unlinked with their last holder.
class Segment {
public:
    // Creates the named segment or opens the one that is there, and answers null when it is
    // refused. The result owns the descriptor, with its shared lock, and the mapping. A caller
    // that asked to create learns through created which of the two happened.
    static std::unique_ptr<Segment> open(Kind kind, const wchar_t* name, bool create,
                                         std::size_t payload, bool* created) {
        // Held until the return, so no other opener finds a new segment before it has its size and
        // head, and none can be removed between opening and taking the shared lock.
        NamespaceLock lock;
        // Events and mutexes share one kind of name, so a name in use by an event is found by a
        // caller who wants a mutex and refused by the kind check below. Mappings have names of
        // their own.
        const std::string path = shmName(kind == Kind::mapping ? "map" : "sync", name);
        if (!lock.held() || path.empty())
            return nullptr;
        // Exclusive creation comes first because its outcome tells the creator from a later
        // opener; the creator alone sets the size and fills in the head.
        int fd =
            create ? ::shm_open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600) : -1;
        bool isNew = fd >= 0;
        if (!isNew) {
            // Only a name that is already taken leads on to a plain open; any other failure to
            // create ends here.
            if (create && errno != EEXIST)
                return nullptr;
            fd = ::shm_open(path.c_str(), O_RDWR | O_CLOEXEC, 0);
            if (fd < 0)
                return nullptr;
        }
        // A segment made by this call is removed again, so no half-made one keeps the name. One
        // that was there before stays as it is.
        auto refuse = [&] {
            if (isNew)
                ::shm_unlink(path.c_str());
            ::close(fd);
            return nullptr;
        };
        struct stat info {};
        // The shared lock is taken before anything is trusted to stay. A new segment still has
        // size 0, so the minimum size is asked only of an existing one; it also keeps the later
        // subtraction of the head from wrapping.
        if (!holdShared(fd) || ::fstat(fd, &info) != 0 || info.st_uid != geteuid() ||
            (info.st_mode & 077) != 0 ||
            (!isNew && static_cast<std::size_t>(info.st_size) < kHeadBytes))
            return refuse();
        // An existing segment keeps its own size, whatever the caller asked for. A new mapping of
        // 4096 bytes takes 64 + 4096 = 4160.
        const std::size_t length =
            isNew ? kHeadBytes + payload : static_cast<std::size_t>(info.st_size);
        if (isNew && ::ftruncate(fd, static_cast<off_t>(length)) != 0)
            return refuse();
        void* base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (base == MAP_FAILED)
            return refuse();
        auto* head = static_cast<SegmentHead*>(base);
        // New memory is zero, so only the fields that differ need setting. In an existing segment
        // the kind must match, and the payload size it claims must fit behind the head, or views
        // would reach past its end.
        if (isNew) {
            head->kind = static_cast<std::uint32_t>(kind);
            head->bytes = payload;
        } else if (head->kind != static_cast<std::uint32_t>(kind) ||
                   head->bytes > length - kHeadBytes) {
            ::munmap(base, length);
            return refuse();
        }
        if (created)
            *created = isNew;
        return std::unique_ptr<Segment>(new Segment(path, fd, base, length));
    }

    // Anonymous memory with the same layout as a named segment, so the objects above it need not
    // tell them apart. It has no descriptor and no name, hence nothing to let go of but the
    // mapping.
    static std::unique_ptr<Segment> local(std::size_t payload) {
        void* base = ::mmap(nullptr, kHeadBytes + payload, PROT_READ | PROT_WRITE,
                            MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED)
            return nullptr;
        static_cast<SegmentHead*>(base)->bytes = payload;
        return std::unique_ptr<Segment>(new Segment("", -1, base, kHeadBytes + payload));
    }

    ~Segment() {
        ::munmap(mBase, mLength);
        // Only a named segment takes part in locking. The name goes here if this was the last hold
        // on it.
        if (mFd >= 0) {
            NamespaceLock lock(NamespaceLock::Use::letGo);
            letGo(mFd, mPath);
        }
    }
    Segment(const Segment&) = delete;
    Segment& operator=(const Segment&) = delete;

    SegmentHead* head() const { return static_cast<SegmentHead*>(mBase); }
    char* payload() const { return static_cast<char*>(mBase) + kHeadBytes; }
    const std::string& path() const { return mPath; }
    std::size_t payloadBytes() const { return static_cast<std::size_t>(head()->bytes); }

private:
    Segment(std::string path, int fd, void* base, std::size_t length)
        : mPath(std::move(path)), mFd(fd), mBase(base), mLength(length) {}
    std::string mPath;
    int mFd; // holds the shared lock; -1 for a local segment
    void* mBase;
    std::size_t mLength;
};

// ---- events and mutexes --------------------------------------------------

struct SyncState {
    // Lies in shared memory and guards all the fields below, also between processes.
    pthread_mutex_t lock;
    pthread_cond_t changed;
    // Used by events only: when set, a wait leaves the event signalled.
    std::int32_t manualReset;
    std::int32_t signaled;
    std::int32_t ownerPid; // mutex: 0 = free
    // Ownership is by thread, so the process id alone does not make a caller the owner.
    std::int32_t ownerThread;
    // How many releases the owner still owes before the mutex is free.
    std::uint32_t recursion;
    std::uint32_t signals; // sets of an event, releases of a mutex
    std::uint32_t waits;   // waits that took the object
};
static_assert(sizeof(SyncState) <= 4096);

void initState(SyncState* state, bool manualReset, bool signaled) {
    pthread_mutexattr_t mattr;
    pthread_mutexattr_init(&mattr);
    // Without this the lock would be valid only among threads of the process that set it up.
    pthread_mutexattr_setpshared(&mattr, PTHREAD_PROCESS_SHARED);
    // When a process dies holding the lock, the next one to lock it is told so instead of blocking
    // for ever.
    pthread_mutexattr_setrobust(&mattr, PTHREAD_MUTEX_ROBUST);
    pthread_mutex_init(&state->lock, &mattr);
    pthread_mutexattr_destroy(&mattr);
    pthread_condattr_t cattr;
    pthread_condattr_init(&cattr);
    pthread_condattr_setpshared(&cattr, PTHREAD_PROCESS_SHARED);
    // monotonicTime supplies the deadlines, so the condition has to measure by the same clock; its
    // default is the wall clock.
    pthread_condattr_setclock(&cattr, CLOCK_MONOTONIC);
    pthread_cond_init(&state->changed, &cattr);
    pthread_condattr_destroy(&cattr);
    // The owner and recursion fields are not set: both ways of making a segment give zeroed
    // memory, and zero means free.
    state->manualReset = manualReset;
    state->signaled = signaled;
    state->signals = 0;
    state->waits = 0;
}

timespec monotonicTime(win::Deadline deadline) {
    // steady_clock is CLOCK_MONOTONIC on this platform.
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch()).count();
    // 1500000000 nanoseconds become 1 second and 500000000 nanoseconds; the second part must stay
    // below one second.
    return timespec{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

// The kernel's thread id, a plain number that other processes can read in shared memory.
int currentThreadId() {
    return static_cast<int>(::gettid());
}

// An event or a mutex behind a handle. The state lives in the segment, so several of these
// objects, in one process or many, can stand for the same event or mutex.
class SyncObject : public win::KernelObject {
public:
    SyncObject(Kind kind, std::unique_ptr<Segment> segment)
        : mKind(kind), mSegment(std::move(segment)) {}
    Kind kind() const { return mKind; }
    SyncState* state() const { return reinterpret_cast<SyncState*>(mSegment->payload()); }

    // Runs body with the state lock held; a lock left by a dead process is taken over.
    template <class Body>
    auto locked(Body body) {
        // The lock is held in this case as well, but has to be marked consistent before it is
        // unlocked, or nobody could lock it again.
        if (pthread_mutex_lock(&state()->lock) == EOWNERDEAD)
            pthread_mutex_consistent(&state()->lock);
        // The body must answer a value, and must not call locked again, since the lock is not
        // recursive.
        auto result = body(state());
        pthread_mutex_unlock(&state()->lock);
        return result;
    }

    DWORD tryAcquire() override {
        return locked([this](SyncState* s) { return takeLocked(s); });
    }

    DWORD waitUntil(win::Deadline deadline) override {
        // The state lock is held from each look to the start of the sleep, which drops it and
        // takes it back on waking. A signal therefore cannot slip in between unseen.
        return locked([&](SyncState* s) {
            for (;;) {
                const DWORD taken = takeLocked(s);
                if (taken != WAIT_TIMEOUT)
                    return taken;
                // A mutex owner that dies wakes nobody: look again now and then.
                const auto wake =
                    mKind == Kind::mutex
                        ? std::min(deadline, Clock::now() + std::chrono::milliseconds(50))
                        : deadline;
                const timespec until = monotonicTime(wake);
                const int rc = pthread_cond_timedwait(&s->changed, &s->lock, &until);
                // A mutex wait sleeps at most 50 milliseconds at a time; the end of such a slice
                // is not the deadline. After the real deadline there is one last try, in case the
                // object came free just then.
                if (rc == ETIMEDOUT && wake < deadline)
                    continue;
                if (rc == EOWNERDEAD)
                    pthread_mutex_consistent(&s->lock);
                else if (rc == ETIMEDOUT)
                    return takeLocked(s);
            }
        });
    }

private:
    // Counts each successful take, including repeated takes by the owner and the first take of a
    // mutex that is created owned.
    DWORD takeLocked(SyncState* s) {
        const DWORD taken = acquireLocked(s);
        if (taken != WAIT_TIMEOUT)
            ++s->waits;
        return taken;
    }

    DWORD acquireLocked(SyncState* s) {
        if (mKind == Kind::event) {
            if (!s->signaled)
                return WAIT_TIMEOUT;
            // An auto-reset event is used up by the wait that takes it, so of all the waiters
            // woken by one SetEvent a single one gets through.
            if (!s->manualReset)
                s->signaled = 0;
            return WAIT_OBJECT_0;
        }
        const int pid = static_cast<int>(::getpid());
        // The owner may take the mutex again without blocking and then has to release it once for
        // each take.
        if (s->ownerPid == pid && s->ownerThread == currentThreadId()) {
            ++s->recursion;
            return WAIT_OBJECT_0;
        }
        DWORD result = WAIT_OBJECT_0;
        if (s->ownerPid != 0) {
            // Only ESRCH proves that the owner is gone. Any other error, such as lacking
            // permission to signal it, counts as alive and the caller has to wait.
            if (::kill(s->ownerPid, 0) == 0 || errno != ESRCH)
                return WAIT_TIMEOUT;
            // The caller still becomes the owner below; the different answer tells it that the
            // data guarded by the mutex may be half changed.
            result = WAIT_ABANDONED_0; // its owner died holding it
        }
        s->ownerPid = pid;
        s->ownerThread = currentThreadId();
        s->recursion = 1;
        return result;
    }

    Kind mKind;
    std::unique_ptr<Segment> mSegment;
};

// Counts the unnamed objects made while a failure is scripted.
bool unnamedFails() {
    std::lock_guard lock(gStateMutex);
    // With 3 set, two objects are made, the third fails and the counter rests at 0. At 0 the first
    // half of the test stops it from going negative.
    return gUnnamedToFail > 0 && --gUnnamedToFail == 0;
}

// The common way into events and mutexes, for creating and for opening. A null or empty name makes
// a private object, which no other caller can open.
HANDLE openSync(Kind kind, const wchar_t* name, bool create, bool manualReset, bool initial) {
    if (nameFails(name) || ((!name || !*name) && unnamedFails()))
        return nullptr;
    // Starts as true because an unnamed segment is always new; for a named one the open call sets
    // the answer.
    bool created = true;
    std::unique_ptr<Segment> segment =
        name && *name ? Segment::open(kind, name, create, sizeof(SyncState), &created)
                      : Segment::local(sizeof(SyncState));
    if (!segment)
        return nullptr;
    auto object = std::make_shared<SyncObject>(kind, std::move(segment));
    // An object that was already there keeps its state: the reset mode and the initial state asked
    // for count only for its creator.
    if (created) {
        initState(object->state(), manualReset, kind == Kind::event && initial);
        // Goes through the normal take, so the owner, the recursion and the count of waits are set
        // as by any wait.
        if (kind == Kind::mutex && initial)
            object->tryAcquire();
    }
    return win::addHandle(object);
}

// A handle of another type gives null, so a mutex handle passed to SetEvent fails instead of
// changing the mutex.
std::shared_ptr<SyncObject> syncOf(HANDLE handle, Kind kind) {
    auto object = win::objectAs<SyncObject>(handle);
    return object && object->kind() == kind ? object : nullptr;
}

BOOL setEventState(HANDLE handle, bool signaled) {
    auto event = syncOf(handle, Kind::event);
    if (!event)
        return FALSE;
    return event->locked([signaled](SyncState* s) {
        s->signaled = signaled;
        if (signaled) {
            ++s->signals;
            // All waiters are woken, as a manual-reset event lets each of them through. For an
            // auto-reset event the first to get the lock takes it and the rest sleep again.
            pthread_cond_broadcast(&s->changed);
        }
        return TRUE;
    });
}

// ---- file mappings -------------------------------------------------------

class MappingObject : public win::KernelObject {
public:
    // The name is kept as the caller gave it, since scripted view failures are looked up by it.
    MappingObject(std::unique_ptr<Segment> segment, std::wstring name)
        : mSegment(std::move(segment)), mName(std::move(name)) {}
    Segment& segment() const { return *mSegment; }
    const std::wstring& name() const { return mName; }

private:
    std::unique_ptr<Segment> mSegment;
    std::wstring mName;
};

// What is needed to undo one view after its mapping handle is closed: the full mapping, and a
// descriptor with a shared lock of its own.
struct View {
    void* base;
    std::size_t length; // of the whole segment, head included
    int fd;             // a view holds its mapping as a handle does
    std::string path;
};
// Guards the table below. Its keys are the addresses handed to callers, which lie one head behind
// the start of the real mapping.
std::mutex gViewMutex;
std::unordered_map<const void*, View> gViews;

HANDLE openMapping(const wchar_t* name, bool create, std::size_t bytes) {
    if (nameFails(name))
        return nullptr;
    std::unique_ptr<Segment> segment =
        name && *name ? Segment::open(Kind::mapping, name, create, bytes, nullptr)
                      : Segment::local(bytes);
    if (!segment)
        return nullptr;
    return win::addHandle(std::make_shared<MappingObject>(std::move(segment), name ? name : L""));
}

// INFINITE becomes the wait limit with capped set; 5000 stays 5000 with capped clear. The flag
// lets the caller report a wait that was cut short as a failure and not as a timeout.
DWORD cappedMilliseconds(DWORD milliseconds, bool* capped) {
    std::lock_guard lock(gStateMutex);
    *capped = milliseconds == INFINITE;
    return *capped ? static_cast<DWORD>(gWaitLimit.count()) : milliseconds;
}

} // namespace

HANDLE CreateEventW(void*, BOOL manualReset, BOOL initialState, const wchar_t* name) {
    return openSync(Kind::event, name, true, manualReset, initialState);
}

HANDLE OpenEventW(DWORD, BOOL, const wchar_t* name) {
    // Opening needs a name, as an unnamed object cannot be found from outside.
    return name && *name ? openSync(Kind::event, name, false, false, false) : nullptr;
}

BOOL SetEvent(HANDLE event) {
    return setEventState(event, true);
}
BOOL ResetEvent(HANDLE event) {
    return setEventState(event, false);
}

HANDLE CreateMutexW(void*, BOOL initialOwner, const wchar_t* name) {
    return openSync(Kind::mutex, name, true, false, initialOwner);
}

HANDLE OpenMutexW(DWORD, BOOL, const wchar_t* name) {
    return name && *name ? openSync(Kind::mutex, name, false, false, false) : nullptr;
}

BOOL ReleaseMutex(HANDLE handle) {
    auto mutex = syncOf(handle, Kind::mutex);
    if (!mutex)
        return FALSE;
    return mutex->locked([](SyncState* s) {
        // Only the owning thread may release; any other caller gets FALSE and changes nothing.
        if (s->ownerPid != static_cast<int>(::getpid()) || s->ownerThread != currentThreadId())
            return FALSE;
        ++s->signals;
        // After two takes the first release leaves the owner in place; the second clears it and
        // wakes the waiters.
        if (--s->recursion == 0) {
            s->ownerPid = 0;
            s->ownerThread = 0;
            pthread_cond_broadcast(&s->changed);
        }
        return TRUE;
    });
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* list, BOOL waitAll, DWORD milliseconds) {
    // Waiting for all objects together is not offered and fails at once, as an empty list does.
    if (count == 0 || !list || waitAll)
        return WAIT_FAILED;
    // These references keep the objects alive through the wait, even if another thread closes a
    // handle meanwhile. Every handle is looked up before anything is taken, so a bad one fails the
    // call without side effects.
    std::vector<std::shared_ptr<win::KernelObject>> objects;
    for (DWORD i = 0; i < count; ++i) {
        objects.push_back(win::objectOf(list[i]));
        if (!objects.back())
            return WAIT_FAILED;
    }
    bool capped = false;
    const DWORD limit = cappedMilliseconds(milliseconds, &capped);
    const auto deadline = Clock::now() + std::chrono::milliseconds(limit);
    // One object blocks in its own primitive; several are polled in short
    // slices on the first, since they share no primitive.
    const auto slice = std::chrono::milliseconds(count == 1 ? limit : 2);
    for (;;) {
        // The lowest index that is ready wins. The index is added to the answer, so an abandoned
        // mutex at index 2 gives WAIT_ABANDONED_0 + 2.
        for (DWORD i = 0; i < count; ++i) {
            const DWORD taken = objects[i]->tryAcquire();
            if (taken == WAIT_FAILED)
                return WAIT_FAILED;
            if (taken != WAIT_TIMEOUT)
                return taken + i;
        }
        // The time is looked at after the round of tries, so a wait of 0 milliseconds still tries
        // each object once.
        const auto now = Clock::now();
        if (now >= deadline)
            return capped ? WAIT_FAILED : WAIT_TIMEOUT;
        // With several objects this sleeps on the first for at most 2 milliseconds, then all are
        // tried again. An answer from here belongs to index 0, so nothing is added to it.
        const DWORD first = objects[0]->waitUntil(std::min(deadline, now + slice));
        if (first != WAIT_TIMEOUT)
            return first;
    }
}

HANDLE CreateFileMappingW(HANDLE file, void*, DWORD, DWORD sizeHigh, DWORD sizeLow,
                          const wchar_t* name) {
    // The two halves form a 64-bit size: high 1 and low 0 mean 4294967296 bytes.
    const std::uint64_t bytes = (static_cast<std::uint64_t>(sizeHigh) << 32) | sizeLow;
    // Only memory without a file behind it is offered, and its size must not be zero.
    if (file != INVALID_HANDLE_VALUE || bytes == 0)
        return nullptr;
    return openMapping(name, true, static_cast<std::size_t>(bytes));
}

HANDLE OpenFileMappingW(DWORD, BOOL, const wchar_t* name) {
    return name && *name ? openMapping(name, false, 0) : nullptr;
}

void* MapViewOfFile(HANDLE handle, DWORD access, DWORD offsetHigh, DWORD offsetLow,
                    std::size_t bytes) {
    auto mapping = win::objectAs<MappingObject>(handle);
    // Views start at the beginning of the mapping; any other offset is refused.
    if (!mapping || offsetHigh || offsetLow || nameFails(mapping->name().c_str()) ||
        viewFails(mapping->name()))
        return nullptr;
    Segment& segment = mapping->segment();
    const std::size_t size = segment.payloadBytes();
    // The size asked for is only checked against the payload. The view covers the whole payload
    // whatever smaller size was given.
    if (bytes > size)
        return nullptr;
    // Map again on its own, so the view outlives the mapping handle as it does on Windows.
    const int prot = (access & FILE_MAP_WRITE) ? PROT_READ | PROT_WRITE : PROT_READ;
    const std::size_t length = kHeadBytes + size;
    if (segment.path().empty())
        return nullptr; // views are only made of named mappings here
    // Keeps the name from being removed between opening it again and taking the view's own shared
    // lock.
    NamespaceLock lock;
    const int fd = lock.held()
                       ? ::shm_open(segment.path().c_str(),
                                    ((prot & PROT_WRITE) ? O_RDWR : O_RDONLY) | O_CLOEXEC, 0)
                       : -1;
    if (fd < 0)
        return nullptr;
    void* base = holdShared(fd) ? ::mmap(nullptr, length, prot, MAP_SHARED, fd, 0) : MAP_FAILED;
    if (base == MAP_FAILED) {
        ::close(fd);
        return nullptr;
    }
    void* view = static_cast<char*>(base) + kHeadBytes;
    // The view lock is taken while the namespace lock is held; code that needs both must keep to
    // this order.
    std::lock_guard views(gViewMutex);
    gViews[view] = View{base, length, fd, segment.path()};
    return view;
}

SIZE_T VirtualQuery(const void* address, MEMORY_BASIC_INFORMATION* info, SIZE_T length) {
    if (!info || length < sizeof *info)
        return 0;
    const auto* wanted = static_cast<const char*>(address);
    std::lock_guard lock(gViewMutex);
    // Any address inside a view is accepted, not just its start. The answer describes the whole
    // payload, so a segment of 4160 bytes gives a region of 4096.
    for (const auto& [start, view] : gViews) {
        const auto* begin = static_cast<const char*>(start);
        const std::size_t size = view.length - kHeadBytes;
        if (wanted < begin || wanted >= begin + size)
            continue;
        *info = MEMORY_BASIC_INFORMATION{};
        info->BaseAddress = const_cast<char*>(begin);
        info->AllocationBase = info->BaseAddress;
        info->RegionSize = size;
        info->State = MEM_COMMIT;
        info->Type = MEM_MAPPED;
        return sizeof *info;
    }
    return 0;
}

BOOL UnmapViewOfFile(const void* view) {
    // The entry is taken out under the view lock, which is dropped before the namespace lock is
    // taken. Holding both here would reverse the order in MapViewOfFile and could block both
    // threads. Once it is out, a second call with the same address finds nothing and answers
    // FALSE.
    View found{};
    {
        std::lock_guard lock(gViewMutex);
        auto it = gViews.find(view);
        if (it == gViews.end())
            return FALSE;
        found = it->second;
        gViews.erase(it);
    }
    ::munmap(found.base, found.length);
    NamespaceLock lock(NamespaceLock::Use::letGo);
    letGo(found.fd, found.path);
    return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
    // Declared outside the block because destroying the object may wait for the namespace lock,
    // and other users of the table should not wait with it.
    std::shared_ptr<win::KernelObject> closed;
    {
        HandleTable& table = handles();
        std::lock_guard lock(table.mutex);
        auto it = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == table.objects.end())
            return FALSE;
        closed = std::move(it->second);
        table.objects.erase(it);
    }
    return TRUE; // the object goes with its last reference, outside the table lock
}

namespace win {

HANDLE addHandle(std::shared_ptr<KernelObject> object) {
    HandleTable& table = handles();
    std::lock_guard lock(table.mutex);
    const std::uintptr_t value = table.next;
    table.next += 4;
    table.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

// The caller gets a reference of its own, so a close in another thread cannot destroy the object
// while it is in use. An unknown handle gives null.
std::shared_ptr<KernelObject> objectOf(HANDLE handle) {
    HandleTable& table = handles();
    std::lock_guard lock(table.mutex);
    auto it = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == table.objects.end() ? nullptr : it->second;
}

std::string objectNamespace() {
    // Read again on each call, so a change of the variable takes effect at once. A value of
    // "a/b.c" comes out as "abc".
    const char* value = std::getenv("KORV_OBJECT_NAMESPACE");
    std::string name = value ? value : "";
    // Keep it usable inside object and socket names.
    name.erase(
        std::remove_if(name.begin(), name.end(),
                       [](unsigned char c) { return !std::isalnum(c) && c != '-' && c != '_'; }),
        name.end());
    return name;
}

std::string objectNamespaceFolder() {
    const std::string user = userTempFolder();
    if (user.empty())
        return {};
    const std::string ns = objectNamespace();
    return privateFolder(user + "objects-" + (ns.empty() ? std::string("default") : ns));
}

void removeStaleObjects() {
    NamespaceLock lock;
    const std::string prefix = shmPrefix();
    if (!lock.held() || prefix.empty())
        return;
    // On Linux the shared memory objects appear as files in this folder, which is how leftovers
    // are found without knowing their names.
    DIR* dir = ::opendir("/dev/shm");
    if (!dir)
        return;
    while (dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0)
            continue;
        const std::string path = std::string("/") + entry->d_name;
        // No shared lock is taken on this descriptor, so letGo removes the name only if no living
        // process holds the segment; one in use is merely closed again.
        const int fd = ::shm_open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
        if (fd >= 0)
            letGo(fd, path);
    }
    ::closedir(dir);
}

} // namespace win

namespace kotest {

void setObjectNamespace(const std::string& name) {
    ::setenv("KORV_OBJECT_NAMESPACE", name.c_str(), 1);
}

// Removes the names whether or not someone holds them, unlike removeStaleObjects. Processes that
// have an object mapped can go on using their memory.
void removeObjectNamespace() {
    // A namespace that is not there has nothing to remove; looking must not make it.
    if (existingNamespaceFolder().empty())
        return;
    // The objects go before the folder's files, because the prefix that finds them depends on the
    // key file kept there.
    const std::string prefix = shmPrefix();
    if (DIR* dir = prefix.empty() ? nullptr : ::opendir("/dev/shm")) {
        while (dirent* entry = ::readdir(dir))
            if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
                ::shm_unlink((std::string("/") += entry->d_name).c_str());
        ::closedir(dir);
    }
    const std::string folder = win::objectNamespaceFolder();
    if (folder.empty())
        return;
    if (DIR* dir = ::opendir(folder.c_str())) {
        // A folder must be empty before rmdir can remove it, so the key and the lock file are
        // deleted first.
        while (dirent* entry = ::readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                ::unlink((folder + entry->d_name).c_str());
        ::closedir(dir);
    }
    ::rmdir(folder.c_str());
}

void failSyncObject(const std::wstring& name) {
    std::lock_guard lock(gStateMutex);
    gFailingNames.insert(name);
}

void failMappingView(const std::wstring& name) {
    std::lock_guard lock(gStateMutex);
    gFailingViews.insert(name);
}

void failUnnamedSyncObject(int nth) {
    std::lock_guard lock(gStateMutex);
    gUnnamedToFail = nth;
}

ObjectCounts objectCounts(const std::wstring& name) {
    // An event is tried first, then a mutex. Nothing is created, and when neither exists both
    // counts are zero.
    for (Kind kind : {Kind::event, Kind::mutex}) {
        std::unique_ptr<Segment> segment =
            name.empty() ? nullptr : Segment::open(kind, name.c_str(), false, 0, nullptr);
        if (!segment)
            continue;
        // A temporary object without a handle. Reading takes the state lock but not the event or
        // mutex itself, so looking does not change the counts.
        SyncObject object(kind, std::move(segment));
        return object.locked([](SyncState* s) { return ObjectCounts{s->signals, s->waits}; });
    }
    return {};
}

long long mappingSize(const std::wstring& name) {
    const std::string path = shmName("map", name.c_str());
    const int fd = path.empty() ? -1 : ::shm_open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    struct stat info {};
    const bool ok = ::fstat(fd, &info) == 0;
    ::close(fd);
    // The head is taken off: a segment of 4160 bytes answers 4096. A mapping that is missing or
    // cannot be examined answers -1.
    return ok ? static_cast<long long>(info.st_size) - static_cast<long long>(kHeadBytes) : -1;
}

void setWaitLimit(std::chrono::milliseconds limit) {
    std::lock_guard lock(gStateMutex);
    gWaitLimit = limit;
}

// Clears the scripted failures and restores the wait limit; open handles, views and the namespace
// stay as they are.
void resetSync() {
    std::lock_guard lock(gStateMutex);
    gFailingNames.clear();
    gFailingViews.clear();
    gUnnamedToFail = 0;
    gWaitLimit = kDefaultWaitLimit;
}

} // namespace kotest
