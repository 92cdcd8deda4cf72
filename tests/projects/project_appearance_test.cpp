// Which swatch and icon show as chosen, what a tap stores, and when the create dialog may be
// dismissed.

#include "projects_page_fixture.h"

#include "projects/project_appearance.h"

using namespace vesk;
using namespace vesk::test;

namespace {

TEST(ProjectAppearance, TheDefaultSwatchStandsForNoColourTheStoredDefaultAndTheThemeText)
{
    const QColor lightText(0x3D, 0x43, 0x51);
    const QColor darkText(0xE8, 0xEA, 0xEE);
    // Index 0 is reached in three ways: no colour, the stored default under either theme, and the
    // theme's own text colour. The stored default matches in dark too, although the dark text
    // differs from it. Red has the last of the seven indexes, and a colour outside the palette
    // gives -1, so that no swatch is marked.
    const struct
    {
        const char *what;
        std::optional<QColor> color;
        QColor themeText;
        int swatch;
    } cases[] = {
        {"none", std::nullopt, lightText, 0},
        {"stored default in dark", QColor(0x3D, 0x43, 0x51), darkText, 0},
        {"the dark theme's text", darkText, darkText, 0},
        {"pink", QColor(0xB8, 0x42, 0x79), darkText, 1},
        {"red", QColor(0xB8, 0x42, 0x42), lightText, 6},
        {"not in the palette", QColor(0x12, 0x34, 0x56), lightText, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProjectAppearance::selectedSwatch(c.color, c.themeText), c.swatch) << c.what;

    ProjectAppearance appearance;
    // The default swatch stores the default colour, not none; icon tiles then take the text's.
    EXPECT_EQ(appearance.swatchValue(0), QColor(0x3D, 0x43, 0x51));
    // Just the stored default is swapped for the theme's text colour, which keeps it readable on
    // dark; a chosen colour passes through unchanged.
    EXPECT_EQ(appearance.tileColor(QColor(0x3D, 0x43, 0x51), darkText), darkText);
    EXPECT_EQ(appearance.tileColor(QColor(0x25, 0x90, 0xB8), darkText), QColor(0x25, 0x90, 0xB8));
    EXPECT_EQ(appearance.swatches(darkText).size(), 7);

    EXPECT_EQ(appearance.icons().size(), 30);
    EXPECT_EQ(ProjectAppearance::selectedIconKey(std::nullopt), "folder");
    EXPECT_EQ(ProjectAppearance::selectedIconKey(QString("moon")), "moon");
    // Label keys follow from the icon key: an option keyed "moon" is labelled by
    // "project_settings.icons.moon".
    for (const ProjectIconOption &option : ProjectAppearance::iconOptions())
        EXPECT_EQ(option.labelKey, "project_settings.icons." + option.key);
}

TEST_F(ProjectsPageTest, CreateDialogIsDismissibleOnlyWhileNothingWouldBeLost)
{
    ProjectCreateDialogController dialog(services());
    EXPECT_EQ(dialog.iconName, "folder");
    EXPECT_EQ(dialog.color, QColor(0x3D, 0x43, 0x51));
    EXPECT_TRUE(dialog.canDismiss());
    EXPECT_FALSE(dialog.canSubmit());

    // Spaces count as no name: nothing to submit, and nothing lost by closing.
    dialog.setName("   ");
    EXPECT_FALSE(dialog.canSubmit());
    EXPECT_TRUE(dialog.canDismiss());
    dialog.setName("D");
    EXPECT_TRUE(dialog.canSubmit());
    EXPECT_FALSE(dialog.canDismiss());
    // The name is cleared so that the icon and then the colour alone decide the checks below.
    dialog.setName("");

    dialog.iconName = "moon";
    EXPECT_FALSE(dialog.canDismiss());
    // Going back to the default makes the dialog dismissible again: the current values are
    // compared, not whether something was ever touched.
    dialog.iconName = "folder";
    EXPECT_TRUE(dialog.canDismiss());
    dialog.setColor(QColor(0x41, 0xA3, 0x75));
    EXPECT_FALSE(dialog.canDismiss());
    dialog.setColor(QColor(0x3D, 0x43, 0x51));

    // The name-required text goes as soon as the name is no longer blank.
    runTask(dialog.submit());
    EXPECT_FALSE(dialog.errorText().isEmpty());
    dialog.setName(" ");
    EXPECT_FALSE(dialog.errorText().isEmpty());
    dialog.setName("Docs");
    EXPECT_TRUE(dialog.errorText().isEmpty());
}

} // namespace
