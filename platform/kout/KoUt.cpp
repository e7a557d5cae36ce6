/*
 * Turns the thread's last system error into a short English sentence. GetLastError is read before
 * anything else runs, since a later system call could replace the code.
 */
#include "kout/KoUt.h"

#include "win/Library.h"

KoString KoUt::GetSystemErrorMessage() {
    DWORD code = GetLastError();
    switch (code) {
    case ERROR_SUCCESS:
        return L"The operation completed";
    case ERROR_FILE_NOT_FOUND:
        return L"The file was not found";
    case ERROR_INVALID_HANDLE:
        return L"The handle is not valid";
    case ERROR_NOT_ENOUGH_MEMORY:
        return L"There is not enough memory";
    case ERROR_BAD_FORMAT:
        return L"The file is not in a format that can be read";
    case ERROR_INVALID_PARAMETER:
        return L"A parameter is not valid";
    case ERROR_MOD_NOT_FOUND:
        return L"The library was not found";
    case ERROR_PROC_NOT_FOUND:
        return L"The procedure was not found";
    case ERROR_DLL_INIT_FAILED:
        return L"The library failed to initialise";
    default:
        // A code outside the list still shows its number: 5 gives "System error 5".
        return KoString::format(L"System error %u", code);
    }
}
