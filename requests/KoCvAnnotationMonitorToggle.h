#pragma once
// The module-wide annotation-monitor toggle: the sibling module "KoDim.zmx"
// is asked to bring its associative annotations up to date only every second
// time a view's representation changes, and at once before the requests and
// erasures that need them current. Main thread only.

class KoCvAnnotationMonitorToggle {
public:
    static bool isSet() { return msSet; }

    // A clear toggle is set and nothing else happens; a set one is an update.
    static void step();
    // When "KoDim.zmx" is loaded: its "KoAnnoMonitorUpdate" (looked up anew
    // each time) is called when it exports one, and the toggle is cleared.
    // Without that module the toggle keeps its value.
    static void update();

    // Clears the toggle (a new module, or a test).
    static void reset() { msSet = false; }

private:
    static bool msSet;
};
