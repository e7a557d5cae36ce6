#pragma once
// The host core's way to the graphics manager.

class KoGsManager;
class KoGsView;

// The graphics manager for a view (null: the host's default one); null while
// the host has no graphics manager.
KoGsManager* kogsGetGsManager(KoGsView* view);
