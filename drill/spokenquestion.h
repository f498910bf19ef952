#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TIniFile;

// How the drill speaks: each new word as it is asked ("Auto"), and the
// language of each side when the learner names one (BCP 47: "en-GB", "ru").
// Kept in section "Speech" of the settings file.
struct TSpeechSettings {
    bool Auto = false;
    std::string WordLanguage;
    std::string TranslationLanguage;
};

TSpeechSettings ReadSpeechSettings(const TIniFile& file);

// One text for the speech service and the language to read it in; an empty
// language leaves the service's own default.
struct TUtterance {
    std::string Text;
    std::string Language;
};

// The language a text is most likely written in, guessed from its letters
// (the script, then the letters only some languages use) and, for Latin
// letters with nothing telling, from the table's code page. Empty when the
// text holds no letter at all.
std::string GuessLanguage(std::string_view utf8, unsigned codePage);

// What is spoken for the asked entry: the word; once judged, the stored
// translations after it. Texts are UTF-8; a language the settings name
// is taken as it stands, otherwise it is guessed per text.
std::vector<TUtterance> SpokenQuestion(const std::string& word, const std::vector<std::string>& translations,
                                       bool judged, const TSpeechSettings& settings, unsigned codePage);

// The language to ask the service for, among those its voices speak: the
// wanted one itself, else a voice of the same primary language ("en" for
// "en-GB", "en-US" for "en"). Empty when no voice can read it, so that a
// Russian word is never read by an English voice.
std::string VoiceLanguage(const std::vector<std::string>& voiceLanguages, const std::string& wanted);
