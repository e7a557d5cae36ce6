/*
 * Declares the abstract class through which one module queries and alters a view without seeing
 * the code that does the work. Every virtual function is pure except the destructor and
 * documentActivated, so an implementer has to supply all the others. Most properties follow one
 * pattern: a getter, a setter and often a function that lists the choices by filling arrays passed
 * by reference. Setters report back with a bool, apart from setRepopulateRibbonRequest, so a
 * caller can tell whether a choice was taken.
 */
#pragma once
// The exported view-editor interface: what the ribbon module reads and
// changes of the one drawing view that the running command creates or edits.
// The ribbon reaches it through the document state and drives it through
// these virtual operations alone, so their order is the contract with that
// module: never reorder or insert. The view-editor layer's KoCvViewEditorImpl
// implements it for the commands; it is declared here, with the document
// state, which tells the editor when its document becomes current.

#include "kodb/KoDbObjectId.h"
#include "koge/KoGeVector3d.h"
#include "kout/KoArray.h"
#include "kout/KoString.h"
#include "velmirobj/KoDbDetailViewStyle.h"
#include "velmirobj/KoDbViewProp.h"
#include "velmirobj/KoDbViewRep.h"

#include <cstdint>
#include <string>

// This type and the next are named below only through pointers, so a declaration is enough here.
class KoApDocument;
struct MSG;

class KoCvViewEditor {
public:
    // The numbers start at 1, so a zeroed value is neither mode. The fixed 32-bit type keeps the
    // size the same on both sides of the module boundary.
    enum Mode : std::int32_t { kCreating = 1, kEditing = 2 };
    // The ribbon's controls, numbered 0 to 36.
    enum ControlType : std::int32_t { kFirstControl = 0, kLastControl = 36 };
    // The visibility word: one bit per boolean of the view's description.
    enum VisibilityFlag : std::uint32_t {
        // Each flag is its own power of two, so flags combine with a bitwise or: tangent edges
        // with trails is 2 + 32 = 34, and all eight together are 255.
        kInterferenceEdges = 1,
        kTangentEdges = 2,
        kForeshortened = 4,
        kBendEdges = 8,
        kThreadFeatures = 16,
        kTrails = 32,
        kFlatPatternWanted = 64,
        kAutomaticScale = 128,
    };

    using Names = KoArray<KoString>;

    // Virtual, so that deleting through this interface runs the implementer's destructor.
    virtual ~KoCvViewEditor() = default;
    virtual Mode mode() = 0;
    virtual KoDbViewRep::SourceType sourceType() const = 0;
    virtual bool setSource(const KoString& sourceKey, const KoGeVector3d& viewDirection,
                           const KoGeVector3d& upVector, const wchar_t* scaleText) = 0;
    // Returns a reference to a string the implementer keeps, so copy it if it must outlive the
    // editor or a change of source. The other string getters return by value.
    virtual const KoString& sourceKey() const = 0;
    virtual bool isDeferUpdate() const = 0;
    virtual bool setDeferUpdate(bool defer) = 0;
    virtual void close() = 0;
    virtual void discard() = 0;
    virtual void move() = 0;
    virtual void select() = 0;
    virtual void selectDepth() = 0;
    virtual void optionsDialog() = 0;
    virtual void returnToLayout() = 0;
    // The names come back in the caller's array and the bool is separate from them, so check the
    // result before using the array.
    virtual bool availableDesignViews(Names& names) const = 0;
    virtual bool availablePositionals(Names& names) const = 0;
    virtual bool availableLODs(Names& names) const = 0;
    virtual bool availablePresentations(Names& names) const = 0;
    virtual bool availableMembers(Names& names) const = 0;
    virtual bool availableScales(Names& names) const = 0;
    // Types travel as plain ints, and C++ does not convert an int to an enumeration by itself. A
    // caller has to cast the chosen entry to SheetMetalType before it can pass it to
    // setSheetMetal; the style and orientation lists below need the same step.
    virtual bool availableSheetMetalTypes(KoArray<int>& types, Names& names) const = 0;
    virtual bool availableViewStyleTypes(KoArray<int>& styles, Names& names) const = 0;
    virtual bool availableOrientationTypes(KoArray<int>& types, Names& names) const = 0;
    virtual bool availableWeldments(KoArray<int>& types, KoArray<unsigned>& instanceIds,
                                    Names& names) const = 0;
    virtual KoDbViewProp::ViewStyleType viewStyleType(bool fromParent) = 0;
    virtual bool setViewStyleType(KoDbViewProp::ViewStyleType style) = 0;
    virtual KoString viewStyle() = 0;
    virtual unsigned visibility() const = 0;
    // Takes the whole word, with no mask to say which bits are meant. To change one flag, start
    // from visibility() and alter that bit, or the other seven are passed as whatever the new word
    // happens to hold.
    virtual bool setVisibility(unsigned bits) = 0;
    virtual unsigned cutInheritance() const = 0;
    virtual bool setCutInheritance(unsigned inheritance) = 0;
    virtual bool setWeldment(KoDbViewProp::WeldmentType type, unsigned instanceIndex) = 0;
    // Answers in two parts: the type is the return value and the instance id goes into the
    // caller's variable.
    virtual KoDbViewProp::WeldmentType weldment(unsigned& instanceId) = 0;
    virtual bool setDesignView(const KoString& name) = 0;
    virtual KoString designView() = 0;
    virtual KoString positionalName() = 0;
    virtual bool setPositionalName(const KoString& name) = 0;
    virtual KoString LOD() = 0;
    virtual bool setLOD(const KoString& name) = 0;
    virtual KoString presentation() = 0;
    virtual bool setPresentation(const KoString& name) = 0;
    virtual KoString memberName() = 0;
    virtual bool setMemberName(const KoString& name) = 0;
    virtual KoDbViewProp::SheetMetalType sheetMetal() = 0;
    virtual bool setSheetMetal(KoDbViewProp::SheetMetalType type) = 0;
    virtual KoDbViewRep::ViewOrientType orientation() = 0;
    virtual bool setOrientation(KoDbViewRep::ViewOrientType type) = 0;
    // Both vectors are outputs here, while setCustomOrientation takes the same pair as inputs; the
    // orientation type is the return value.
    virtual KoDbViewRep::ViewOrientType customOrientation(KoGeVector3d& viewDirection,
                                                          KoGeVector3d& upVector) = 0;
    virtual bool setCustomOrientation(const KoGeVector3d& viewDirection,
                                      const KoGeVector3d& upVector) = 0;
    virtual bool isShowHatch() const = 0;
    virtual bool setShowHatch(bool show) = 0;
    // Has no result to signal failure, unlike the bool list functions above, so an empty list is
    // all a caller can go by. The same holds for the projection types and the templates.
    virtual void availableDepthTypes(KoArray<int>& types, Names& names) const = 0;
    virtual KoDbViewProp::SectionDepthType depthType() = 0;
    virtual bool setDepthType(KoDbViewProp::SectionDepthType type) = 0;
    virtual double depth() const = 0;
    virtual bool setDepth(double depth) = 0;
    virtual void availableProjectionTypes(KoArray<int>& types, Names& names) const = 0;
    virtual KoDbViewProp::SectionProjectionType projectionType() = 0;
    virtual KoString projectionTypeName() = 0;
    virtual bool setProjectionType(KoDbViewProp::SectionProjectionType type) = 0;
    virtual void availableTemplates(Names& names) = 0;
    virtual KoString currentTemplate() = 0;
    virtual bool setCurrentTemplate(const KoString& name) = 0;
    virtual bool isShowViewLabel() const = 0;
    virtual bool setShowViewLabel(bool show) = 0;
    virtual bool setLabelName(const KoString& label) = 0;
    virtual KoString labelName() = 0;
    // A std::string crosses the module boundary here and in getCutBodyList, so both modules have
    // to be built with the same standard library and runtime settings.
    virtual void handleCutBodyEvent(const std::string& exclusions) = 0;
    virtual KoDbObjectId getEditingViewRepId() = 0;
    virtual bool setBoundaryType(KoDbViewProp::DetailBoundaryType type) = 0;
    virtual KoDbViewProp::DetailBoundaryType boundaryType() = 0;
    virtual KoString boundaryTypeName() = 0;
    virtual bool setModelEdgeType(KoDbDetailViewStyle::ModelEdge type) = 0;
    virtual KoDbDetailViewStyle::ModelEdge modelEdgeType() = 0;
    virtual KoString modelEdgeTypeName() = 0;
    virtual void scaleListRefresh() = 0;
    virtual bool setScaleIndex(int index) = 0;
    virtual int scaleIndex() const = 0;
    // The two overloads take a number or a text. A literal 0 converts equally well to either and
    // does not compile; write 0.0 for the number. A derived class that overrides just one of them
    // hides the other for calls made through its own type.
    virtual bool setScale(double scale) = 0;
    virtual bool setScale(const wchar_t* scaleText) = 0;
    virtual double scale() const = 0;
    // Delivers the number through the reference and success through the result. It is const, so a
    // text can be tried here before it is given to setScale.
    virtual bool parseScale(const wchar_t* scaleText, double& scale) const = 0;
    virtual KoString scaleString() = 0;
    // Only the first and last controls have names. The fixed underlying type makes every number
    // between them a valid ControlType, so a caller can walk all 37 controls by casting 0 to 36.
    virtual bool isControlEnabled(ControlType control) const = 0;
    virtual KoApDocument* document() const = 0;
    virtual bool repopulateRibbonRequest() const = 0;
    virtual void setRepopulateRibbonRequest(bool request) = 0;
    // The editor's document became current again; the creation commands
    // refresh their ribbon data items here while their place jig runs.
    virtual void documentActivated() {}
    virtual bool mouseHandler(MSG* message) = 0;
    virtual void viewChanged() = 0;
    virtual std::string getCutBodyList() = 0;
    virtual bool getIsBaseView() = 0;

protected:
    // Construction and copying are protected, so only derived classes can use them; nobody can
    // copy an editor through a reference to the interface and lose its derived part.
    KoCvViewEditor() = default;
    KoCvViewEditor(const KoCvViewEditor&) = default;
    KoCvViewEditor& operator=(const KoCvViewEditor&) = default;
};
