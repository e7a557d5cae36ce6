/*
 * Declares an abstract stream of typed values in which each read has a write for the same type, so
 * a reader can retrace a writer's calls in the same sequence. Every operation answers a
 * KoGe::ErrorStatus, and a value read comes back through a pointer, so callers check the status
 * before they use the value. The class holds no data of its own: position, buffering and byte
 * layout belong to the derived class.
 */
#pragma once
// The filer through which KoGeFileIO writes and reads geometry fields. A
// concrete filer decides where the bytes go; the operations are virtual in
// exactly this order, the destructor last. Reads leave their destination as
// it was when they answer anything but kOk. Nothing is out of line, so a
// filer of a known class costs no call into this library.

#include "koge/KoGe.h"
#include "koge/KoGePoint2d.h"
#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector2d.h"
#include "koge/KoGeVector3d.h"

#include <cstdint>

// The trailing numbers give each operation's place in the virtual table. Adding, removing or
// moving an entry shifts those after it, and callers compiled against the old order would then
// reach the wrong function.
class KoGeFiler {
public:
    virtual KoGe::ErrorStatus readBool(bool* value) = 0;                              // 1
    virtual KoGe::ErrorStatus writeBool(bool value) = 0;                              // 2
    virtual KoGe::ErrorStatus readChar(char* value) = 0;                              // 3
    virtual KoGe::ErrorStatus writeChar(char value) = 0;                              // 4
    virtual KoGe::ErrorStatus readInt8(std::int8_t* value) = 0;                       // 5
    virtual KoGe::ErrorStatus writeInt8(std::int8_t value) = 0;                       // 6
    // Passes no value to or from the caller, only a status.
    virtual KoGe::ErrorStatus readAlignment() = 0;                                    // 7
    virtual KoGe::ErrorStatus writeAlignment() = 0;                                   // 8
    virtual KoGe::ErrorStatus readInt16(std::int16_t* value) = 0;                     // 9
    virtual KoGe::ErrorStatus writeInt16(std::int16_t value) = 0;                     // 10
    virtual KoGe::ErrorStatus readInt32(std::int32_t* value) = 0;                     // 11
    virtual KoGe::ErrorStatus writeInt32(std::int32_t value) = 0;                     // 12
    virtual KoGe::ErrorStatus readUInt8(std::uint8_t* value) = 0;                     // 13
    virtual KoGe::ErrorStatus writeUInt8(std::uint8_t value) = 0;                     // 14
    virtual KoGe::ErrorStatus readUInt16(std::uint16_t* value) = 0;                   // 15
    virtual KoGe::ErrorStatus writeUInt16(std::uint16_t value) = 0;                   // 16
    virtual KoGe::ErrorStatus readUInt32(std::uint32_t* value) = 0;                   // 17
    virtual KoGe::ErrorStatus writeUInt32(std::uint32_t value) = 0;                   // 18
    virtual KoGe::ErrorStatus readDouble(double* value) = 0;                          // 19
    virtual KoGe::ErrorStatus writeDouble(double value) = 0;                          // 20
    // Points and vectors travel whole, which leaves the order and encoding of their components to
    // the concrete filer.
    virtual KoGe::ErrorStatus readPoint2d(KoGePoint2d* value) = 0;                    // 21
    virtual KoGe::ErrorStatus writePoint2d(const KoGePoint2d& value) = 0;             // 22
    virtual KoGe::ErrorStatus readPoint3d(KoGePoint3d* value) = 0;                    // 23
    virtual KoGe::ErrorStatus writePoint3d(const KoGePoint3d& value) = 0;             // 24
    virtual KoGe::ErrorStatus readVector2d(KoGeVector2d* value) = 0;                  // 25
    virtual KoGe::ErrorStatus writeVector2d(const KoGeVector2d& value) = 0;           // 26
    virtual KoGe::ErrorStatus readVector3d(KoGeVector3d* value) = 0;                  // 27
    virtual KoGe::ErrorStatus writeVector3d(const KoGeVector3d& value) = 0;           // 28
    virtual KoGe::ErrorStatus flush() = 0;                                            // 29
    // A void pointer carries no size, so the caller vouches that the buffer holds count bytes. The
    // signed 32-bit count limits one call to 2,147,483,647; larger blocks have to be split.
    virtual KoGe::ErrorStatus readBytes(void* buffer, std::int32_t count) = 0;        // 30
    virtual KoGe::ErrorStatus writeBytes(const void* buffer, std::int32_t count) = 0; // 31
    // Virtual, so a derived filer can be deleted through a KoGeFiler pointer. Some ABIs give a
    // destructor more than one table entry; in last place it cannot shift the others.
    virtual ~KoGeFiler() = default;                                                   // 32

protected:
    // Construction and copying are open to derived classes only, so no caller can assign one filer
    // to another through base references.
    KoGeFiler() = default;
    KoGeFiler(const KoGeFiler&) = default;
    KoGeFiler& operator=(const KoGeFiler&) = default;
};
