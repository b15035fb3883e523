#pragma once
// A small JSON writer. The page receives its layout as one JSON text, which JSON.parse reads in
// about a millisecond, instead of building the same objects through thousands of calls across
// the wasm boundary while the page starts.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace rvfit {

class TJsonWriter {
public:
    TJsonWriter& BeginObject() { return Open('{'); }
    TJsonWriter& EndObject() { return Close('}'); }
    TJsonWriter& BeginArray() { return Open('['); }
    TJsonWriter& EndArray() { return Close(']'); }

    // The name of the next member of the open object.
    TJsonWriter& Key(std::string_view name)
    {
        Separate();
        AppendString(name);
        Out += ':';
        AfterKey = true;
        return *this;
    }

    TJsonWriter& String(std::string_view text)
    {
        Separate();
        AppendString(text);
        return *this;
    }

    TJsonWriter& Number(std::int64_t number)
    {
        Separate();
        Out += std::to_string(number);
        return *this;
    }

    TJsonWriter& Bool(bool value)
    {
        Separate();
        Out += value ? "true" : "false";
        return *this;
    }

    // Shorthands for a member: Member("width", 740).
    TJsonWriter& Member(std::string_view name, std::string_view text) { return Key(name).String(text); }
    TJsonWriter& Member(std::string_view name, const char* text) { return Key(name).String(text); }
    TJsonWriter& Member(std::string_view name, std::int64_t number) { return Key(name).Number(number); }
    TJsonWriter& Member(std::string_view name, int number) { return Key(name).Number(number); }
    TJsonWriter& Member(std::string_view name, std::uint32_t number) { return Key(name).Number(number); }
    TJsonWriter& Member(std::string_view name, bool value) { return Key(name).Bool(value); }

    const std::string& Text() const { return Out; }

private:
    TJsonWriter& Open(char bracket)
    {
        Separate();
        Out += bracket;
        First = true;
        return *this;
    }

    TJsonWriter& Close(char bracket)
    {
        Out += bracket;
        First = false;
        return *this;
    }

    // A comma before every value but the first of its object or array, and none after a key.
    void Separate()
    {
        if (AfterKey)
            AfterKey = false;
        else if (!First)
            Out += ',';
        First = false;
    }

    // UTF-8 passes as it is; quotes, backslashes and control characters are escaped.
    void AppendString(std::string_view text)
    {
        Out += '"';
        for (const char c : text) {
            if (c == '"' || c == '\\') {
                Out += '\\';
                Out += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                Out += escaped;
            } else {
                Out += c;
            }
        }
        Out += '"';
    }

    std::string Out;
    bool First = true;
    bool AfterKey = false;
};

} // namespace rvfit
