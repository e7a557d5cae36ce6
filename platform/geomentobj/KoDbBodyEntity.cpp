/*
 * Keeps a kernel body, its file text and a look for each face as one state of a drawing entity,
 * and files that state. The setters check their input and then go through changeShown, so the
 * assignment and the new revision happen in one modify call. Filing writes the body as text and
 * the faces' attributes after it; reading builds everything in locals and assigns the members only
 * after the last check. While the body is lent, setBody and dwgInFields refuse, because both would
 * replace what the borrower points into.
 */
#include "geomentobj/KoDbBodyEntity.h"

#include "geomentobj/KoBodyFile.h"
#include "kodb/KoDbDwgFiler.h"
#include "kout/KoRxClass.h"

#include <atomic>
#include <string_view>

KORX_DEFINE_BUILTIN_CLASS(KoDbBodyEntity, L"KoDbEntity")

namespace {

// Revisions are unique in the process: a change never takes one that an
// entity had before, also after a drawing with higher ones was read.
std::atomic<std::uint64_t> gLastRevision{0};

// Raises the counter to at least the given revision and never lowers it. With the counter at 5, a
// filed revision of 9 makes it 9 and the next newRevision gives 10; a filed 3 leaves it at 5.
void keepAbove(std::uint64_t revision) {
    std::uint64_t last = gLastRevision.load();
    // A failed exchange loads the current counter into 'last', so the loop also ends when another
    // thread has raised it far enough.
    while (last < revision && !gLastRevision.compare_exchange_weak(last, revision)) {
    }
}

void writeColor(KoDbDwgFiler& filer, const KoCmColor& color) {
    filer.writeInt32(static_cast<std::int32_t>(color.colorMethod()));
    filer.writeInt32(color.colorIndex());
}

// An ACI index outside 1 to 255 or an unknown method marks the filer as failed. The caller must
// then go by the filer's status, since the colour returned looks like a valid by-layer one.
KoCmColor readColor(KoDbDwgFiler& filer) {
    const std::int32_t method = filer.readInt32();
    const std::int32_t index = filer.readInt32();
    switch (static_cast<KoCmColor::Method>(method)) {
    case KoCmColor::Method::kByLayer:
        return KoCmColor();
    case KoCmColor::Method::kByBlock:
        return KoCmColor::byBlock();
    case KoCmColor::Method::kNone:
        return KoCmColor::none();
    case KoCmColor::Method::kByAci:
        if (index >= 1 && index <= 255)
            return KoCmColor::byAci(static_cast<std::uint16_t>(index));
        break;
    }
    filer.fail();
    return KoCmColor();
}

} // namespace

KoDbBodyEntity::KoDbBodyEntity() : mRevision(newRevision()), mGeometry(*this) {}

KoDbBodyEntity::~KoDbBodyEntity() = default;

// Only the handle is stored and an id needs a database, so an entity outside a database reports
// the null id although its handle is kept.
KoDbObjectId KoDbBodyEntity::materialId() const {
    return mMaterial.isNull() || database() == nullptr ? KoDbObjectId::kNull
                                                       : KoDbObjectId(database(), mMaterial);
}

std::uint64_t KoDbBodyEntity::newRevision() {
    return ++gLastRevision;
}

Vorn::ErrorStatus KoDbBodyEntity::setColor(const KoCmColor& color) {
    return changeShown([&] { mColor = color; });
}

Vorn::ErrorStatus KoDbBodyEntity::setMaterialId(const KoDbObjectId& materialId) {
    // A handle has meaning only within its own database, so one from elsewhere could name another
    // object here. The null id passes and clears the material.
    if (!materialId.isNull() && materialId.database() != database())
        return Vorn::eRefused;
    return changeShown([&] { mMaterial = materialId.handle(); });
}

Vorn::ErrorStatus KoDbBodyEntity::setBody(const KoModelBody& body) {
    if (mLent || !isWriteEnabled())
        return Vorn::eRefused;
    KoModelBody renumbered;
    std::string text;
    // All that can fail runs on locals, so a refusal leaves the entity and its revision as they
    // were. The text is made from the renumbered body, not from the argument, so that text and
    // body agree on face positions.
    if (!body.shape || !KoBodyFile::renumbered(body, renumbered).ok() ||
        !KoBodyFile::toText(renumbered, text).ok())
        return Vorn::eRefused;
    // Body, text and looks change together: faceOf checks an index against mFaces alone, so mFaces
    // must have one entry for each face of the body.
    return changeShown([&] {
        mBody = std::move(renumbered);
        mBodyText = std::move(text);
        mFaces.assign(mBody.faces.size(), FaceLook());
    });
}

// The body goes as its file and its faces' attributes; reading builds the
// solid from the file again.
void KoDbBodyEntity::dwgOutFields(KoDbDwgFiler& filer) const {
    // dwgInFields reads this same sequence, so a field added or moved here must be added or moved
    // there too.
    filer.writeUInt64(mRevision);
    writeColor(filer, mColor);
    filer.writeHandle(mMaterial);
    filer.writeUInt64(mBody.id);
    filer.writeBytes(std::span(reinterpret_cast<const std::uint8_t*>(mBodyText.data()),
                               mBodyText.size()));
    filer.writeUInt32(static_cast<std::uint32_t>(mFaces.size()));
    for (std::size_t k = 0; k < mFaces.size(); ++k) {
        writeColor(filer, mFaces[k].color);
        filer.writeHandle(mFaces[k].material);
        static const std::vector<KoFaceAttribute> kNone;
        // While the body is lent its faces may differ in number from mFaces. A look without a face
        // then files an empty attribute list, which keeps the record's layout whole.
        const auto& attributes = k < mBody.faces.size() ? mBody.faces[k].attributes : kNone;
        filer.writeUInt32(static_cast<std::uint32_t>(attributes.size()));
        for (const KoFaceAttribute& attribute : attributes) {
            filer.writeString(attribute.name);
            filer.writeUInt32(static_cast<std::uint32_t>(attribute.values.size()));
            for (const std::int32_t value : attribute.values)
                filer.writeInt32(value);
        }
    }
}

Vorn::ErrorStatus KoDbBodyEntity::dwgInFields(KoDbDwgFiler& filer) {
    if (mLent)
        return Vorn::eRefused;
    const std::uint64_t revision = filer.readUInt64();
    const KoCmColor color = readColor(filer);
    const KoDbHandle material = filer.readHandle();
    const std::uint64_t bodyId = filer.readUInt64();
    const std::vector<std::uint8_t> bytes = filer.readBytes();
    const std::uint32_t faceCount = filer.readUInt32();
    if (filer.status() != KoDbDwgFiler::eOk)
        return Vorn::eOpenFailed;
    KoModelBody body;
    const std::string text(bytes.begin(), bytes.end());
    // Empty text stands for an entity without body; the face count must then be 0.
    if (!text.empty() && !KoBodyFile::fromText(text, bodyId, body).ok())
        return Vorn::eOpenFailed;
    // Seven filed looks over a text that gives six faces are refused. This check also bounds the
    // allocation and the index into body.faces below.
    if (faceCount != body.faces.size())
        return Vorn::eOpenFailed;
    std::vector<FaceLook> faces(faceCount);
    // The inner counts come from the record, so the loops also watch the filer and stop at the
    // first failed read instead of running on to a huge count.
    for (std::uint32_t k = 0; k < faceCount && filer.status() == KoDbDwgFiler::eOk; ++k) {
        faces[k].color = readColor(filer);
        faces[k].material = filer.readHandle();
        const std::uint32_t attributes = filer.readUInt32();
        for (std::uint32_t a = 0; a < attributes && filer.status() == KoDbDwgFiler::eOk; ++a) {
            KoFaceAttribute attribute{filer.readString(), {}};
            const std::uint32_t values = filer.readUInt32();
            for (std::uint32_t v = 0; v < values && filer.status() == KoDbDwgFiler::eOk; ++v)
                attribute.values.push_back(filer.readInt32());
            body.faces[k].attributes.push_back(std::move(attribute));
        }
    }
    if (filer.status() != KoDbDwgFiler::eOk)
        return Vorn::eOpenFailed;
    // Nothing refuses from here on, so the entity takes the whole record or none of it.
    keepAbove(revision);
    mRevision = revision;
    mColor = color;
    mMaterial = material;
    mBody = std::move(body);
    mBodyText = text;
    mFaces = std::move(faces);
    return Vorn::eOk;
}
