#pragma once

// The ids of the program's commands and controls, with the values its window
// and dialog resources have always had: the commands of the drill window's
// buttons, keys and menu, its controls, and the controls of the two option
// dialogs. Each control carries its id as its object name.
namespace Ids {

// The platform's OK and Cancel.
inline constexpr unsigned Ok = 1;
inline constexpr unsigned Cancel = 2;

// Commands of the drill window.
inline constexpr unsigned Ready = 101;
inline constexpr unsigned Refuse = 102;
inline constexpr unsigned Continue = 103;
inline constexpr unsigned About = 104;
inline constexpr unsigned Options = 105;
inline constexpr unsigned Lock = 107;
inline constexpr unsigned Help = 108;
inline constexpr unsigned Statistics = 109;
inline constexpr unsigned UndoAnswer = 140;
inline constexpr unsigned ZoomIn = 141;
inline constexpr unsigned ZoomOut = 142;
inline constexpr unsigned ActualSize = 143;
inline constexpr unsigned Speak = 144;
inline constexpr unsigned WordEditor = 145;
inline constexpr unsigned EditThisWord = 146;
inline constexpr unsigned NewTable = 147;
// "?" for the row whose box holds the focus; RowButton + k for row k.
inline constexpr unsigned CheckFocusedRow = 299;
inline constexpr unsigned RowButton = 300;

// Controls of the drill window.
inline constexpr int Display = 106;
// Answer box k is Box + k.
inline constexpr int Box = 200;
// The six status fields, Right to Order.
inline constexpr int RightField = 110;
inline constexpr int TotalField = 111;
inline constexpr int RateField = 112;
inline constexpr int CountField = 113;
inline constexpr int AnswerField = 114;
inline constexpr int OrderField = 115;

// The Options dialog and its controls.
inline constexpr int OptionsDialog = 120;
inline constexpr int FileName = 121;
inline constexpr int Browse = 122;
inline constexpr int PartOfSpeech = 123;
inline constexpr int Transcription = 124;
inline constexpr int ThirdLanguage = 125;
inline constexpr int AgeList = 126;
inline constexpr int MaximumCount = 127;
inline constexpr int AgeAdd = 128;
inline constexpr int AgeReplace = 129;
inline constexpr int AgeDelete = 130;
inline constexpr int Funcs = 131;
// The Help button of both dialogs.
inline constexpr int HelpButton = 108;

// The Function Keys dialog, its list of counts and its key check boxes.
inline constexpr int KeysDialog = 500;
inline constexpr int KeysList = 501;

}  // namespace Ids
