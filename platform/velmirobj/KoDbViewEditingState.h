#pragma once
// A scope during which a view is being edited through the module: what the
// library does to view reps meanwhile comes from the edit, not from the
// user. Scopes nest; the library is used on the main thread only.

class KoDbViewEditingState {
public:
    KoDbViewEditingState();
    ~KoDbViewEditingState();
    KoDbViewEditingState(const KoDbViewEditingState&) = delete;
    KoDbViewEditingState& operator=(const KoDbViewEditingState&) = delete;

    // Some scope is open.
    static bool isEditing();
};
