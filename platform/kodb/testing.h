#pragma once
// Test control of the database library.

#include "kodb/KoDbObjectId.h"

#include <string>

namespace kotest {

// Makes a variable unreadable (koedGetVar answers an error) until reset.
void setVariableUnreadable(const std::wstring& name, bool unreadable);
bool isVariableUnreadable(const std::wstring& name);
// Makes writes of a variable fail (KoRxVariable::setValue answers 3, koedSetVar
// an error) until reset.
void setVariableWriteRefused(const std::wstring& name, bool refused);
// Leaves a variable out of the dictionary (getVariable answers null, so
// koedGetVar and koedSetVar fail) until reset.
void setVariableMissing(const std::wstring& name, bool missing);
// Writes of the variable accepted since the reset.
int variableWrites(const std::wstring& name);
// Without a layout manager kodbLayoutManager answers null.
void setLayoutManagerMissing(bool missing);
// The layout manager refuses to create layouts / to change the current one.
void setLayoutCreationFails(bool fails);
void setLayoutSwitchFails(bool fails);

// Opening the object answers eOpenFailed until reset.
void setOpenRefused(const KoDbObjectId& id, bool refused);
bool isOpenRefused(const KoDbObjectId& id);
// KoDbDatabase::addReactor answers eRefused.
void setDatabaseReactorRefused(bool refused);
bool isDatabaseReactorRefused();
// KoDbDatabase::saveAs answers eGeneralFailure without writing.
void setSaveFails(bool fails);
bool saveFails();

// Variables back to their defaults, readable; layout manager present, no
// reactors; no working database; no refusals or injected failures.
void resetKodb();

} // namespace kotest
