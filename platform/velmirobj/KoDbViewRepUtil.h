#pragma once
// Static utilities of the drawing-view object library.

class IKoMerrowServiceHost;

class KoDbViewRepUtil {
public:
    // The cloud-model service host, or null outside cloud-model documents.
    static IKoMerrowServiceHost* getKoMerrowServiceHost();
};
