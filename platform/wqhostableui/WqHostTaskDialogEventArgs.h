#pragma once
// What a task-dialog callback is told.

enum class WqHostTaskDialogNotification {
    Created,
    ButtonClicked,
};

struct WqHostTaskDialogEventArgs {
    WqHostTaskDialogNotification notification = WqHostTaskDialogNotification::Created;
    // The pressed button's id for ButtonClicked; 0 otherwise.
    int buttonId = 0;

    friend bool operator==(const WqHostTaskDialogEventArgs&,
                           const WqHostTaskDialogEventArgs&) = default;
};
