#pragma once
// The library's image helpers. The library renders view images with the
// graphics host the module installs; it holds no graphics of its own. The
// back ends' image files are in the format of geomentobj/KoViewImage.h.

#include "kodb/KoDbObjectId.h"
#include "kout/VornStatus.h"

class KoDbDatabase;
class KoGiImageBGRA32;
class KoGsGraphicsKernel;
class KoString;
class KoGsManager;

class KoCvImageUtil {
public:
    // The pixels of an image file, in a new buffer the caller frees with
    // KoGiImageBGRA32::freePixels. False, with the image untouched, for a
    // file that cannot be read or is damaged.
    static bool convertImageToBGRA(const KoString& path, KoGiImageBGRA32& image);
    // Every entity of the database's model space, in drawing order, appended.
    // eNullDatabase for null; the model space's open status when it fails.
    static Vorn::ErrorStatus collectEntitiesToPreview(KoDbDatabase* database,
                                                      KoDbObjectIdArray& entities);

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
