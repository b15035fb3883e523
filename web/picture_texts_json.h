#pragma once
// The words of the pictured controls for the page (form/pictured_controls.h), as JSON: per
// control its picture file and its paragraphs in reading order, each a list of pieces, running
// text or a formula's MathML; and the names of the ways to the text.
#include "json_writer.h"
#include "picture_texts.h"
#include "pictured_controls.h"

#include <string>

namespace rvfit {

namespace picture_texts_json {

inline void Paragraph(TJsonWriter& json, const TWrittenParagraph& paragraph)
{
    json.BeginObject().Member("display", paragraph.Display).Key("pieces").BeginArray();
    for (const TTextPiece& piece : paragraph.Pieces) {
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
    for (const TPicturedControl& pictured : PicturedControls()) {
        json.BeginObject().Member("control", pictured.Control).Member("file", pictured.File).Key("paragraphs").BeginArray();
        for (const TWrittenParagraph& paragraph : WrittenParagraphs(pictured))
            Paragraph(json, paragraph);
        json.EndArray().EndObject();
    }
    json.EndArray().EndObject();
    return json.Text();
}

} // namespace rvfit
