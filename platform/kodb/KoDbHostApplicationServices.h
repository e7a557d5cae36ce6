#pragma once
// The host application services of the database library: the working
// database (the one the layout manager and "current" queries act on).

class KoDbDatabase;

class KoDbHostApplicationServices {
public:
    KoDbDatabase* workingDatabase() const { return mWorking; }
    // The host sets it when a document becomes current; null clears it.
    void setWorkingDatabase(KoDbDatabase* database) { mWorking = database; }

private:
    KoDbDatabase* mWorking = nullptr;
};

KoDbHostApplicationServices* kodbHostApplicationServices();
