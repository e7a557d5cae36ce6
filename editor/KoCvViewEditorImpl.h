#pragma once
// The view editor over one view description (KoDbViewRepInfo): the base of
// every command that creates or edits a view. Each property change is
// answered as bits of the change mask (DirtyFlag); the virtual setters OR
// those bits into the editor's mask and pass them to notifyPropertyChanged,
// which the commands override. A setter that finds nothing to change answers
// false and neither ORs nor notifies.
//
// The static getters and setters work on any description and answer the bits
// of what they changed (0: nothing); the commands and the settings transfer
// use them too. Where a description inherits its style or scale, the
// effective value is read through its parent views' descriptions.

#include "editor/KoCvViewSourceDocInfoQuery.h"
#include "requests/kobk/ViewEnums.h"
#include "shell/KoCvViewEditor.h"
#include "velmirobj/KoCvScaleList.h"

#include <cstdint>
#include <memory>

class KoCvDocInfo;
class KoDbDatabase;
class KoDbViewRepCamera;
class KoDbViewRepInfo;

class KoCvViewEditorImpl : public KoCvViewEditor {
public:
    enum DirtyFlag : std::uint64_t {
        kDirtyViewStyle = 0x1,
        kDirtyVisibility = 0x2,
        kDirtyScale = 0x4,
        kDirtyJustification = 0x8,
        kDirtyRefDataState = 0x10,
        kDirtyRefTreatment = 0x20,
        kDirtyDesignView = 0x40,
        kDirtyPositional = 0x80,
        kDirtyLOD = 0x100,
        kDirtyWeldment = 0x200,
        kDirtyMember = 0x400,
        kDirtySheetMetal = 0x800,
        kDirtyPresentation = 0x1000,
        kDirtyOrientation = 0x2000,
        kDirtyModelSpaceSelection = 0x100000,
        kDirtyShowHatch = 0x200000,
        kDirtyDepthType = 0x400000,
        kDirtyDepth = 0x800000,
        kDirtyProjectionType = 0x1000000,
        kDirtyTemplate = 0x2000000,
        kDirtyShowViewLabel = 0x4000000,
        kDirtyLabelName = 0x8000000,
        kDirtyBoundaryType = 0x10000000,
        kDirtyModelEdgeType = 0x20000000,
        kDirtyModelEdgeTypeUpdated = 0x40000000,
        kDirtyCutInheritance = 0x100000000,
        kDirtyCustomOrientation = 0x200000000,
        kDirtySource = 0x400000000,
        kDirtyCutBodyExclusion = 0x800000000,
    };
    using Bits = std::uint64_t;

    // On the host's current document, with an empty scale list of its drawing.
    KoCvViewEditorImpl();
    // Copies are independent: each owns its own copy of the source query.
    KoCvViewEditorImpl(const KoCvViewEditorImpl& other);
    KoCvViewEditorImpl& operator=(const KoCvViewEditorImpl& other);
    ~KoCvViewEditorImpl() override;

    // Operations of the interface.
    KoDbViewRep::SourceType sourceType() const override;
    bool setSource(const KoString& sourceKey, const KoGeVector3d& viewDirection,
                   const KoGeVector3d& upVector, const wchar_t* scaleText) override;
    const KoString& sourceKey() const override;
    bool isDeferUpdate() const override { return mDeferUpdate; }
    // Only the editing command may defer: true is refused here.
    bool setDeferUpdate(bool defer) override;
    void optionsDialog() override;
    bool availableDesignViews(Names& names) const override;
    bool availablePositionals(Names& names) const override;
    bool availableLODs(Names& names) const override;
    bool availablePresentations(Names& names) const override;
    bool availableMembers(Names& names) const override;
    bool availableScales(Names& names) const override;
    bool availableSheetMetalTypes(KoArray<int>& types, Names& names) const override;
    bool availableViewStyleTypes(KoArray<int>& styles, Names& names) const override;
    bool availableOrientationTypes(KoArray<int>& types, Names& names) const override;
    bool availableWeldments(KoArray<int>& types, KoArray<unsigned>& instanceIds,
                            Names& names) const override;
    KoDbViewProp::ViewStyleType viewStyleType(bool fromParent) override;
    bool setViewStyleType(KoDbViewProp::ViewStyleType style) override;
    KoString viewStyle() override;
    unsigned visibility() const override;
    bool setVisibility(unsigned bits) override;
    unsigned cutInheritance() const override;
    bool setCutInheritance(unsigned inheritance) override;
    bool setWeldment(KoDbViewProp::WeldmentType type, unsigned instanceIndex) override;
    KoDbViewProp::WeldmentType weldment(unsigned& instanceId) override;
    bool setDesignView(const KoString& name) override;
    KoString designView() override;
    KoString positionalName() override;
    bool setPositionalName(const KoString& name) override;
    KoString LOD() override;
    bool setLOD(const KoString& name) override;
    KoString presentation() override;
    bool setPresentation(const KoString& name) override;
    KoString memberName() override;
    bool setMemberName(const KoString& name) override;
    KoDbViewProp::SheetMetalType sheetMetal() override;
    bool setSheetMetal(KoDbViewProp::SheetMetalType type) override;
    KoDbViewRep::ViewOrientType orientation() override;
    bool setOrientation(KoDbViewRep::ViewOrientType type) override;
    KoDbViewRep::ViewOrientType customOrientation(KoGeVector3d& viewDirection,
                                                  KoGeVector3d& upVector) override;
    bool setCustomOrientation(const KoGeVector3d& viewDirection,
                              const KoGeVector3d& upVector) override;
    bool isShowHatch() const override;
    bool setShowHatch(bool show) override;
    void availableDepthTypes(KoArray<int>& types, Names& names) const override;
    KoDbViewProp::SectionDepthType depthType() override;
    bool setDepthType(KoDbViewProp::SectionDepthType type) override;
    double depth() const override;
    bool setDepth(double depth) override;
    void availableProjectionTypes(KoArray<int>& types, Names& names) const override;
    KoDbViewProp::SectionProjectionType projectionType() override;
    KoString projectionTypeName() override;
    bool setProjectionType(KoDbViewProp::SectionProjectionType type) override;
    void availableTemplates(Names& names) override;
    KoString currentTemplate() override { return mCurrentTemplate; }
    bool setCurrentTemplate(const KoString& name) override;
    bool isShowViewLabel() const override;
    bool setShowViewLabel(bool show) override;
    bool setLabelName(const KoString& label) override;
    KoString labelName() override;
    void handleCutBodyEvent(const std::string& exclusions) override;
    KoDbObjectId getEditingViewRepId() override;
    bool setBoundaryType(KoDbViewProp::DetailBoundaryType type) override;
    KoDbViewProp::DetailBoundaryType boundaryType() override;
    KoString boundaryTypeName() override;
    bool setModelEdgeType(KoDbDetailViewStyle::ModelEdge type) override;
    KoDbDetailViewStyle::ModelEdge modelEdgeType() override;
    KoString modelEdgeTypeName() override;
    void scaleListRefresh() override;
    bool setScaleIndex(int index) override;
    int scaleIndex() const override;
    bool setScale(double scale) override;
    bool setScale(const wchar_t* scaleText) override;
    double scale() const override;
    bool parseScale(const wchar_t* scaleText, double& scale) const override;
    KoString scaleString() override;
    bool isControlEnabled(ControlType control) const override;
    KoApDocument* document() const override { return mDocument; }
    bool repopulateRibbonRequest() const override { return mRepopulateRibbon; }
    void setRepopulateRibbonRequest(bool request) override { mRepopulateRibbon = request; }
    std::string getCutBodyList() override;
    bool getIsBaseView() override { return isBaseView(); }

    // Whether the command waits for the user's input.
    virtual bool isGettingInput() const { return false; }

    // Makes this editor the current view editor of its document, editing the
    // view info, with the view's source described by a new source query. The
    // document state comes back in docInfo (null when there is none). 1
    // without document, state or database; 48 (message 40031) without a
    // server drawing; else the query's status, reported on the command line
    // or in a task dialog, with the editor registered all the same.
    KoCv::ErrorStatus setAsViewEditor(KoCvDocInfo*& docInfo, KoDbViewRepInfo* info,
                                      const KoDbViewRepInfo* baseInfo);
    // A new source query for the view info's source; 1 without a view info.
    KoCv::ErrorStatus initDocInfoQuery();
    // "CMDECHO" can be read and is not 0.
    static bool getCmdEcho();
    // Asks the ribbon to read its data items again, first asking for a new
    // ribbon when repopulate is set.
    void updateRibbon(bool repopulate);

    // The edited description (not owned); setting it clears the mask.
    void setActiveViewRepInfo(KoDbViewRepInfo* info);
    KoDbViewRepInfo* activeViewRepInfo() const { return mViewInfo; }
    // The parent's description (not owned, null for a base view); the scale
    // list is made again with its from-parent entry.
    void setBaseViewRepInfo(const KoDbViewRepInfo* baseInfo);
    const KoDbViewRepInfo* baseViewRepInfo() const { return mBaseViewInfo; }
    KoCvViewSourceDocInfoQuery* sourceDocInfoQuery() const { return mQuery.get(); }
    KoDbDatabase* workingDatabase() const;
    bool isDirty() const { return mDirty != 0; }
    Bits dirtyFlags() const { return mDirty; }
    void clearDirty() { mDirty = 0; }
    bool isBaseView() const;
    void setCameraNeedsUpdate(bool needs) { mCameraNeedsUpdate = needs; }
    bool cameraNeedsUpdate() const { return mCameraNeedsUpdate; }
    // Takes the computed camera into the description once after a custom
    // orientation was asked for.
    void setComputedViewRepCamera(KoDbViewRepInfo& info, const KoDbViewRepCamera& camera);
    double getScaleRatio() const { return mScaleRatio; }

    // Properties of any description.
    static KoDbViewProp::ViewStyleType viewStyleType(const KoDbViewRepInfo& info, bool fromParent);
    static Bits setViewStyleType(KoDbViewRepInfo& info, KoDbViewProp::ViewStyleType style);
    static KoString viewStyleString(KoDbViewProp::ViewStyleType style);
    static unsigned visibility(const KoDbViewRepInfo& info);
    static Bits setVisibility(KoDbViewRepInfo& info, unsigned bits);
    static unsigned cutInheritance(const KoDbViewRepInfo& info);
    static Bits setCutInheritance(KoDbViewRepInfo& info, unsigned inheritance);
    static KoDbViewProp::SheetMetalType sheetMetal(const KoDbViewRepInfo& info);
    static Bits setSheetMetal(KoDbViewRepInfo& info, KoDbViewProp::SheetMetalType type);
    static Bits setOrientation(KoDbViewRepInfo& info, KoDbViewRep::ViewOrientType type);
    static bool isIsoView(KoDbViewRep::ViewOrientType type);
    static Bits setCustomOrientation(KoDbViewRepInfo& info, const KoGeVector3d& viewDirection,
                                     const KoGeVector3d& upVector);
    static KoDbViewProp::WeldmentType weldment(const KoDbViewRepInfo& info, unsigned& instanceId);
    static kobk::ViewEnums::EGroupType toWeldmentGroup(KoDbViewProp::WeldmentType type);
    static Bits setWeldment(KoDbViewRepInfo& info, KoDbViewProp::WeldmentType type,
                            unsigned instanceId, const KoString& instanceName);
    static Bits setViewOptions(KoDbViewRepInfo& info,
                               kobk::ViewEnums::EViewJustification justification,
                               kobk::ViewEnums::EViewReferenceDataState refDataState,
                               kobk::ViewEnums::ERefAndNonRefTreatment refTreatment);
    static Bits setDesignView(KoDbViewRepInfo& info, const KoString& name);
    static Bits setPositionalName(KoDbViewRepInfo& info, const KoString& name);
    static Bits setLOD(KoDbViewRepInfo& info, const KoString& name);
    static Bits setPresentation(KoDbViewRepInfo& info, const KoString& name);
    static Bits setMemberName(KoDbViewRepInfo& info, const KoString& name);
    static Bits setModelSpaceSelection(KoDbViewRepInfo& info, bool partial,
                                       const KoDbObjectIdArray& bodyIds);
    static Bits setShowHatch(KoDbViewRepInfo& info, bool show);
    static Bits setDepthType(KoDbViewRepInfo& info, KoDbViewProp::SectionDepthType type);
    static Bits setDepth(KoDbViewRepInfo& info, double convertedDepth);
    static Bits setProjectionType(KoDbViewRepInfo& info, KoDbViewProp::SectionProjectionType type);
    static Bits setCurrentTemplate(KoDbViewRepInfo& info, const KoString& name);
    static Bits setShowViewLabel(KoDbViewRepInfo& info, bool show);
    static Bits setLabelName(KoDbViewRepInfo& info, const KoString& label);
    static Bits setBoundaryType(KoDbViewRepInfo& info, KoDbViewProp::DetailBoundaryType type);
    static Bits setModelEdgeType(KoDbViewRepInfo& info, KoDbDetailViewStyle::ModelEdge type);
    // The scale; for a description that inherits it and fromParent, the
    // parent's effective scale (1 when a parent cannot be read), else -1.
    static double scale(const KoDbViewRepInfo& info, bool fromParent);
    static double scale(KoDbObjectId& scaleId, const KoDbViewRepInfo& info, bool fromParent);
    // A negative value asks for the parent's scale.
    static Bits setScale(KoDbViewRepInfo& info, const KoDbObjectId& scaleId, double value);

    // The source model's kind, from the source query (external model files only).
    bool isPart() const;
    bool isAssembly() const;
    bool isPresentation() const;
    bool isSheetMetal() const;
    bool isWeldment() const;
    bool isVarlet() const;
    bool isMoldry() const;
    bool isMultiBody() const;
    bool hasFlatPattern() const;
    bool hasMembers() const;

    // The view's kind and what its parents allow.
    bool isSectionView() const;
    bool isDetailView() const;
    bool isHatchEnable() const;
    bool isContainSectionViewInParentViewReps() const;
    bool isAlignedToBase(bool& aligned) const;

protected:
    virtual void notifyPropertyChanged(Bits /*bits*/) {}

    // The query of a source of that type: only a model file (1) is asked of
    // the drawing manager (48 for an empty name once the level of detail
    // resolved it; 1 for an empty file name, with the query as it was).
    KoCv::ErrorStatus initDocInfoQuery(KoDbViewRep::SourceType sourceType,
                                       const KoString& fileName);
    // Copies the properties of the mask's groups from one description to
    // another through the static setters; the name is not read.
    static void applySettings(KoDbViewRepInfo& destination, const KoDbViewRepInfo& source,
                              std::uint64_t mask, const KoString& name);

    // The command base sets it while the user selects bodies.
    void setSelectingBodies(bool selecting) { mSelectingBodies = selecting; }
    bool isSelectingBodies() const { return mSelectingBodies; }
    // The scales the ribbon lists for the view.
    const KoCvScaleList& scaleList() const { return mScaleList; }
    // The source query the editor owns from now on (null drops it).
    void setSourceDocInfoQuery(std::unique_ptr<KoCvViewSourceDocInfoQuery> query);
    bool setModelSpaceSelection(bool partial, const KoDbObjectIdArray& bodyIds);
    // Resolves a typed scale against the scale list, else parses it; keeps
    // the ratio of the new scale to the view's.
    bool updateScaleRatio(const wchar_t* scaleText, double& value, KoDbObjectId& scaleId);

private:
    KoDbViewProp::ViewType viewKind() const;
    bool hasQueryFlag(bool (KoCvViewSourceDocInfoQuery::*test)() const) const;
    // The setter kinds: the bits of a change are ORed in and notified;
    // representation changes step the annotation monitor under the document's
    // lock in between. Each answers whether there was a change.
    bool plainChange(Bits bits);
    bool representationChange(Bits bits);
    void announceRepresentationChange(Bits bits);
    // The from-parent entry's text: the base's scale and the marker.
    KoString fromParentScaleText() const;

    KoString mCurrentTemplate;
    KoDbViewRepInfo* mViewInfo = nullptr;
    Bits mDirty = 0;
    const KoDbViewRepInfo* mBaseViewInfo = nullptr;
    std::unique_ptr<KoCvViewSourceDocInfoQuery> mQuery;
    bool mDeferUpdate = false;
    KoApDocument* mDocument = nullptr;
    KoCvScaleList mScaleList;
    bool mRepopulateRibbon = false;
    bool mSelectingBodies = false;
    double mScaleRatio = 1.0;
    bool mCameraNeedsUpdate = false;
};
