#pragma once
// The library's image helpers. The library renders view images with the
// graphics host the module installs; it holds no graphics of its own.

class KoGsGraphicsKernel;
class KoGsManager;

class KoCvImageUtil {
public:
    class GsHost {
    public:
        virtual KoGsManager* gsManager() = 0;
        virtual KoGsGraphicsKernel* acquireGraphicsKernel() = 0;
        virtual void releaseGraphicsKernel(KoGsGraphicsKernel* kernel) = 0;

        // Installs the host the library renders with (null: none); not owned.
        static void set(GsHost* host);
        static GsHost* installed();

    protected:
        GsHost() = default;
        ~GsHost() = default;
        GsHost(const GsHost&) = default;
        GsHost& operator=(const GsHost&) = default;
    };
};

namespace kotest {
// Forgets the installed graphics host.
void resetGsHost();
} // namespace kotest
