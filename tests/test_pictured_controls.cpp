// The controls that show a picture file, as both views loop over them: every one is an image of
// the layout and every image of the layout is either one of them or drawn by the core, each has a
// file of its own, and the page writes the same paragraphs the desktop speaks.

#include "layout.h"
#include "pictured_controls.h"
#include "star_card_files.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

using namespace rvfit;

namespace {

TEST(PicturedControls, CoverExactlyTheLayoutsImagesThatShowAFile)
{
    std::set<std::string_view> pictured;
    std::set<std::string_view> files;
    for (const TPicturedControl& row : PicturedControls()) {
        ASSERT_NE(row.Control, nullptr) << row.File;
        const TLayoutEntry* entry = FindControl(row.Control);
        ASSERT_NE(entry, nullptr) << row.Control;
        EXPECT_EQ(entry->Kind, TControlKind::Image) << row.Control;
        EXPECT_TRUE(pictured.insert(row.Control).second) << "twice: " << row.Control;
        EXPECT_TRUE(files.insert(row.File).second) << "twice: " << row.File;
        EXPECT_EQ(FindPicturedControl(row.Control), &row);
    }
    std::set<std::string_view> known = {IntroductionFile};
    for (const TStarCardFile& card : StarCardFiles)
        known.insert(card.File);
    EXPECT_EQ(files, known);

    // The diagram, its caption area and the transit card are drawn by the core, not loaded.
    const std::set<std::string_view> drawn = {"Image1", "PaintBox1", "PaintBox2"};
    for (const TLayoutEntry& entry : FormLayout())
        if (entry.Kind == TControlKind::Image) {
            EXPECT_NE(pictured.contains(entry.Name), drawn.contains(entry.Name)) << entry.Name;
        }
    EXPECT_EQ(FindPicturedControl("Image1"), nullptr);
}

// The page's text and the desktop's reader go paragraph by paragraph through the same words.
TEST(PicturedControls, WrittenAndSpokenParagraphsPairUp)
{
    for (const TPicturedControl& row : PicturedControls()) {
        const auto spoken = SpokenParagraphs(row);
        const auto written = WrittenParagraphs(row);
        EXPECT_FALSE(spoken.empty()) << row.Control;
        ASSERT_EQ(written.size(), spoken.size()) << row.Control;
        for (std::size_t index = 0; index < written.size(); ++index) {
            EXPECT_FALSE(written[index].Pieces.empty()) << row.Control << " " << index;
            if (written[index].Pieces.size() == 1 && written[index].Pieces.front().Tex.empty()) {
                EXPECT_EQ(written[index].Pieces.front().Text, spoken[index]) << row.Control << " " << index;
            }
        }
    }
}

} // namespace
