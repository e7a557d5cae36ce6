#pragma once
// Test control of the cloud-model service host the object library hands out
// (the cloud-model host module registers one; tests and the stand-in host set it).

class IKoMerrowServiceHost;

namespace kotest {
// Null (the default) stands for no cloud-model host.
void setMerrowServiceHost(IKoMerrowServiceHost* host);
} // namespace kotest
