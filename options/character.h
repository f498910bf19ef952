#pragma once

#include <string>

// An owned text with the number of bytes set aside for it. The settings keep
// texts in this form so that a value read from the file carries its own size
// (text length + 1) and a buffer created for editing keeps its capacity.
struct character {
    std::string Text;
    unsigned Size = 1;

    character() = default;
    explicit character(unsigned size) : Size(size) {}
    explicit character(const char* text) : Text(text), Size(static_cast<unsigned>(Text.size()) + 1) {}

    const char* c_str() const { return Text.c_str(); }
    bool empty() const { return Text.empty(); }
};
