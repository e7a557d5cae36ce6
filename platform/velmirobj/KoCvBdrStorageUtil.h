#pragma once
// Packing the server drawing file into the host drawing and unpacking it into
// a temporary file for the server to open.

#include "kout/KoString.h"
#include "kout/VornStatus.h"

class KoDbDatabase;

class KoCvBdrStorageUtil {
public:
    // File bytes -> stored data inside the drawing. eNullDatabase for null;
    // eRefused for an empty name; eOpenFailed when the file cannot be read;
    // eGeneralFailure when a test makes packing fail. Nothing stored then.
    static Vorn::ErrorStatus pack(KoDbDatabase* database, const KoString& fileName);
    // Stored data -> a file of the user's own (mode 0600; a link planted under
    // the name is not followed). eNullDatabase, eRefused as for pack;
    // eInvalidId when the drawing has no stored server drawing;
    // eGeneralFailure when the file cannot be written.
    static Vorn::ErrorStatus unpack(KoDbDatabase* database, const KoString& fileName);
    // A temporary file name in the user's private temporary folder, made from
    // the drawing's name (letters, digits, '-', '_' kept, others '_'), the
    // process and the database. uniqueName adds a fresh sequence number, so the
    // name differs from every earlier one; storedDocument false names a new
    // document that has no stored data yet. Empty without a database or folder.
    static KoString bdrFileName(KoDbDatabase* database, bool uniqueName, bool storedDocument);
};
