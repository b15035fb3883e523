#pragma once
// The words of the introduction and the star cards for the page (assets/texts), as JSON: per
// picture control its paragraphs in reading order, each a list of pieces, running text or a
// formula's MathML; and the names of the ways to the text.
#include "json_writer.h"
#include "layout.h"
#include "picture_texts.h"
#include "star_card_files.h"

#include <string>
#include <vector>

namespace rvfit {

namespace picture_texts_json {

inline void TextParagraph(TJsonWriter& json, const std::string& text)
{
    json.BeginObject().Key("pieces").BeginArray().BeginObject().Member("text", text).EndObject().EndArray().EndObject();
}

inline void IntroductionParagraph(TJsonWriter& json, const TIntroductionParagraph& paragraph)
{
    json.BeginObject().Member("display", paragraph.Display).Key("pieces").BeginArray();
    for (const TTextPiece& piece : ParagraphPieces(paragraph)) {
        json.BeginObject();
        if (piece.Formula != nullptr)
            json.Member("math", piece.Formula->MathMl);
        else
            json.Member("text", piece.Tex.empty() ? piece.Text : piece.Tex);
        json.EndObject();
    }
    json.EndArray().EndObject();
}

} // namespace picture_texts_json

inline std::string PictureTextsJson()
{
    using namespace picture_texts_json;
    const TPictureTextCommands& commands = PictureTextCommands();
    TJsonWriter json;
    json.BeginObject().Key("commands").BeginObject()
        .Member("show", commands.Show).Member("key", commands.Key).Member("print", commands.Print)
        .Member("close", commands.Close).EndObject();
    json.Key("pictures").BeginArray();
    const TIntroductionText& introduction = IntroductionText();
    json.BeginObject().Member("control", "Image7").Key("paragraphs").BeginArray();
    for (const auto column : {introduction.Left, introduction.Right})
        for (const TIntroductionParagraph& paragraph : column)
            IntroductionParagraph(json, paragraph);
    json.EndArray().EndObject();
    for (const TStarCardFile& file : StarCardFiles) {
        const TStarCardText* card = FindStarCardText(file.Number);
        if (card == nullptr)
            continue;
        json.BeginObject().Member("control", StarCardControl(file.Number)).Key("paragraphs").BeginArray();
        for (const std::string& line : StarCardSpokenLines(*card))
            TextParagraph(json, line);
        json.EndArray().EndObject();
    }
    json.EndArray().EndObject();
    return json.Text();
}

} // namespace rvfit
