/*
 * Turns host callbacks into strings kept in arrival order, so a test can compare a whole run with
 * one expected list. The editor and document reactors write to an EventLog the test owns; given
 * the same log, they show how their notifications interleave. The test must register a reactor
 * with the host before anything is recorded.
 */
#pragma once
// Reactors that log every notification they get, as one line of text each.

#include "kocore/KoApDocManager.h"
#include "kocore/KoEditorReactor.h"
#include "win/Utf16.h"

#include <string>
#include <vector>

class EventLog {
public:
    void add(const std::string& event) { mEvents.push_back(event); }
    const std::vector<std::string>& events() const { return mEvents; }

private:
    std::vector<std::string> mEvents;
};

class RecordingEditorReactor : public KoEditorReactor {
public:
    explicit RecordingEditorReactor(EventLog& log) : mLog(log) {}
    void dwgFileOpened(KoDbDatabase*, const wchar_t* name) override {
        mLog.add("dwgFileOpened " + win::toUtf8(name));
    }
    // The database is not named, so the log can't tell which of several is going away.
    void databaseToBeDestroyed(KoDbDatabase*) override { mLog.add("databaseToBeDestroyed"); }
    void commandWillStart(const wchar_t* name) override {
        mLog.add("commandWillStart " + win::toUtf8(name));
    }
    void commandEnded(const wchar_t* name) override {
        mLog.add("commandEnded " + win::toUtf8(name));
    }
    void commandFailed(const wchar_t* name) override {
        mLog.add("commandFailed " + win::toUtf8(name));
    }
    void sysVarChanged(const wchar_t* name, bool success) override {
        mLog.add("sysVarChanged " + win::toUtf8(name) + (success ? " ok" : " failed"));
    }

private:
    // Held by reference: the log must be created before the reactor and outlive it.
    EventLog& mLog;
};

class RecordingDocReactor : public KoApDocManagerReactor {
public:
    explicit RecordingDocReactor(EventLog& log) : mLog(log) {}
    void documentCreated(KoApDocument* d) override { mLog.add("documentCreated " + name(d)); }
    void documentToBeDestroyed(KoApDocument* d) override {
        mLog.add("documentToBeDestroyed " + name(d));
    }
    void documentActivated(KoApDocument* d) override { mLog.add("documentActivated " + name(d)); }

private:
    // The name is read during the callback, so the document must still be whole when
    // documentToBeDestroyed arrives.
    static std::string name(KoApDocument* d) { return win::toUtf8(d->fileName()); }
    EventLog& mLog;
};
