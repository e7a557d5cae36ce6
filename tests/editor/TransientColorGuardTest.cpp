// A view symbol shown as a transient takes the colour it has in the
// drawing, and the host's current entity colour comes back afterwards.

#include "editor/KoCvTransientColorGuard.h"
#include "kocore/KoEdColorSettings.h"
#include "kocore/KoEdColorSettingsTesting.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbLayerTableRecord.h"
#include "kodb/testing.h"
#include "support/PlatformFixture.h"
#include "velmirobj/KoDbDetailSymbol.h"
#include "velmirobj/KoDbDetailViewStyle.h"
#include "velmirobj/KoDbSectionSymbol.h"
#include "velmirobj/KoDbSectionViewStyle.h"
#include "velmirobj/KoDbViewLabel.h"

namespace {

class TransientColorGuardTest : public PlatformTest {
protected:
    template <class T>
    T* add(T* object, KoDbObjectId& id) {
        // The database holds the object once it is added, so the tests do not delete it; the
        // returned pointer is used to set its properties.
        EXPECT_EQ(database.addKoDbObject(id, object), Vorn::eOk);
        object->close();
        return object;
    }
    KoDbObjectId layer(const KoCmEntityColor& color) {
        KoDbObjectId id;
        add(new KoDbLayerTableRecord, id)->setColor(color);
        return id;
    }
    template <class Style>
    KoDbObjectId style(const KoCmEntityColor& color) {
        KoDbObjectId id;
        add(new Style, id)->setIdentifierColor(color);
        return id;
    }

    KoDbDatabase database;
};

TEST_F(TransientColorGuardTest, ColourOfTheSymbolAsATable) {
    using C = KoCmEntityColor;
    const KoDbObjectId red = layer(C::byIndex(1)), yellow = layer(C::byIndex(2));
    // Colour 4 is used by no other case, so it shows up only when the current layer was asked.
    database.setClayer(layer(C::byIndex(4)));
    using Own = KoCmColor;
    // The order of choice: a style that opens gives its identifier colour, otherwise the symbol's
    // own colour stands. A result of by block or by layer goes on to the symbol's layer, or to the
    // current layer when the symbol has none, and a layer that cannot be opened gives 7.
    struct Case {
        const char* name;
        bool detail;
        Own own;
        KoDbObjectId layer;
        KoDbObjectId style;
        bool refuseLayer;
        C expected;
    };
    // clang-format off
    const Case cases[] = {
        {"own colour", false, Own::byAci(3), red, {}, false, C::byIndex(3)},
        {"the style's identifier colour", false, Own::byAci(3), red,
         style<KoDbSectionViewStyle>(C::byIndex(5)), false, C::byIndex(5)},
        {"a style colour by block: the layer's", false, Own::byAci(3), yellow,
         style<KoDbSectionViewStyle>(C::byIndex(0)), false, C::byIndex(2)},
        {"by layer without a layer: the current one's", false, Own(), {}, {}, false,
         C::byIndex(4)},
        {"by block, a layer that does not open: the default", false, Own::byBlock(), red, {},
         true, C::byIndex(7)},
        {"a detail style in red, green and blue", true, Own::byAci(3), red,
         style<KoDbDetailViewStyle>(C::byRgb(10, 20, 30)), false, C::byRgb(10, 20, 30)},
        {"a style that does not open keeps the symbol's", true, Own::byAci(6), red,
         KoDbObjectId(&database, KoDbHandle(0xFFFF)), false, C::byIndex(6)},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kotest::resetCurrentColors();
        kotest::setOpenRefused(c.layer, c.refuseLayer);
        KoDbObjectId id;
        KoDbViewSymbol* symbol = c.detail
                                     ? static_cast<KoDbViewSymbol*>(add(new KoDbDetailSymbol, id))
                                     : static_cast<KoDbViewSymbol*>(add(new KoDbSectionSymbol, id));
        symbol->setColor(c.own);
        symbol->setLayer(c.layer);
        symbol->setStyleId(c.style);
        // 140 is none of the expected colours, so both a guard that sets nothing and one that does
        // not restore fail.
        const KoCmEntityColor before = C::byIndex(140);
        ASSERT_TRUE(koedSetCurrentEntityColor(before));
        {
            // The guard works by scope: it sets the colour on construction and puts the old one
            // back when the block ends, so the checks inside must run while it lives.
            const KoCvTransientColorGuard guard(symbol);
            EXPECT_TRUE(guard.isSet());
            KoCmEntityColor current;
            ASSERT_TRUE(koedGetCurrentEntityColor(current));
            EXPECT_EQ(current, c.expected);
        }
        KoCmEntityColor after;
        ASSERT_TRUE(koedGetCurrentEntityColor(after));
        EXPECT_EQ(after, before);
        // Later rows use the same red layer, so the refusal must not outlast its row.
        kotest::setOpenRefused(c.layer, false);
    }
}

TEST_F(TransientColorGuardTest, OtherEntitiesAndAHostWithoutAColourChangeNothing) {
    KoDbObjectId id;
    KoDbViewLabel* label = add(new KoDbViewLabel, id);
    // Counting the sets also catches a guard that writes the same colour back, which comparing
    // colours would miss.
    const int sets = kotest::currentEntityColorSets();
    {
        const KoCvTransientColorGuard guard(label);
        EXPECT_FALSE(guard.isSet());
    }
    {
        const KoCvTransientColorGuard guard(nullptr);
        EXPECT_FALSE(guard.isSet());
    }
    KoDbSectionSymbol* symbol = add(new KoDbSectionSymbol, id);
    // Without a readable current colour there is nothing to restore later, so the guard must not
    // set one, even for a symbol it would otherwise handle.
    kotest::setCurrentEntityColorUnavailable(true);
    {
        const KoCvTransientColorGuard guard(symbol);
        EXPECT_FALSE(guard.isSet());
    }
    EXPECT_EQ(kotest::currentEntityColorSets(), sets);
}

} // namespace
