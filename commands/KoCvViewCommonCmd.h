#pragma once
// Base of every command object that creates or edits a drawing view. A command
// function builds one on its own stack, runs execute() once and destroys it.

class KoApDocument;

class KoCvViewCommonCmd {
public:
    // The command works on the host's current document.
    KoCvViewCommonCmd();
    virtual ~KoCvViewCommonCmd();
    KoCvViewCommonCmd(const KoCvViewCommonCmd&) = delete;
    KoCvViewCommonCmd& operator=(const KoCvViewCommonCmd&) = delete;

    // The whole command body.
    virtual void execute() = 0;

    // The document the body worked on; still held after execute() returns.
    KoApDocument* document() const { return mDocument; }

private:
    KoApDocument* mDocument;
};
