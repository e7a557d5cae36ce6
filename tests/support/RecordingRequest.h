#pragma once
// A request of the test's own, scripted per test: each phase logs its name
// and does what the script says, so a test sees which phases ran, in which
// state, and what the run made of their results.

#include "requests/KoCvRequest.h"
#include "requests/KoCvRequestType.h"

#include <functional>
#include <string>
#include <vector>

// What the recording request does in each phase; the phases log their names.
struct RequestScript {
    int type = kMoveViewRequest;
    bool acceptContext = true;
    bool rollbackOnFailure = true;
    std::function<HRESULT()> begin;
    std::function<HRESULT()> execute;
    std::function<HRESULT()> end;
};

class RecordingRequest : public KoCvRequest {
public:
    static inline RequestScript script;
    static inline std::vector<std::string> log;
    static inline int destroyed = 0;
    static inline bool runningDuringPhases = false;
    static inline KoDbDatabase* databaseAtBegin = nullptr;

    // The types whose factory was asked, in order, and the last context given.
    static inline std::vector<int> made;
    static inline KoCvRequestContext* context = nullptr;

    static void reset() {
        script = RequestScript();
        log.clear();
        destroyed = 0;
        runningDuringPhases = false;
        databaseAtBegin = nullptr;
        made.clear();
        context = nullptr;
    }
    static KoCvRequest* create() { return new RecordingRequest; }
    // The factory of one type, which it logs.
    template <int Type>
    static KoCvRequest* createFor() {
        made.push_back(Type);
        return create();
    }

    ~RecordingRequest() override { ++destroyed; }
    int requestType() override { return script.type; }
    bool setContext(KoCvRequestContext* given) override {
        log.push_back("setContext");
        context = given;
        return script.acceptContext && KoCvRequest::setContext(given);
    }
    HRESULT begin() override {
        databaseAtBegin = database();
        return phase("begin", script.begin);
    }
    HRESULT execute(std::uint32_t documentId, std::int64_t&) override {
        return phase("execute " + std::to_string(documentId), script.execute);
    }
    HRESULT end() override { return phase("end", script.end); }
    bool rollbackOnFailure() override { return script.rollbackOnFailure; }

private:
    static HRESULT phase(const std::string& name, const std::function<HRESULT()>& body) {
        log.push_back(name);
        runningDuringPhases = KoCvRequest::isRequestRunning();
        return body ? body() : S_OK;
    }
};
