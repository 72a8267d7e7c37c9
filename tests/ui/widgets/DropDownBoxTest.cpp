#include "ui/widgets/DropDownBox.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillon {
namespace {

TEST(DropDownListWidth, Arithmetic)
{
    struct Case {
        QList<int> widths;
        int rows;
        int box;
        int expected;
    };
    const std::vector<Case> cases{
        {{250, 120}, 8, 400, 400}, // narrower items: the box's width
        {{}, 8, 400, 400}, // no items
        {{450, 100}, 8, 400, 455}, // a wider item, no scroll bar
        {{450, 1, 1, 1, 1, 1, 1, 1, 1}, 8, 400, 472}, // nine items in eight rows scroll
        {{390, 1, 1, 1, 1, 1, 1, 1}, 8, 400, 400}, // eight in eight do not
        {{390, 1, 1, 1, 1, 1, 1, 1, 1}, 8, 400, 412}, // 390 + 17 beats 395
    };
    for (const Case& c : cases)
        EXPECT_EQ(DropDownListWidth(c.widths, c.rows, c.box), c.expected)
            << c.widths.size() << " items, box " << c.box;
}

} // namespace
} // namespace quillon
