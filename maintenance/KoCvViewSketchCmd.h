#pragma once
// The VIEWSYMBOLSKETCH command object: opens the sketch of a section or detail symbol.

#include "commands/KoCvViewCommonCmd.h"

class KoCvViewSketchCmd : public KoCvViewCommonCmd {
public:
    // The command body comes with the command's own work; until then it does
    // nothing and fails.
    Vorn::PromptStatus execute() override;
    KoCvViewRep::CreateActionType createActionType() override { return KoCvViewRep::kSketch; }

    // Regeneration after a sketch closes: the entities of the sketch space block
    // of the command's database, then the section and detail symbols of the
    // working database. Both come with the sketch commands; until then they do nothing.
    static void regenSpaceEntities(KoCvViewSketchCmd& command);
    static void regenViewSymbols();
};
