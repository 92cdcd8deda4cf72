#include "ui_kit/input/menu_key_navigation.h"

#include <QJSEngine>

#include <gtest/gtest.h>

using namespace vesk;

TEST(MenuKeyNavigation, ArrowsWrapAndStartOnTheSelectedRow)
{
    const MenuKeyNavigation nav;
    struct Case
    {
        int current, count, delta, expected;
    };
    const Case cases[] = {
        {-1, 3, 1, 0},  {-1, 3, -1, 2}, // nothing highlighted yet: the first or the last row
        {0, 3, 1, 1},   {2, 3, 1, 0},   {0, 3, -1, 2}, // wrapping at both ends
        {5, 3, 1, 0},                   // a row that no longer exists (the options shrank)
        {-1, 0, 1, -1}, {0, 0, -1, -1}, // an empty menu has no row to go to
    };
    for (const Case &c : cases)
        EXPECT_EQ(nav.moved(c.current, c.count, c.delta), c.expected)
            << c.current << " of " << c.count << " by " << c.delta;
    EXPECT_EQ(nav.startIndex(2, 3), 2);
    EXPECT_EQ(nav.startIndex(-1, 3), 0);
    EXPECT_EQ(nav.startIndex(-1, 0), -1);
}

TEST(MenuKeyNavigation, TheSelectedRowIsTheFirstWithAnEqualValue)
{
    const MenuKeyNavigation nav;
    QJSEngine engine;
    // The options as QML hands them over: JavaScript objects.
    const QVariantList options =
        engine.evaluate("[{value: 1, label: 'a'}, {value: 'b'}, {value: 'b'}, {label: 'none'}]")
            .toVariant()
            .toList();
    EXPECT_EQ(nav.selectedIndex(options, 1), 0);
    EXPECT_EQ(nav.selectedIndex(options, QStringLiteral("b")), 1);
    EXPECT_EQ(nav.selectedIndex(options, QStringLiteral("z")), -1);
    // An option without a value never matches a missing value.
    EXPECT_EQ(nav.selectedIndex(options, QVariant()), -1);
    EXPECT_EQ(nav.selectedIndex(options, QVariant::fromValue(nullptr)), -1);
}
