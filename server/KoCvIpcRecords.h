#pragma once
// The error records of the shared-memory transfer: one source file, and a line
// of its own for each step that can fail.

namespace KoCvIpcRecords {

inline constexpr const char* kFile = "InterProcCommUtil";

// The transfer's own objects and threads.
inline constexpr int kEventNotCreated = 131;
inline constexpr int kMutexNotCreated = 148;
inline constexpr int kThreadNotStarted = 236;
inline constexpr int kQueueNotLocked = 311;
// The single read.
inline constexpr int kFullEventNotOpened = 546;
inline constexpr int kNoBlockCame = 551;
inline constexpr int kEmptyEventNotOpened = 562;
// The read of the block in the mapping.
inline constexpr int kMappingNotOpened = 605;
inline constexpr int kMappingNotMapped = 612;
inline constexpr int kBlockBeyondView = 618;

} // namespace KoCvIpcRecords
