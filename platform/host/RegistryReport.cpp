/*
 * Writes a plain text report of what is registered with the host: modules, commands, services,
 * runtime classes, reactors, menus, idle handlers and linker calls. printRegistry sets the order
 * of the sections and leaves the longer ones to helpers, which read the host's registries afresh
 * at each call and change nothing. Wide strings pass through utf8() on their way to the stream.
 */
#include "host/RegistryReport.h"

#include "kocore/KoApDocManager.h"
#include "kocore/KoEdCommandStack.h"
#include "kocore/KoEditor.h"
#include "kocore/KoRxDictionary.h"
#include "kocore/KoRxDynamicLinker.h"
#include "kocore/KoRxModule.h"
#include "kocore/testing.h"
#include "kodb/KoDbLayoutManager.h"
#include "kout/KoRxClass.h"
#include "kout/testing.h"
#include "velmirobj/KoCorvaneEventReactorMgr.h"
#include "win/Utf16.h"

#include <cstdio>

namespace kohost {
namespace {

std::string utf8(const std::wstring& text) {
    return win::toUtf8(text);
}

// Command flags in hexadecimal, so that single bits can be told apart: 17 prints as 0x11. The
// buffer has room for the prefix, eight digits and the closing null.
std::string hex(unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", value);
    return buffer;
}

void printCommands(std::ostream& out) {
    auto commands = koedCommandStack()->commands();
    out << "commands: " << commands.size() << "\n";
    for (const KoEdCommand* command : commands) {
        out << "  " << utf8(command->groupName) << " " << utf8(command->globalName)
            << " flags=" << hex(command->flags) << " local=\"" << utf8(command->localName)
            << "\"\n";
    }
}

void printClasses(std::ostream& out) {
    // The classes are gathered first because their count is printed ahead of the list. Built-in
    // ones are dropped, which leaves those added to the host.
    std::vector<kotest::ClassRecord> added;
    for (const auto& record : kotest::registeredClasses()) {
        if (!record.builtIn) {
            added.push_back(record);
        }
    }
    out << "runtime classes: " << added.size() << "\n";
    for (const auto& record : added) {
        out << "  " << utf8(record.name) << " : " << utf8(record.parentName)
            << (record.linked ? "" : " (not linked)") << "\n";
    }
}

void printMenus(std::ostream& out) {
    out << "default context menus: " << kotest::defaultContextMenus().size() << "\n";
    for (const auto& menu : kotest::defaultContextMenus()) {
        out << "  \"" << utf8(menu.name) << "\"\n";
    }
    out << "object context menus: " << kotest::objectContextMenus().size() << "\n";
    for (const auto& menu : kotest::objectContextMenus()) {
        // A menu may be registered without a class; it is listed as "?" so that the lines still
        // match the count.
        out << "  " << utf8(menu.cls ? menu.cls->name() : L"?") << "\n";
    }
}

} // namespace

void printRegistry(std::ostream& out) {
    out << "modules:";
    for (const auto& name : korxLoadedModules()) {
        out << " " << utf8(name);
    }
    out << "\n";
    printCommands(out);
    out << "services:";
    for (const auto& key : korxServiceDictionary()->keys()) {
        out << " " << utf8(key);
    }
    out << "\n";
    printClasses(out);
    KoApDocManager* documents = koDocManagerPtr();
    KoDbLayoutManager* layouts = kodbLayoutManager();
    // A document or layout manager that does not exist counts as 0 reactors. The drawing-view
    // reactor is a single slot, hence "set" or "none" in place of a number.
    out << "reactors: editor=" << koedEditor()->reactors().size()
        << " documents=" << (documents ? documents->reactors().size() : 0)
        << " layouts=" << (layouts ? layouts->reactors().size() : 0)
        << " drawing-view=" << (KoCorvaneEventReactorMgr::corvaneEventReactor() ? "set" : "none")
        << "\n";
    printMenus(out);
    out << "idle handlers: " << kotest::idleHandlerCount() << "\n";
    out << "dynamic linker calls: " << korxDynamicLinker()->calls().size() << "\n";
}

} // namespace kohost
