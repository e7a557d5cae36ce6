/*
 * Declares the callbacks through which add-on code follows drawings, commands and views. An object
 * is entered with KoEditor::addReactor, and KoEditor::notify then passes it to a callable that
 * picks the callback to run. The editor keeps a bare pointer and this class does not unregister
 * itself, so a reactor must be removed before it is destroyed.
 */
#pragma once
// Notifications of the host editor. Every one has an empty default.

#include "kodb/KoDbObjectId.h"
#include "kout/KoRxObject.h"

// Used here only by pointer and reference, so declarations suffice; a reactor that looks inside
// them includes their headers.
class KoDbDatabase;
class KoDbIdMapping;

class KoEditorReactor : public KoRxObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    // An override must match the parameter types exactly. Mark it override, or a mismatch compiles
    // as a new function and the empty default runs instead.
    virtual void dwgFileOpened(KoDbDatabase* database, const wchar_t* fileName);
    virtual void databaseToBeDestroyed(KoDbDatabase* database);
    virtual void beginSave(KoDbDatabase* database, const wchar_t* fileName);
    virtual void dxfInComplete(KoDbDatabase* database);
    virtual void endInsert(KoDbDatabase* database);
    virtual void beginDeepClone(KoDbDatabase* database, KoDbIdMapping& mapping);
    // Abort and end bring the mapping but not the database, so a reactor that needs the database
    // has to note it in beginDeepClone.
    virtual void abortDeepClone(KoDbIdMapping& mapping);
    virtual void endDeepClone(KoDbIdMapping& mapping);
    virtual void xrefSubcommandBindItem(KoDbDatabase* database, int activity,
                                        const KoDbObjectId& blockId);
    virtual void xrefSubcommandDetachItem(KoDbDatabase* database, int activity,
                                          const KoDbObjectId& blockId);
    virtual void xrefSubcommandReloadItem(KoDbDatabase* database, int activity,
                                          const KoDbObjectId& blockId);
    virtual void xrefSubcommandUnloadItem(KoDbDatabase* database, int activity,
                                          const KoDbObjectId& blockId);
    virtual void commandWillStart(const wchar_t* globalCommandName);
    virtual void commandEnded(const wchar_t* globalCommandName);
    virtual void commandCancelled(const wchar_t* globalCommandName);
    virtual void commandFailed(const wchar_t* globalCommandName);
    virtual void lispEnded();
    virtual void lispCancelled();
    virtual void sysVarChanged(const wchar_t* variableName, bool success);
    virtual void layoutToBeSwitched(const wchar_t* oldLayoutName, const wchar_t* newLayoutName);
    virtual void modelessOperationWillStart(const wchar_t* contextText);
    virtual void modelessOperationEnded(const wchar_t* contextText);
    virtual void viewChanged();

    // Called from inside beginSave: the drawing is not written (the other
    // reactors still hear beginSave).
    void vetoSave();
};
