#pragma once
// What a request is run with: the base of every request context. The request
// takes the database when it is given the context.

class KoDbDatabase;

class KoCvRequestContext {
public:
    KoCvRequestContext() = default;
    explicit KoCvRequestContext(KoDbDatabase* database) : mDatabase(database) {}
    virtual ~KoCvRequestContext() = default;

    KoDbDatabase* database() const { return mDatabase; }
    void setDatabase(KoDbDatabase* database) { mDatabase = database; }

private:
    KoDbDatabase* mDatabase = nullptr;
};
