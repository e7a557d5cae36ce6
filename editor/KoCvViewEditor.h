#pragma once
// The exported view-editor interface. The document state keeps a pointer to
// the running command's editor and hands it out; the property operations
// come with the editor itself.

class KoCvViewEditor {
public:
    KoCvViewEditor() = default;
    KoCvViewEditor(const KoCvViewEditor&) = delete;
    KoCvViewEditor& operator=(const KoCvViewEditor&) = delete;
    virtual ~KoCvViewEditor() = default;

    // The editor's document became current again; the creation commands
    // refresh their ribbon data items here while their place jig runs.
    virtual void documentActivated() {}
};
