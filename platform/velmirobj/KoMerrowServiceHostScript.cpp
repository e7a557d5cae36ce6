/*
 * Stands in for the service host in tests: it logs each call with its arguments as text and
 * replies with what the test set beforehand. Plain operations log through record, yes/no queries
 * through answer, which also looks up the scripted reply. The log entry is made before any reply
 * is worked out, so calls that fail are logged too. Source scales form a queue used up one per
 * call, while the other replies stay until they are set again.
 */
#include "velmirobj/KoMerrowServiceHostScript.h"

#include "kout/KoLogText.h"
#include "win/Paths.h"

#include <iterator>
#include <string_view>

namespace kotest {

namespace {

// The order is that of the Query enumerators: queryName indexes the table by the enumerator's
// value and queryNamed casts the index back. An entry out of place would pair names with the wrong
// answers.
const char* const kQueryNames[] = {
    "automationQueryA",        "automationQueryB",         "isFlatPatternSource",
    "isViewSyncOnOpenEnabled", "isOrientationSyncEnabled", "isAutoUpdateOnOpenForced",
    "trailsOnRecompute",       "suppressesRecoveryPrompt", "needsViewRescan",
    "sourceViewOrientation",
};

// One overload for each argument type the log meets; joined picks among them by the argument's
// static type.
std::string text(const KoString& value) {
    return quotedText(value.toUtf8());
}

std::string text(double value) {
    return realText(value);
}

std::string text(std::uint64_t value) {
    return std::to_string(value);
}

std::string text(int value) {
    return std::to_string(value);
}

std::string text(bool value) {
    return value ? "true" : "false";
}

std::string text(const KoDbObjectId& id) {
    return std::to_string(id.handle().value());
}

// Logs only whether there is a database, as an address would differ from run to run. Without this
// overload a pointer would convert to bool and be logged as true or false.
std::string text(const KoDbDatabase* database) {
    return database ? "database" : "no database";
}

std::string text(const std::vector<std::uint64_t>& path) {
    return numbersText(path);
}

// Takes the array by reference, so it matches only a real array of three. A plain pointer to
// double would go to the bool overload.
std::string text(const double (&value)[3]) {
    return pointText(value[0], value[1], value[2]);
}

std::string text(const KoGePoint3d& point) {
    return pointText(point.x, point.y, point.z);
}

std::string text(const KoGeVector3d& vector) {
    return pointText(vector.x, vector.y, vector.z);
}

template <class... Args>
std::string joined(const Args&... args) {
    // A braced list is evaluated from left to right, so the texts keep the order of the arguments.
    return argumentsText({text(args)...});
}

} // namespace

const char* ScriptedServiceHost::queryName(Query query) {
    return kQueryNames[static_cast<int>(query)];
}

// The reverse of queryName, by exact comparison. An unknown name gives false and leaves the query
// as it was.
bool ScriptedServiceHost::queryNamed(const std::string& name, Query& query) {
    for (std::size_t i = 0; i < std::size(kQueryNames); ++i) {
        if (name == kQueryNames[i]) {
            query = static_cast<Query>(i);
            return true;
        }
    }
    return false;
}

template <class... Args>
void ScriptedServiceHost::record(const char* operation, const Args&... args) {
    mCalls.push_back({operation, joined(args...)});
}

// The shared path of the yes/no queries: the call is logged under the query's name, then the
// scripted answer is returned.
bool ScriptedServiceHost::answer(Query query, const std::string& arguments) {
    mCalls.push_back({queryName(query), arguments});
    return mAnswers[static_cast<int>(query)];
}

void ScriptedServiceHost::pushSourceScale(int status, const KoString& scale) {
    mScales.push_back({status, scale});
}

void ScriptedServiceHost::setRenderedImage(std::vector<std::uint8_t> bytes,
                                           const KoDbExtents& extents) {
    mImage = Image{std::move(bytes), extents};
}

void ScriptedServiceHost::setSourceViewOrientation(const double up[3], const double direction[3]) {
    for (int i = 0; i < 3; ++i) {
        mUp[i] = up[i];
        mDirection[i] = direction[i];
    }
}

std::uint64_t ScriptedServiceHost::createNewPersSubent(const KoString& name,
                                                       const std::vector<std::uint64_t>& idPath,
                                                       int number) {
    record("createNewPersSubent", name, idPath, number);
    // IDs are handed out in sequence whatever the arguments, so a test can foretell them from the
    // order of calls.
    return mNextSubent++;
}

int ScriptedServiceHost::removePersSubent(std::uint64_t id,
                                          const std::vector<std::uint64_t>& idPath, int number) {
    record("removePersSubent", id, idPath, number);
    return 0;
}

// The two unnamed outputs are neither written nor logged; the caller keeps what it passed in.
void ScriptedServiceHost::getConstraintEdges(const KoString& sourcePath,
                                             const KoString& constraintKey, std::uint64_t&,
                                             std::vector<int>&, const KoString& occurrencePath,
                                             const KoString& viewKey) {
    record("getConstraintEdges", sourcePath, constraintKey, occurrencePath, viewKey);
}

int ScriptedServiceHost::workingDirectory(KoString& folder) {
    record("workingDirectory");
    // Without a scripted folder the call returns 1 and the caller's folder is unchanged.
    if (!mWorkingDirectory)
        return 1;
    folder = *mWorkingDirectory;
    return 0;
}

int ScriptedServiceHost::renderPreviewImage(const KoDbObjectId& viewRepId,
                                            const KoString& sourceKey,
                                            const KoDbViewRepCamera& camera, double rotationAngle,
                                            double scale, const KoString& imagePath,
                                            KoDbExtents& extents) {
    record("renderPreviewImage", viewRepId, sourceKey, camera.eye(), camera.target(),
           camera.upVector(), rotationAngle, scale, imagePath);
    if (!mImage)
        return 1;
    const std::string_view bytes(reinterpret_cast<const char*>(mImage->bytes.data()),
                                 mImage->bytes.size());
    // Replaces what the file held; a link planted under the name is not followed.
    if (!win::appendToFileNoFollow(imagePath.toUtf8(), bytes, bytes.size()))
        return 1;
    // Set only after the file has been written, so a call that returns 1 leaves the extents alone.
    extents = mImage->extents;
    return 0;
}

int ScriptedServiceHost::getSourceScale(const KoString& sourceKey, KoString& scale) {
    // Logs the scale as the caller passed it in, before a reply can overwrite it.
    record("getSourceScale", sourceKey, scale);
    if (mScales.empty())
        return 1;
    // A copy, because pop_front destroys the element that a reference would point to.
    const Scale next = mScales.front();
    mScales.pop_front();
    // A nonzero status uses up its entry but leaves the caller's text. After pushing (0, "1:2")
    // and (3, "x"), the first call gives "1:2" and 0, the second returns 3 with the scale
    // unchanged, and the third finds the queue empty and returns 1.
    if (next.status == 0)
        scale = next.text;
    return next.status;
}

void ScriptedServiceHost::onViewPlaced() {
    record("onViewPlaced");
}

void ScriptedServiceHost::processUndoRedo(bool undo, std::uint64_t transactionNumber,
                                          const KoString& transactionName) {
    record("processUndoRedo", undo, transactionNumber, transactionName);
}

void ScriptedServiceHost::onCutBodyList(const KoString& cutBodyList) {
    record("onCutBodyList", cutBodyList);
}

void ScriptedServiceHost::onDocumentReady(KoDbDatabase* database) {
    record("onDocumentReady", database);
}

void ScriptedServiceHost::onDocumentCreated(KoDbDatabase* database) {
    record("onDocumentCreated", database);
}

bool ScriptedServiceHost::automationQueryA() {
    return answer(Query::automationQueryA, std::string());
}

bool ScriptedServiceHost::automationQueryB() {
    return answer(Query::automationQueryB, std::string());
}

void ScriptedServiceHost::beginLongWork() {
    record("beginLongWork");
}

void ScriptedServiceHost::endLongWork() {
    record("endLongWork");
}

void ScriptedServiceHost::bodyOverrideFolder(KoString& folder) {
    record("bodyOverrideFolder");
    folder = mBodyOverrideFolder;
}

void ScriptedServiceHost::bendData(std::string& text) {
    record("bendData");
    text = mBendData;
}

void ScriptedServiceHost::onViewRepCreated(const KoDbObjectId& viewRepId) {
    record("onViewRepCreated", viewRepId);
}

void ScriptedServiceHost::onViewRepPicked(const KoDbObjectId& viewRepId, double x, double y,
                                          double z) {
    // The coordinates are logged as three separate numbers, not as one point text.
    record("onViewRepPicked", viewRepId, x, y, z);
}

bool ScriptedServiceHost::isFlatPatternSource() {
    return answer(Query::isFlatPatternSource, std::string());
}

bool ScriptedServiceHost::isViewSyncOnOpenEnabled() {
    return answer(Query::isViewSyncOnOpenEnabled, std::string());
}

bool ScriptedServiceHost::sourceViewOrientation(const KoString& sourcePath, const double up[3],
                                                const double direction[3], double newUp[3],
                                                double newDirection[3]) {
    // Array parameters are really pointers, which would be logged as bools. Copying them into true
    // arrays of three selects the overload that writes a point.
    const double given[2][3] = {{up[0], up[1], up[2]}, {direction[0], direction[1], direction[2]}};
    // The scripted answer decides whether there is an orientation at all. On false the output
    // arrays are not written.
    if (!answer(Query::sourceViewOrientation, joined(sourcePath, given[0], given[1])))
        return false;
    for (int i = 0; i < 3; ++i) {
        newUp[i] = mUp[i];
        newDirection[i] = mDirection[i];
    }
    return true;
}

bool ScriptedServiceHost::isOrientationSyncEnabled() {
    return answer(Query::isOrientationSyncEnabled, std::string());
}

bool ScriptedServiceHost::isAutoUpdateOnOpenForced() {
    return answer(Query::isAutoUpdateOnOpenForced, std::string());
}

bool ScriptedServiceHost::trailsOnRecompute() {
    return answer(Query::trailsOnRecompute, std::string());
}

bool ScriptedServiceHost::suppressesRecoveryPrompt() {
    return answer(Query::suppressesRecoveryPrompt, std::string());
}

bool ScriptedServiceHost::needsViewRescan(const KoString& commandName) {
    // The command name goes in through text, so the log holds it quoted; the other queries without
    // arguments pass an empty string.
    return answer(Query::needsViewRescan, text(commandName));
}

} // namespace kotest
