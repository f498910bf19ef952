#pragma once

#include <string>
#include <string_view>

// The text of an HTML fragment (a note field) as a reader of the page sees
// it, parsed by libxml2's HTML parser: tags go, the contents of <style>,
// <script> and <head> and comments are no text, a line break or the end of
// a block is a blank, and every named character reference of HTML5 is
// decoded (the legacy ones also without their semicolon), as are numeric
// ones. White space is left as it comes. One reader parses fragment after
// fragment with one parser, which a file of a million notes would otherwise
// set up a million times.
//
// A fragment of plain text and the simplest markup (inline elements such
// as <b> and <span> nested as they should be, <div> and <br>, named
// character references) is read without the parser: a file of a million
// such notes would otherwise spend nearly all its import in it. It gives
// what the parser gives; anything else (comments, other elements, numeric
// references, control characters, broken UTF-8, tags out of order) goes
// to the parser. `quick` false always parses, for comparing the two.
// Readers may parse on several threads at once, each its own, once they
// have been made on one.
class THtmlReader {
public:
    explicit THtmlReader(bool quick = true);
    ~THtmlReader();
    THtmlReader(const THtmlReader&) = delete;
    THtmlReader& operator=(const THtmlReader&) = delete;
    std::string Text(std::string_view html);
    // The same into `text`, reusing its room.
    void Text(std::string_view html, std::string& text);

private:
    std::string Parsed(std::string_view html);

    void* Parser;  // libxml2's htmlParserCtxt
    bool Quick;
};
