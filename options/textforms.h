#pragma once

#include <string>

#include "options/age.h"
#include "options/character.h"
#include "options/keys.h"
#include "options/point.h"

// The text form of every settings type. A read stops at the first character
// that does not fit; the fields read before it are stored and the rest keep
// their previous values. Each read returns whether the whole form was read.
bool ReadText(const char* text, int& value);
bool ReadText(const char* text, unsigned& value);
bool ReadText(const char* text, TPoint& value);
bool ReadText(const char* text, character& value);
bool ReadText(const char* text, TAge& value);
bool ReadText(const char* text, TKeys& value);

std::string WriteText(int value);
std::string WriteText(unsigned value);
std::string WriteText(const TPoint& value);
std::string WriteText(const character& value);
std::string WriteText(const TAge& value);
std::string WriteText(const TKeys& value);
