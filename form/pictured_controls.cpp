/*
 * Ties the controls that show a picture file to that file and a card number in one table, and
 * turns a row of it into the words that stand in for the picture. Card number 0 selects the
 * introduction's text; another number is looked up among the star cards' texts. A card's written
 * paragraphs are made from its spoken lines, while the introduction has separate functions for the
 * two forms.
 */
#include "pictured_controls.h"

#include "layout.h"
#include "star_card_files.h"

#include <algorithm>
#include <array>
#include <utility>

namespace rvfit {

namespace {

std::array<TPicturedControl, 1 + StarCardFiles.size()> MakeRows()
{
    std::array<TPicturedControl, 1 + StarCardFiles.size()> rows{};
    rows[0] = {"Image7", IntroductionFile, 0};
    // Row 0 is the introduction's, so the card at index 0 goes to row 1 and the last card, at
    // index size - 1, fills the array's last row.
    for (std::size_t index = 0; index < StarCardFiles.size(); ++index) {
        const TStarCardFile& card = StarCardFiles[index];
        rows[index + 1] = {StarCardControl(card.Number), card.File, card.Number};
    }
    return rows;
}

// Made at first use: the star cards' control names come from the layout's own table.
const std::array<TPicturedControl, 1 + StarCardFiles.size()>& Rows()
{
    static const auto rows = MakeRows();
    return rows;
}

std::vector<TIntroductionParagraph> IntroductionParagraphs()
{
    const TIntroductionText& text = IntroductionText();
    std::vector<TIntroductionParagraph> paragraphs(text.Left.begin(), text.Left.end());
    paragraphs.insert(paragraphs.end(), text.Right.begin(), text.Right.end());
    return paragraphs;
}

} // namespace

std::span<const TPicturedControl> PicturedControls() { return Rows(); }

const TPicturedControl* FindPicturedControl(std::string_view control)
{
    const auto& rows = Rows();
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [control](const TPicturedControl& row) { return control == row.Control; });
    // The pointer leads into the static table, so it stays valid after the call.
    return found == rows.end() ? nullptr : &*found;
}

std::vector<std::string> SpokenParagraphs(const TPicturedControl& pictured)
{
    if (pictured.Card == 0)
        return IntroductionSpokenParagraphs();
    const TStarCardText* card = FindStarCardText(pictured.Card);
    // A card number without a text gives no paragraphs, and WrittenParagraphs then comes out empty
    // too.
    return card != nullptr ? StarCardSpokenLines(*card) : std::vector<std::string>{};
}

std::vector<TWrittenParagraph> WrittenParagraphs(const TPicturedControl& pictured)
{
    std::vector<TWrittenParagraph> paragraphs;
    if (pictured.Card == 0) {
        for (const TIntroductionParagraph& paragraph : IntroductionParagraphs())
            paragraphs.push_back({ParagraphPieces(paragraph), paragraph.Display});
        return paragraphs;
    }
    // A card's lines are plain text, as the desktop speaks them.
    for (std::string& line : SpokenParagraphs(pictured))
        paragraphs.push_back({{TTextPiece{std::move(line), nullptr, ""}}, false});
    return paragraphs;
}

} // namespace rvfit
