#include "modelserver/testing.h"

#include <cstdlib>
#include <sstream>

namespace {

constexpr const char* kVariable = "KORV_SERVER_FAULTS";
const char* const kWhere[] = {"start", "app", "dm"};
const char* const kActions[] = {"fail", "exit", "hang", "crash"};

template <class E, std::size_t N>
bool parseName(const std::string& text, const char* const (&names)[N], E* out) {
    for (std::size_t i = 0; i < N; ++i) {
        if (text == names[i]) {
            *out = static_cast<E>(i);
            return true;
        }
    }
    return false;
}

} // namespace

namespace kotest {

void setServerFaults(const std::vector<ServerFault>& faults) {
    std::string text;
    for (const ServerFault& fault : faults) {
        if (!text.empty())
            text += ',';
        text += std::string(kWhere[static_cast<int>(fault.where)]) + ':' +
                std::to_string(fault.position) + ':' + std::to_string(fault.call) + ':' +
                kActions[static_cast<int>(fault.action)];
    }
    ::setenv(kVariable, text.c_str(), 1);
}

void resetModelServer() {
    ::unsetenv(kVariable);
    setTransportTimeout(std::chrono::milliseconds(60000));
}

} // namespace kotest

namespace modelserver {

std::vector<kotest::ServerFault> serverFaultsFromEnvironment() {
    std::vector<kotest::ServerFault> faults;
    const char* value = std::getenv(kVariable);
    std::istringstream items(value ? value : "");
    for (std::string item; std::getline(items, item, ',');) {
        std::istringstream fields(item);
        std::string where, position, call, action;
        std::getline(fields, where, ':');
        std::getline(fields, position, ':');
        std::getline(fields, call, ':');
        std::getline(fields, action, ':');
        kotest::ServerFault fault;
        if (!parseName(where, kWhere, &fault.where) || !parseName(action, kActions, &fault.action))
            continue;
        fault.position = std::atoi(position.c_str());
        fault.call = std::atoi(call.c_str());
        faults.push_back(fault);
    }
    return faults;
}

} // namespace modelserver
